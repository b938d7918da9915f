// The state the eight exports keep between calls: the process-wide default
// settings and the stored error number.
#pragma once

#include <cstdint>

#include "geodesy/settings.h"
#include "ortula32.h"

namespace ortula {

struct ModuleState {
    std::uint16_t lastError = 0;  // number of the latest failure, 0 = none
    Settings settings;            // range switch (bereich), user datum (transpar)
};

// The one record per loaded library.  Shared by every call of the process
// without locking: callers make one call at a time.
extern ModuleState moduleState;

// The outcome of an export's operation as its logical result.  A failure
// stores its number for fehler; a success never clears a stored number.
inline ortula_logical report(int error) {
    if (error == 0) return ORTULA_TRUE;
    moduleState.lastError = static_cast<std::uint16_t>(error);
    return ORTULA_FALSE;
}

}  // namespace ortula
