/*
 * Wraps the library's catalogue calls for the converter. The parsers turn user text into system,
 * datum and strip numbers, and the listing functions walk the library's tables by number or index
 * until a lookup returns null. Texts go to the library as std::string copies because a string_view
 * need not end in NUL.
 */
#include "catalogue.h"

#include "ortula.h"

namespace ortula::cli {
namespace {

// The text as a NUL-terminated string for the library.
std::string terminated(std::string_view text) { return std::string(text); }

}  // namespace

std::optional<SystemChoice> systemFromText(std::string_view text) {
    ortula_crs crs;
    if (ortula_parse_crs(terminated(text).c_str(), &crs) != 0) return std::nullopt;
    SystemChoice choice;
    choice.system = crs.system;
    choice.ref = crs.ref;
    choice.strip = crs.strip;
    choice.epsg = crs.epsg;
    // The south flag is not part of the parsed result. It is read from the EPSG entry, and only
    // when a code was named, so a system name or number leaves it false.
    if (const ortula_epsg* entry = crs.epsg != 0 ? ortula_epsg_by_code(crs.epsg) : nullptr)
        choice.south = entry->south != 0;
    return choice;
}

std::optional<std::uint16_t> datumFromText(std::string_view text) {
    std::uint16_t ref = 0;
    if (ortula_parse_datum(terminated(text).c_str(), &ref) != 0) return std::nullopt;
    return ref;
}

std::optional<std::uint16_t> stripFromName(std::string_view text) {
    std::uint16_t strip = 0;
    if (ortula_parse_strip(terminated(text).c_str(), &strip) != 0) return std::nullopt;
    return strip;
}

std::string systemNames() {
    std::string names;
    // Numbers are tried from 1 upward, and the list stops at the first number without a system.
    // The result reads like "geo=1, gk3=2".
    for (std::uint16_t n = 1; const ortula_system* system = ortula_system_by_number(n); ++n) {
        if (!names.empty()) names += ", ";
        names += system->name + ("=" + std::to_string(n));
    }
    return names;
}

std::vector<std::pair<std::string, std::uint16_t>> datumNameList() {
    // "default" comes first, then one entry for each alias of each datum, so a datum with two
    // aliases appears twice with the same number. "none" and "user" come last.
    std::vector<std::pair<std::string, std::uint16_t>> names{{"default", ORTULA_REF_DEFAULT}};
    for (std::uint16_t n = 1; const ortula_datum* datum = ortula_datum_by_number(n); ++n)
        for (const char* const* alias = datum->aliases; *alias != nullptr; ++alias)
            names.emplace_back(*alias, n);
    names.emplace_back("none", ORTULA_REF_NONE);
    names.emplace_back("user", ORTULA_REF_USER);
    return names;
}

std::string datumNames() {
    std::string names;
    for (const auto& [name, number] : datumNameList())
        names += (names.empty() ? "" : ", ") + name + "=" + std::to_string(number);
    return names;
}

std::string epsgCodeList() {
    std::string list;
    int runStart = 0, last = 0;
    const auto flush = [&] {
        if (runStart == 0) return;
        if (!list.empty()) list += ", ";
        list += std::to_string(runStart);
        if (last != runStart) list += "-" + std::to_string(last);
    };
    // Consecutive codes collapse into runs: 2166, 2167, 2168, 4178 gives "2166-2168, 4178". A
    // runStart of 0 means no run yet, so the first flush does nothing. Runs only form where the
    // library's index order ascends.
    for (std::size_t i = 0; const ortula_epsg* entry = ortula_epsg_at(i); ++i) {
        if (entry->code == last + 1 && runStart != 0) {
            last = entry->code;
            continue;
        }
        flush();
        runStart = last = entry->code;
    }
    flush();
    return list;
}

const char* systemNameOf(std::uint16_t system) {
    const ortula_system* entry = ortula_system_by_number(system);
    return entry != nullptr ? entry->name : "?";
}

std::string datumTitle(std::uint16_t ref) {
    // The user datum and unknown numbers are handled before any lookup. When the title equals the
    // ellipsoid name, it is written only once.
    if (ref == ORTULA_REF_USER) return "the user datum of --user-datum";
    const ortula_datum* datum = ortula_datum_by_number(ref);
    if (datum == nullptr) return "reference system " + std::to_string(ref);
    const std::string title = datum->title;
    std::string ellipsoid = datum->ellipsoid;
    if (title == ellipsoid) return title;
    // "International 1924 (Hayford)" in brackets of its own reads as
    // "International 1924, Hayford".
    if (const auto open = ellipsoid.find(" ("); open != std::string::npos) {
        ellipsoid.replace(open, 2, ", ");
        // The trailing bracket is dropped only if it is there, so an ellipsoid name with an
        // unclosed " (" keeps its tail.
        if (ellipsoid.back() == ')') ellipsoid.pop_back();
    }
    return title + " (" + ellipsoid + ")";
}

std::string stripRangeText(std::uint16_t system, Language language) {
    const ortula_system* grid = ortula_system_by_number(system);
    if (grid == nullptr) return tr(language, Msg::stripRangeNone);
    const std::string range =
        tr(language, Msg::stripRange,
           {std::to_string(grid->first_strip), std::to_string(grid->last_strip)});
    // Strips with names of their own (BMN: M28, M31, M34).
    std::string names;
    // Strips whose library name differs from their number are listed by name; BMN 1 to 3 adds "
    // (M28, M31, M34)". Strips the library refuses are skipped, not listed.
    for (unsigned s = grid->first_strip; s <= grid->last_strip; ++s) {
        ortula_strip strip;
        if (ortula_strip_info(system, static_cast<std::uint16_t>(s), &strip) != 0 ||
            std::to_string(s) == strip.name)
            continue;
        names += (names.empty() ? "" : ", ") + std::string(strip.name);
    }
    return names.empty() ? range : range + " (" + names + ")";
}

bool isStripGrid(std::uint16_t system) {
    return system == ORTULA_GK3 || system == ORTULA_UTM || system == ORTULA_GK6;
}

}  // namespace ortula::cli
