// Reading the values of the converter's options: coordinate and reference
// systems by number or by name, the user datum, the output separator.
#ifndef ORTULA_TOOLS_OPTION_VALUES_H
#define ORTULA_TOOLS_OPTION_VALUES_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ortula::cli {

// A number from 0 to 65535, or one of: geo (geographic), gk3, utm, gk6, bmn.
// Numbers outside 1 to 5 are passed on, for the library to refuse.
std::optional<std::uint16_t> coordinate_system_from_text(std::string_view text);

// A number from 0 to 65535, or a datum or ellipsoid name such as wgs84,
// etrs89, dhdn or mgi; case, blanks, '-' and '_' do not matter.
std::optional<std::uint16_t> reference_system_from_text(std::string_view text);

// One-line lists of the names above, for help texts and messages.
std::string coordinate_system_names();
std::string reference_system_names();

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
