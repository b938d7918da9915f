// Writing the converter's output lines.
//
// Numbers are written in fixed notation with a chosen number of decimals
// (millimetres for grid values, 1e-9 degrees for decimal degrees, 1e-5
// seconds for packed degrees-minutes-seconds).  A result that rounds to zero
// is written without a minus sign.  All functions append to a caller-owned
// buffer, which is how the converter keeps its output in large blocks.
#ifndef ORTULA_TOOLS_POINT_FORMAT_H
#define ORTULA_TOOLS_POINT_FORMAT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace ortula::cli {

// Decimals are limited to this many: a double carries no more.
inline constexpr int max_decimals = 17;

inline constexpr int grid_decimals = 3;
inline constexpr int degree_decimals = 9;
inline constexpr int packed_dms_decimals = 5;
inline constexpr int metre_decimals = 3;

// Appends `value` with `decimals` digits after the point (clamped to 0 to
// max_decimals).  NaN and infinity, which the converter never writes as a
// result, come out as "nan", "inf" and "-inf".
void append_number(std::string& out, double value, int decimals);

// Appends the line that stands for an input line that gave no result:
// "# " message " | " original line '\n'.  Line ends inside either part are
// replaced by blanks so that the mark stays one line.
void append_marked_line(std::string& out, std::string_view message, std::string_view original);

}  // namespace ortula::cli

#endif
