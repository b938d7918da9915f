#include "geodesy/angle_formats.h"

#include "geodesy/whole_numbers.h"

namespace ortula {

double gradtodezi(double angle) {
    const double degrees = integerPart(angle / 10000);
    const double minutes = remainderOf(integerPart(angle / 100), 100);
    const double seconds = remainderOf(angle, 100);
    // Minutes and seconds are not tested against 60: 5960 and 6000 both
    // read as one degree, carried by this sum.
    return degrees + ((minutes * 60 + seconds) / 3600);
}

double dezitograd(double angle) {
    const double seconds = remainderOf(angle * 3600, 60);
    const double minutes = integerPart(remainderOf(angle * 3600, 3600) / 60);
    const double degrees = integerPart(angle);
    // Whole part first, the seconds with their full fraction last.  Nothing
    // is rounded or carried: a value a hair below a whole degree may round
    // up in this last addition and read as 60 seconds (5960 for
    // 0.9999999999999999), which gradtodezi takes back to exactly 1.
    return (degrees * 10000 + minutes * 100) + seconds;
}

}  // namespace ortula
