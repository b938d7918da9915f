/*
 * Looks up the grid constants and the default reference system of coordinate systems 1 to 5 in
 * kCoordinateSystems, testing the number before the table is indexed, so out-of-range numbers
 * never reach coordinateSystem.
 */
#include "refdata/coordinate_systems.h"

#include "refdata/error_numbers.h"

namespace ortula {

int konstkoordsys(std::uint16_t coordSystem, Grid& grid) {
    if (!isCoordinateSystem(coordSystem) || coordSystem == kGeographic) return kNotAGrid;
    grid = coordinateSystem(coordSystem).grid;
    return kOk;
}

std::uint16_t defaultReferenceSystem(std::uint16_t coordSystem) {
    return isCoordinateSystem(coordSystem) ? coordinateSystem(coordSystem).defaultReference : 0;
}

}  // namespace ortula
