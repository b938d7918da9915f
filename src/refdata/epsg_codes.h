// The EPSG codes that map exactly onto a coordinate system, a datum and a
// strip of the library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ortula {

enum class AxisOrder : std::uint8_t { eastNorth, northEast };

struct EpsgCode {
    int code;
    std::uint16_t system;
    std::uint16_t reference;
    std::uint16_t strip;  // 0 for geographic codes
    bool south;           // a southern UTM zone
    AxisOrder axes;       // as EPSG defines them
    // EPSG writes the easting without the strip (UTM: the zone apart, a
    // false northing of 10000000 m in the south) rather than as the library
    // does (Gauss-Krueger with the strip in the millions, BMN).
    bool plainEasting;
    char name[48];
};

// Code `index` (0, 1, ...) in ascending order of codes, or nullptr past
// the end.
const EpsgCode* epsgCodeAt(std::size_t index);

// The row of `code`, or nullptr.
const EpsgCode* epsgCode(int code);

}  // namespace ortula
