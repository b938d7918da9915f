// The context of the reentrant interface: settings, nothing else.
#pragma once

#include "geodesy/settings.h"
#include "ortula.h"

struct ortula_ctx {
    ortula::Settings settings;
};

namespace ortula {

// The settings of `ctx`, or of a new context for NULL.
const Settings& settingsOf(const ortula_ctx* ctx);

}  // namespace ortula
