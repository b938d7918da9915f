/*
 * Turns user text into coordinate system, datum and strip numbers. Each parser first tries the
 * whole text as plain decimal digits and takes the number as it stands; only if that fails does it
 * normalise the text and compare it with the names of the reference tables. A coordinate system
 * number is looked up as an EPSG code first, which also fixes datum and strip. Each parser writes
 * its output only when it returns kOk.
 */
#include "refdata/name_lookup.h"

#include <cctype>
#include <string>

#include "refdata/coordinate_systems.h"
#include "refdata/epsg_codes.h"
#include "refdata/error_numbers.h"
#include "refdata/reference_systems.h"

namespace ortula {
namespace {

// The text in lower case without blanks, '-' and '_'; empty for a text
// too long to be any name (so that no allocation depends on the input).
std::string normalised(std::string_view text) {
    // The 65th kept character turns the result empty, so the string never grows with the input.
    constexpr std::size_t kLongestName = 64;
    std::string name;
    for (const char c : text) {
        if (c == ' ' || c == '-' || c == '_' || c == '\t') continue;
        if (name.size() == kLongestName) return {};
        // The cast keeps bytes above 127 non-negative, as tolower requires.
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// A whole number of decimal digits up to 65535 (up to 999999 for EPSG
// codes), or -1.
long wholeNumber(std::string_view digits, long limit) {
    if (digits.empty()) return -1;
    long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        // Tested after each digit, so value stays below limit*10+10 and cannot overflow; with
        // limit 65535, "65536" fails at its last digit.
        if (value > limit) return -1;
    }
    return value;
}

constexpr long kLargestNumber = 65535;
constexpr long kLargestEpsgCode = 999999;

struct SpecialReference {
    const char* name;
    std::uint16_t number;
};
constexpr SpecialReference kSpecialReferences[] = {
    {"default", kDefaultReference},
    {"none", kNoDatumStep},
    {"user", kUserDatum},
};

// A code outside 0 to 999999, such as the -1 of a failed wholeNumber, is refused without a lookup;
// on refusal `named` is untouched.
bool fromEpsg(long code, NamedSystem& named) {
    const EpsgCode* row =
        code >= 0 && code <= kLargestEpsgCode ? epsgCode(static_cast<int>(code)) : nullptr;
    if (row == nullptr) return false;
    named = {row->system, row->reference, row->strip, row->code};
    return true;
}

}  // namespace

int parseCoordinateSystem(std::string_view text, NamedSystem& named) {
    // Numbers as they stand, names and EPSG codes in any spelling.
    if (const long number = wholeNumber(text, kLargestEpsgCode); number >= 0) {
        if (fromEpsg(number, named)) return kOk;
        // Not an EPSG code: up to 65535 it becomes a bare system number with datum and strip 0,
        // while a number such as 70000 is refused.
        if (number > kLargestNumber) return kUnknownCrs;
        named = {static_cast<std::uint16_t>(number), 0, 0, 0};
        return kOk;
    }
    const std::string name = normalised(text);
    if (name.rfind("epsg", 0) == 0) {
        std::string_view digits(name);
        digits.remove_prefix(4);
        // Normalising removed the blanks, so "EPSG : 31467" arrives as "epsg:31467"; the colon is
        // optional and the rest must be digits.
        if (!digits.empty() && digits.front() == ':') digits.remove_prefix(1);
        return fromEpsg(wholeNumber(digits, kLargestEpsgCode), named) ? kOk : kUnknownCrs;
    }
    if (name == "geographic") {
        named = {kGeographic, 0, 0, 0};
        return kOk;
    }
    for (const CoordinateSystem& system : kCoordinateSystems) {
        if (name == system.name) {
            named = {system.number, 0, 0, 0};
            return kOk;
        }
    }
    return kUnknownCrs;
}

int parseReferenceSystem(std::string_view text, std::uint16_t& reference) {
    if (const long number = wholeNumber(text, kLargestNumber); number >= 0) {
        reference = static_cast<std::uint16_t>(number);
        return kOk;
    }
    const std::string name = normalised(text);
    // Datums are searched in number order before the special names, so the first datum carrying a
    // name wins.
    for (std::uint16_t number = 1; number <= kBuiltInReferenceSystems; ++number) {
        for (const char* const* alias = referenceSystem(number).names; *alias != nullptr; ++alias) {
            if (name == *alias) {
                reference = number;
                return kOk;
            }
        }
    }
    for (const SpecialReference& special : kSpecialReferences) {
        if (name == special.name) {
            reference = special.number;
            return kOk;
        }
    }
    return kUnknownDatum;
}

int parseStrip(std::string_view text, std::uint16_t& strip) {
    if (const long number = wholeNumber(text, kLargestNumber); number >= 0) {
        strip = static_cast<std::uint16_t>(number);
        return kOk;
    }
    const std::string name = normalised(text);
    for (std::uint16_t i = 0; i < 3; ++i) {
        // Table names are normalised like the input, and the i-th name gives strip i+1.
        if (name == normalised(kBmnStripNames[i])) {
            strip = static_cast<std::uint16_t>(i + 1);
            return kOk;
        }
    }
    return kUnknownStrip;
}

}  // namespace ortula
