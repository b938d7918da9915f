#include "option_values.h"

#include <cctype>
#include <charconv>
#include <system_error>

#include "line_parser.h"

namespace ortula::cli {
namespace {

struct NamedNumber {
    std::string_view name;
    std::uint16_t number;
};

// Names of the coordinate systems, as the converter's users say them.
constexpr NamedNumber coordinate_system_table[] = {
    {"geo", 1}, {"geographic", 1}, {"gk3", 2}, {"utm", 3}, {"gk6", 4}, {"bmn", 5},
};

// Reference systems by datum and by ellipsoid name.  Only those whose datum
// is unambiguous get a datum name; the others are named after their
// ellipsoid.
constexpr NamedNumber reference_system_table[] = {
    {"default", 0},  {"dhdn", 1},       {"bessel", 1},    {"hayford", 2},
    {"intl1924", 2}, {"krassowsky", 3}, {"krasovsky", 3}, {"etrs89", 4},
    {"grs80", 4},    {"mgi", 5},        {"clarke", 6},    {"clarke1880", 6},
    {"wgs84", 10},   {"wgs72", 11},     {"none", 99},     {"user", 100},
};

std::string normalised_name(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (c == ' ' || c == '-' || c == '_') continue;
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

std::optional<std::uint16_t> small_number_from_text(std::string_view text) {
    unsigned long value = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc() || end != last || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

template <std::size_t N>
std::optional<std::uint16_t> number_or_name(std::string_view text, const NamedNumber (&table)[N]) {
    if (auto number = small_number_from_text(text)) return number;
    const std::string name = normalised_name(text);
    for (const auto& entry : table)
        if (entry.name == name) return entry.number;
    return std::nullopt;
}

template <std::size_t N>
std::string names_of(const NamedNumber (&table)[N]) {
    std::string names;
    for (const auto& entry : table) {
        if (!names.empty()) names += ", ";
        names += entry.name;
        names += '=';
        names += std::to_string(entry.number);
    }
    return names;
}

}  // namespace

std::optional<std::uint16_t> coordinate_system_from_text(std::string_view text) {
    return number_or_name(text, coordinate_system_table);
}

std::optional<std::uint16_t> reference_system_from_text(std::string_view text) {
    return number_or_name(text, reference_system_table);
}

std::string coordinate_system_names() { return names_of(coordinate_system_table); }
std::string reference_system_names() { return names_of(reference_system_table); }

std::optional<UserDatum> user_datum_from_text(std::string_view text, std::string& error) {
    UserDatum datum{};
    std::size_t count = 0;
    std::size_t pos = 0;
    const auto is_separator = [](char c) { return c == ',' || c == ';' || c == ' ' || c == '\t'; };
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !is_separator(text[end])) ++end;
        const std::string_view item = text.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty()) continue;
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
    if (name == "tab" || text == "\\t") return std::string("\t");
    if (name == "comma") return std::string(",");
    if (name == "semicolon") return std::string(";");
    if (text.empty() || text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    return std::string(text);
}

}  // namespace ortula::cli
