// Reading the values of the converter's options that need no catalogue: the
// user datum and the output separator.
#ifndef ORTULA_TOOLS_OPTION_VALUES_H
#define ORTULA_TOOLS_OPTION_VALUES_H

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ortula::cli {

// Eleven numbers separated by commas (or blanks): the two semi-axes of each
// user ellipsoid, three shifts in metres, three rotations in arc seconds and
// the scale factor.  On error, returns nothing and explains why in `error`.
using UserDatum = std::array<double, 11>;
std::optional<UserDatum> user_datum_from_text(std::string_view text, std::string& error);

// "space", "tab", "comma", "semicolon", "\t", or the separator itself (any
// text without a line end).
std::optional<std::string> delimiter_from_text(std::string_view text);

}  // namespace ortula::cli

#endif
