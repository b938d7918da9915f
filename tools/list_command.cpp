/*
 * Builds the text of `ortula list`. listText appends sections on systems, datums, strips, EPSG
 * codes and error numbers to one shared string, in that order, and listNames gives one name of a
 * single kind per line. Each section walks the library's tables by number from 1 or by index from
 * 0 until the lookup returns null, or a negative error number, so the output follows the tables
 * without any fixed count. Texts come from tr in the chosen language, and decimal values go
 * through shortNumber.
 */
#include "list_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue.h"
#include "ortula.h"

namespace ortula::cli {
namespace {

// A number as few digits as say it: 3, 10.33, 0.9996.
std::string shortNumber(double value, const char* format = "%.10g") {
    // The %.10g format drops trailing zeros and the point, so 3.0 prints as "3" and 0.99960 as
    // "0.9996".
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

void listSystems(std::string& out, Language l) {
    out += tr(l, Msg::listSystemsHead);
    // The loop ends at the first number whose lookup returns null, so a system numbered after a
    // gap would not be listed.
    for (std::uint16_t n = 1; const ortula_system* system = ortula_system_by_number(n); ++n) {
        char head[96];
        std::snprintf(head, sizeof head, "  %u %-4s %s", static_cast<unsigned>(n), system->name,
                      system->title);
        out += head;
        // Strip range and scale appear only for systems whose first and last strip differ;
        // listStrips treats the others as having no grid.
        if (system->first_strip != system->last_strip)
            out += tr(l, Msg::listStrips, {stripRangeText(n, l)}) +
                   tr(l, Msg::listScale, {shortNumber(system->scale_factor)});
        out += tr(l, Msg::listDefaultDatum,
                  {std::to_string(system->default_ref), datumTitle(system->default_ref)});
    }
    out += tr(l, Msg::listSystemsNotes);
}

void listDatums(std::string& out, Language l) {
    out += tr(l, Msg::listDatumsHead);
    for (std::uint16_t n = 1; const ortula_datum* d = ortula_datum_by_number(n); ++n) {
        char line[320];
        std::snprintf(line, sizeof line,
                      "  %2u %-36s a %.3f b %.6f\n     dX %.3f dY %.3f dZ %.3f  rX %.3f rY %.3f "
                      "rZ %.3f  %.3f ppm\n",
                      static_cast<unsigned>(n), datumTitle(n).c_str(), d->a, d->b,
                      d->translation[0], d->translation[1], d->translation[2], d->rotation[0],
                      d->rotation[1], d->rotation[2], d->scale_ppm);
        out += line;
        out += tr(l, Msg::listNames);
        // The aliases form a null-terminated array, and only the first one is written without a
        // leading comma.
        for (const char* const* alias = d->aliases; *alias != nullptr; ++alias)
            out += std::string(alias == d->aliases ? "" : ", ") + *alias;
        if (d->epsg != 0) out += ";  EPSG:" + std::to_string(d->epsg);
        // A datum is shown as covering the whole globe only when all four bounds reach ±180 and
        // ±90; otherwise they are printed in the order west, east, south, north.
        const bool globe = d->west <= -180 && d->east >= 180 && d->south <= -90 && d->north >= 90;
        if (globe) {
            out += tr(l, Msg::listWholeGlobe);
        } else {
            out += tr(l, Msg::listArea,
                      {shortNumber(d->west), shortNumber(d->east), shortNumber(d->south),
                       shortNumber(d->north)});
        }
    }
    // Collects each system's default datum as "name: number", joined by "; ", for the notes after
    // the datums.
    std::string defaults;
    for (std::uint16_t n = 1; const ortula_system* system = ortula_system_by_number(n); ++n)
        defaults += std::string(n == 1 ? "" : "; ") + system->name + ": " +
                    std::to_string(system->default_ref);
    out += tr(l, Msg::listDatumsNotes, {defaults});
    out += tr(l, Msg::listRotationNotes);
}

void listStrips(std::string& out, Language l) {
    out += tr(l, Msg::listStripsHead);
    for (std::uint16_t n = 1; const ortula_system* system = ortula_system_by_number(n); ++n) {
        if (system->first_strip == system->last_strip) continue;  // no grid
        out += std::string("  ") + system->name + ": " + stripRangeText(n, l) + "; ";
        // A few strips around Central Europe.
        const unsigned samples = n == ORTULA_BMN ? 3 : 6;
        // UTM starts at zone 31 and the others at their first strip; BMN shows 3 strips and the
        // others 6, and the loop also stops at the last strip, so a short range shows fewer.
        const unsigned start = n == ORTULA_UTM ? 31 : system->first_strip;
        for (unsigned s = start; s < start + samples && s <= system->last_strip; ++s) {
            ortula_strip strip;
            // Strips that the library refuses are skipped without a message.
            if (ortula_strip_info(n, static_cast<std::uint16_t>(s), &strip) != 0) continue;
            out += std::to_string(s) + ":" + shortNumber(strip.central_meridian, "%.4g") + "  ";
        }
        out += "...\n";
        // Grids with false eastings and northings of their own (BMN).
        std::string eastings;
        double northing = 0;
        for (unsigned s = system->first_strip; s <= system->last_strip; ++s) {
            ortula_strip strip;
            // A strip is left out when its false easting is the usual s·1e6 + 500000 with zero
            // northing; for example, strip 5 with 5500000. Only strips that differ are collected,
            // and the northing printed is that of the last such strip.
            if (ortula_strip_info(n, static_cast<std::uint16_t>(s), &strip) != 0 ||
                (strip.false_easting == s * 1e6 + 500000 && strip.false_northing == 0))
                continue;
            eastings += (eastings.empty() ? "" : ", ") + shortNumber(strip.false_easting);
            northing = strip.false_northing;
        }
        if (!eastings.empty())
            out += tr(l, Msg::listFalseOrigin, {eastings, shortNumber(northing)});
    }
}

void listEpsgCodes(std::string& out, Language l) {
    out += tr(l, Msg::listEpsgHead);
    for (std::size_t i = 0; const ortula_epsg* entry = ortula_epsg_at(i); ++i) {
        // The UTM zones of WGS 84 only in their first two and last one.
        const int code = entry->code;
        // Codes 32603 to 32659 and 32703 to 32759 are skipped. After 32602 and 32702 a line says
        // that every zone in between exists.
        if ((code > 32602 && code < 32660) || (code > 32702 && code < 32760)) continue;
        char line[200];
        // The strip text is a temporary string whose c_str stays valid until the end of the full
        // expression, which includes this call. Axis order prints as "ne" for north-east and "en"
        // otherwise.
        std::snprintf(line, sizeof line, "  EPSG:%-6d %-40s %s ref %u%s  %s\n", code, entry->name,
                      systemNameOf(entry->system), static_cast<unsigned>(entry->ref),
                      entry->strip ? (" strip " + std::to_string(entry->strip)).c_str() : "",
                      entry->axis_order == ORTULA_AXIS_NORTH_EAST ? "ne" : "en");
        out += line;
        if (code == 32602 || code == 32702) out += tr(l, Msg::listEveryZone);
    }
    out += tr(l, Msg::listEpsgNotes);
}

void listErrors(std::string& out, Language l) {
    out += tr(l, Msg::listErrorsHead);
    // The list ends at the first negative value from ortula_error_at.
    for (std::size_t i = 0; ortula_error_at(i) >= 0; ++i) {
        const int number = ortula_error_at(i);
        char code[8];
        // The %03d format pads to three digits, so 7 gives "  007 ".
        std::snprintf(code, sizeof code, "  %03d ", number);
        out += code;
        out += ortula_error_text(number);
        // Only English adds the library's description on an indented second line.
        if (l == Language::en) {
            out += "\n      ";
            out += ortula_error_description(number);
        }
        out += '\n';
    }
}

}  // namespace

std::string listNames(NameKind kind) {
    std::string out;
    switch (kind) {
        case NameKind::systems:
            for (std::uint16_t n = 1; const ortula_system* system = ortula_system_by_number(n); ++n)
                out += std::string(system->name) + '\n';
            break;
        case NameKind::datums:
            for (const auto& entry : datumNameList()) out += entry.first + '\n';
            break;
        case NameKind::epsg:
            for (std::size_t i = 0; const ortula_epsg* entry = ortula_epsg_at(i); ++i)
                out += "EPSG:" + std::to_string(entry->code) + '\n';
            break;
        case NameKind::strips: {
            // The strips of every grid, each name once: the numbers in
            // ascending order, then the names of their own (M28, M31, M34).
            std::vector<unsigned> numbers;
            std::vector<std::string> named;
            for (std::uint16_t n = 1; const ortula_system* system = ortula_system_by_number(n);
                 ++n) {
                for (unsigned s = system->first_strip; s <= system->last_strip; ++s) {
                    ortula_strip strip;
                    if (ortula_strip_info(n, static_cast<std::uint16_t>(s), &strip) != 0) continue;
                    numbers.push_back(s);
                    // A strip name is listed on its own only when it differs from the decimal text
                    // of its number, and only once, even when several grids share it.
                    if (std::to_string(s) != strip.name &&
                        std::find(named.begin(), named.end(), strip.name) == named.end())
                        named.push_back(strip.name);
                }
            }
            // Sorting and then unique removes numbers that several grids share, so a strip 31
            // found in two systems is printed once.
            std::sort(numbers.begin(), numbers.end());
            numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
            for (const unsigned number : numbers) out += std::to_string(number) + '\n';
            for (const auto& name : named) out += name + '\n';
            break;
        }
        case NameKind::none:
            break;
    }
    return out;
}

std::string listText(Language l) {
    std::string out;
    listSystems(out, l);
    listDatums(out, l);
    listStrips(out, l);
    listEpsgCodes(out, l);
    listErrors(out, l);
    return out;
}

}  // namespace ortula::cli
