// Packed degrees-minutes-seconds.
#pragma once

namespace ortula {

// Packed DMS (degrees*10000 + minutes*100 + seconds, all parts signed) to
// decimal degrees.  Minutes and seconds of 60 are accepted and carry.
double gradtodezi(double angle);

// Decimal degrees to packed DMS.  The seconds keep their whole fraction;
// nothing is rounded or carried.
double dezitograd(double angle);

}  // namespace ortula
