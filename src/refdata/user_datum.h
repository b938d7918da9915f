// The tests a user datum must pass before it is stored.
#pragma once

#include "refdata/datum_model.h"

namespace ortula {

// The eleven values in the order callers give them: the semi-axes a, b of
// user ellipsoid 101 and a, b of 102, the translations X, Y, Z, the rotations
// X, Y, Z and the scale factor.
constexpr int kUserDatumValues = 11;

// Tests the eleven values group by group against inclusive limits: semi-axes
// 6330000 to 6400000 m (else 102), translations -10000 to 10000 m (103),
// rotations -20 to 20 arc seconds (104), scale 0.9 to 1.1 (105).  NaN fails
// its group.  On success writes all of them into `datum` and returns 0; on
// failure returns the group's number and leaves `datum` as it was.
int checkUserDatum(const double values[kUserDatumValues], UserDatum& datum);

}  // namespace ortula
