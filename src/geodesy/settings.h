// The settings a conversion depends on besides its own arguments.
#pragma once

#include "refdata/datum_model.h"

namespace ortula {

struct Settings {
    bool rangeCheck = false;    // test input points against their boxes first
    unsigned plausibility = 0;  // PlausibilityCheck bits: tests of common input mistakes
    UserDatum userDatum;        // reference system 100 (ellipsoids 101, 102)
};

}  // namespace ortula
