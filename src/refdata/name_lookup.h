// Names to numbers: coordinate systems, EPSG codes, datums and strips as
// users type them.  Case, blanks, '-' and '_' do not matter.
#pragma once

#include <cstdint>
#include <string_view>

namespace ortula {

// What a name of a coordinate system stands for.
struct NamedSystem {
    std::uint16_t system = 0;
    std::uint16_t reference = 0;  // 0 unless an EPSG code fixes the datum
    std::uint16_t strip = 0;      // 0 unless an EPSG code fixes the strip
    int epsg = 0;                 // the code, when named by one
};

// "geo" (or "geographic"), "gk3", "utm", "gk6", "bmn"; "EPSG:31467",
// "epsg31467" or a bare number that is a code of the table; any other
// number up to 65535 as a system number.  Returns 0 or 701.
int parseCoordinateSystem(std::string_view text, NamedSystem& named);

// A name of a built-in datum, "default" (0), "none" (99), "user" (100), or
// a number up to 65535.  Returns 0 or 702.
int parseReferenceSystem(std::string_view text, std::uint16_t& reference);

// A number up to 65535, or M28, M31, M34 (BMN strips 1 to 3).  Returns 0
// or 703.
int parseStrip(std::string_view text, std::uint16_t& strip);

}  // namespace ortula
