/*
 * Turns option text into values: the eleven numbers of a user datum, each read with parse_number,
 * and a delimiter given by name or literally.
 */
#include "option_values.h"

#include <cctype>

#include "line_parser.h"

namespace ortula::cli {
namespace {

// Lowercases and drops spaces, hyphens and underscores, so "Semi-Colon" becomes "semicolon".
std::string normalised_name(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (c == ' ' || c == '-' || c == '_') continue;
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

}  // namespace

std::optional<UserDatum> user_datum_from_text(std::string_view text, std::string& error) {
    UserDatum datum{};
    std::size_t count = 0;
    std::size_t pos = 0;
    // Empty items between separators are skipped, so "1, 2" and "1,,2" both give two values.
    const auto is_separator = [](char c) { return c == ',' || c == ';' || c == ' ' || c == '\t'; };
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !is_separator(text[end])) ++end;
        const std::string_view item = text.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty()) continue;
        // One value more than the datum holds fails before it is stored.
        if (count == datum.size()) {
            error = "more than 11 values";
            return std::nullopt;
        }
        double value = 0.0;
        if (parse_number(item, value) != NumberStatus::ok) {
            error = "value " + std::to_string(count + 1) + " '" + std::string(item) +
                    "' is not a finite number";
            return std::nullopt;
        }
        datum[count++] = value;
    }
    if (count != datum.size()) {
        error = "expected 11 values (a1,b1,a2,b2,dx,dy,dz,rx,ry,rz,scale), found " +
                std::to_string(count);
        return std::nullopt;
    }
    return datum;
}

std::optional<std::string> delimiter_from_text(std::string_view text) {
    const std::string name = normalised_name(text);
    if (name == "space") return std::string(" ");
    // A backslash-t is matched on the raw text, because normalising keeps it as two characters.
    if (name == "tab" || text == "\\t") return std::string("\t");
    if (name == "comma") return std::string(",");
    if (name == "semicolon") return std::string(";");
    // Any other text becomes the delimiter as it stands, even if it has several characters; empty
    // text, or text holding CR or LF, is refused.
    if (text.empty() || text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    return std::string(text);
}

}  // namespace ortula::cli
