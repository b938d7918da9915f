#include "list_command.h"

#include <cstdio>
#include <cstdint>

#include "messages.h"
#include "ortula.h"

namespace ortula::cli {
namespace {

// A number as few digits as say it: 3, 10.33, 0.9996.
std::string shortNumber(double value, const char* format = "%.10g") {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

void listSystems(std::string& out, Language l) {
    out += say(l, "Coordinate systems (--from, --to, --system)\n",
               "Koordinatensysteme (--from, --to, --system)\n");
    for (std::uint16_t n = 1; const ortula_system* system = ortula_system_by_number(n); ++n) {
        char head[96];
        std::snprintf(head, sizeof head, "  %u %-4s %s", static_cast<unsigned>(n), system->name,
                      system->title);
        out += head;
        if (system->first_strip != system->last_strip)
            out += say(l, "; strips ", "; Streifen ") + stripRangeText(n, l) +
                   say(l, ", scale ", ", Maßstab ") + shortNumber(system->scale_factor);
        out += say(l, "; default datum ", "; Standarddatum ") +
               std::to_string(system->default_ref) + " " + datumTitle(system->default_ref) + "\n";
    }
    out +=
        say(l,
            "  Geographic coordinates are longitude and latitude in degrees, or packed DMS\n"
            "  (ddmmss.s, --dms-in, --dms-out).  Grid eastings carry the strip (zone) in their\n"
            "  millions: strip*1000000 + 500000 + distance east of the central meridian; no\n"
            "  false northing (UTM south of the equator is negative).  BMN eastings and\n"
            "  northings are plain metres.  --grid-format standard writes a plain easting, the\n"
            "  zone in a column and a 10000000 m false northing south of the equator (UTM).\n",
            "  Geographische Koordinaten sind Länge und Breite in Grad, oder gepackt ggmmss.s\n"
            "  (--dms-in, --dms-out).  Rechtswerte tragen den Streifen (die Zone) in den\n"
            "  Millionen: Streifen*1000000 + 500000 + Abstand östlich des Mittelmeridians; kein\n"
            "  Hochwert-Zuschlag (UTM südlich des Äquators negativ).  BMN-Rechts- und Hochwerte\n"
            "  sind einfache Meter.  --grid-format standard schreibt einen einfachen Rechtswert,\n"
            "  die Zone in einer Spalte und 10000000 m Zuschlag südlich des Äquators (UTM).\n");
}

void listDatums(std::string& out, Language l) {
    out += say(l,
               "\nDatums (--ref-in, --ref-out, --ref): ellipsoid axes a, b (m), the seven\n"
               "parameters into ETRS89/WGS 84: shifts dX dY dZ (m), rotations rX rY rZ\n"
               "(arc seconds), scale correction (ppm); the names --ref takes, the EPSG code of\n"
               "the geographic system and the area of use (degrees)\n",
               "\nBezugssysteme (--ref-in, --ref-out, --ref): Halbachsen a, b (m), die sieben\n"
               "Parameter nach ETRS89/WGS 84: Verschiebungen dX dY dZ (m), Drehungen rX rY rZ\n"
               "(Bogensekunden), Maßstabskorrektur (ppm); die Namen für --ref, der EPSG-Code\n"
               "des geographischen Systems und das Anwendungsgebiet (Grad)\n");
    for (std::uint16_t n = 1; const ortula_datum* d = ortula_datum_by_number(n); ++n) {
        char line[320];
        std::snprintf(line, sizeof line,
                      "  %2u %-36s a %.3f b %.6f\n     dX %.3f dY %.3f dZ %.3f  rX %.3f rY %.3f "
                      "rZ %.3f  %.3f ppm\n",
                      static_cast<unsigned>(n), datumTitle(n).c_str(), d->a, d->b,
                      d->translation[0], d->translation[1], d->translation[2], d->rotation[0],
                      d->rotation[1], d->rotation[2], d->scale_ppm);
        out += line;
        out += say(l, "     names ", "     Namen ");
        for (const char* const* alias = d->aliases; *alias != nullptr; ++alias)
            out += std::string(alias == d->aliases ? "" : ", ") + *alias;
        if (d->epsg != 0) out += ";  EPSG:" + std::to_string(d->epsg);
        const bool globe = d->west <= -180 && d->east >= 180 && d->south <= -90 && d->north >= 90;
        if (globe) {
            out += say(l, ";  area: the whole globe\n", ";  Gebiet: die ganze Erde\n");
        } else {
            out += say(l, ";  area: longitude ", ";  Gebiet: Länge ") + shortNumber(d->west) +
                   say(l, " to ", " bis ") + shortNumber(d->east) +
                   say(l, ", latitude ", ", Breite ") + shortNumber(d->south) +
                   say(l, " to ", " bis ") + shortNumber(d->north) + "\n";
        }
    }
    std::string defaults;
    for (std::uint16_t n = 1; const ortula_system* system = ortula_system_by_number(n); ++n)
        defaults += std::string(n == 1 ? "" : "; ") + system->name + ": " +
                    std::to_string(system->default_ref);
    out +=
        say(l,
            "  99 none: no datum step;  100 user: the datum of --user-datum;  0: the default of\n"
            "  the system (",
            "  99 none: kein Datumsübergang;  100 user: das Datum von --user-datum;  0: das\n"
            "  Standarddatum des Systems (") +
        defaults + ")\n";
    out +=
        say(l,
            "Rotation convention: coordinate frame (the rotations turn the coordinate axes).\n"
            "Parameters published in the position-vector convention (as EPSG lists most\n"
            "transformations, method 9606) have the opposite rotation signs: negate rX, rY, rZ,\n"
            "or give --rotation-convention position-vector with --user-datum.\n",
            "Drehsinn: Koordinatenrahmen (die Drehungen drehen die Koordinatenachsen).\n"
            "Im Positionsvektor-Sinn veröffentlichte Parameter (so listet EPSG die meisten,\n"
            "Methode 9606) haben umgekehrte Vorzeichen der Drehungen: rX, rY, rZ negieren, oder\n"
            "--rotation-convention position-vector zu --user-datum angeben.\n");
}

void listStrips(std::string& out, Language l) {
    out += say(l, "\nStrips (zones) and central meridians (--strip)\n",
               "\nStreifen (Zonen) und Mittelmeridiane (--strip)\n");
    for (std::uint16_t n = 1; const ortula_system* system = ortula_system_by_number(n); ++n) {
        if (system->first_strip == system->last_strip) continue;  // no grid
        out += std::string("  ") + system->name + ": " + stripRangeText(n, l) + "; ";
        // A few strips around Central Europe.
        const unsigned samples = n == ORTULA_BMN ? 3 : 6;
        const unsigned start = n == ORTULA_UTM ? 31 : system->first_strip;
        for (unsigned s = start; s < start + samples && s <= system->last_strip; ++s) {
            ortula_strip strip;
            if (ortula_strip_info(n, static_cast<std::uint16_t>(s), &strip) != 0) continue;
            out += std::to_string(s) + ":" + shortNumber(strip.central_meridian, "%.4g") + "  ";
        }
        out += "...\n";
        // Grids with false eastings and northings of their own (BMN).
        std::string eastings;
        double northing = 0;
        for (unsigned s = system->first_strip; s <= system->last_strip; ++s) {
            ortula_strip strip;
            if (ortula_strip_info(n, static_cast<std::uint16_t>(s), &strip) != 0 ||
                (strip.false_easting == s * 1e6 + 500000 && strip.false_northing == 0))
                continue;
            eastings += (eastings.empty() ? "" : ", ") + shortNumber(strip.false_easting);
            northing = strip.false_northing;
        }
        if (!eastings.empty())
            out += say(l, "       false eastings ", "       Rechtswert-Zuschläge ") + eastings +
                   say(l, " m, false northing ", " m, Hochwert-Zuschlag ") + shortNumber(northing) +
                   " m\n";
    }
}

void listEpsgCodes(std::string& out, Language l) {
    out += say(l,
               "\nEPSG codes (--from, --to, --system EPSG:code); axes: the order EPSG gives\n"
               "(en: easting or longitude first, ne: northing or latitude first, see --axis-in)\n",
               "\nEPSG-Codes (--from, --to, --system EPSG:Code); Achsen: die Folge bei EPSG\n"
               "(en: Rechtswert oder Länge zuerst, ne: Hochwert oder Breite zuerst, siehe "
               "--axis-in)\n");
    for (std::size_t i = 0; const ortula_epsg* entry = ortula_epsg_at(i); ++i) {
        // The UTM zones of WGS 84 only in their first two and last one.
        const int code = entry->code;
        if ((code > 32602 && code < 32660) || (code > 32702 && code < 32760)) continue;
        char line[200];
        std::snprintf(line, sizeof line, "  EPSG:%-6d %-40s %s ref %u%s  %s\n", code, entry->name,
                      systemNameOf(entry->system), static_cast<unsigned>(entry->ref),
                      entry->strip ? (" strip " + std::to_string(entry->strip)).c_str() : "",
                      entry->axis_order == ORTULA_AXIS_NORTH_EAST ? "ne" : "en");
        out += line;
        if (code == 32602 || code == 32702)
            out += say(l, "  ...          (every zone 1 to 60)\n",
                       "  ...          (jede Zone 1 bis 60)\n");
    }
    out +=
        say(l,
            "  The library's DHDN parameters (datum 1) are not EPSG's default DHDN to WGS 84\n"
            "  transformation; results differ from PROJ's by up to a few metres.\n",
            "  Die DHDN-Parameter der Bibliothek (Datum 1) sind nicht EPSGs Standard-\n"
            "  transformation DHDN nach WGS 84; Ergebnisse weichen von PROJ um einige Meter ab.\n");
}

void listErrors(std::string& out, Language l) {
    out += say(l, "\nError numbers\n", "\nFehlernummern\n");
    for (std::size_t i = 0; ortula_error_at(i) >= 0; ++i) {
        const int number = ortula_error_at(i);
        char code[8];
        std::snprintf(code, sizeof code, "  %03d ", number);
        out += code;
        out += ortula_error_text(number);
        if (l == Language::en) {
            out += "\n      ";
            out += ortula_error_description(number);
        }
        out += '\n';
    }
}

}  // namespace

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
