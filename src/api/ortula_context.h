// The context of the reentrant interface: settings, nothing else.
#pragma once

#include "geodesy/settings.h"
#include "geodesy/transformation.h"
#include "ortula.h"

struct ortula_ctx {
    ortula::Settings settings;
};

namespace ortula {

// The settings of `ctx`, or of a new context for NULL.
const Settings& settingsOf(const ortula_ctx* ctx);

// A conversion request of ortula.h in the core's terms.
inline TransRequest requestOf(const ortula_trans_spec& request) {
    return {request.system_in,  request.ref_in,  request.angle_format_in,
            request.system_out, request.ref_out, request.angle_format_out,
            request.strip};
}

}  // namespace ortula
