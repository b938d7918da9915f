#include "list_command.h"

#include <cstdio>
#include <cstdint>

#include "messages.h"
#include "ortula32.h"
#include "refdata/reference_systems.h"

namespace ortula::cli {
namespace {

std::string formatted(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

constexpr int kErrorNumbers[] = {0,   1,   2,   31,  41,  51,  52,  61,  62,  71,  82,
                                 92,  102, 103, 104, 105, 501, 502, 503, 504, 505, 506,
                                 507, 508, 509, 510, 511, 512, 513, 514, 999};

}  // namespace

std::string listText(Language l) {
    std::string out;
    out += say(l, "Coordinate systems (--from, --to, --system)\n",
               "Koordinatensysteme (--from, --to, --system)\n");
    out +=
        say(l,
            "  1 geo  geographic longitude, latitude (degrees, or packed DMS ddmmss.s)\n"
            "  2 gk3  Gauss-Krueger, 3-degree strips, scale 1, strip s at 3*s degrees east\n"
            "  3 utm  UTM, 6-degree zones, scale 0.9996, zone z at -183+6*z degrees east\n"
            "  4 gk6  Gauss-Krueger, 6-degree strips, scale 1, strip s at -3+6*s degrees east\n"
            "  5 bmn  Austrian BMN: strips M28, M31, M34 (1, 2, 3) at 10d20', 13d20', 16d20';\n"
            "         false eastings 150000, 450000, 750000 m, northing less 5000000 m\n"
            "  Grid eastings carry the strip (zone) in their millions: strip*1000000 + 500000\n"
            "  + distance east of the central meridian; no false northing (UTM south of the\n"
            "  equator is negative).  --grid-format standard writes a plain easting, the zone\n"
            "  in a column and a 10000000 m false northing south of the equator (UTM).\n",
            "  1 geo  geographische Länge, Breite (Grad, oder gepackt ggmmss.s)\n"
            "  2 gk3  Gauß-Krüger, 3-Grad-Streifen, Maßstab 1, Streifen s bei 3*s Grad Ost\n"
            "  3 utm  UTM, 6-Grad-Zonen, Maßstab 0.9996, Zone z bei -183+6*z Grad Ost\n"
            "  4 gk6  Gauß-Krüger, 6-Grad-Streifen, Maßstab 1, Streifen s bei -3+6*s Grad Ost\n"
            "  5 bmn  österreichisches BMN: Streifen M28, M31, M34 (1, 2, 3) bei 10°20', 13°20',\n"
            "         16°20'; Rechtswert-Zuschläge 150000, 450000, 750000 m, Hochwert - 5000000 m\n"
            "  Rechtswerte tragen den Streifen (die Zone) in den Millionen: Streifen*1000000\n"
            "  + 500000 + Abstand östlich des Mittelmeridians; kein Hochwert-Zuschlag.\n"
            "  --grid-format standard schreibt einen einfachen Rechtswert, die Zone in einer\n"
            "  Spalte und 10000000 m Zuschlag südlich des Äquators (UTM).\n");
    out += say(l,
               "\nDatums (--ref-in, --ref-out, --ref): ellipsoid axes a, b (m) and the seven\n"
               "parameters into ETRS89/WGS 84: shifts dX dY dZ (m), rotations rX rY rZ\n"
               "(arc seconds), scale correction (ppm)\n",
               "\nBezugssysteme (--ref-in, --ref-out, --ref): Halbachsen a, b (m) und die sieben\n"
               "Parameter nach ETRS89/WGS 84: Verschiebungen dX dY dZ (m), Drehungen rX rY rZ\n"
               "(Bogensekunden), Maßstabskorrektur (ppm)\n");
    for (std::uint16_t ref = 1; ref <= ortula::kBuiltInReferenceSystems; ++ref) {
        const ortula::ReferenceSystem& row = ortula::kReferenceSystems[ref - 1];
        const double a = row.ellipsoid.a, b = row.ellipsoid.b;
        const ortula::PublishedShift& p = row.toCommonFrame;
        char line[256];
        std::snprintf(line, sizeof line,
                      "  %2u %-36s a %.3f b %.6f\n     dX %.3f dY %.3f dZ %.3f  rX %.3f rY %.3f "
                      "rZ %.3f  %.3f ppm\n",
                      static_cast<unsigned>(ref), datumName(ref).c_str(), a, b, p.shiftX, p.shiftY,
                      p.shiftZ, p.rotationX, p.rotationY, p.rotationZ, p.scalePpm);
        out += line;
    }
    out +=
        say(l,
            "  99 none: no datum step;  100 user: the datum of --user-datum;  0: the default of\n"
            "  the system (geo, gk3: 1; utm: 2; gk6: 3; bmn: 5)\n"
            "Rotation convention: coordinate frame (the rotations turn the coordinate axes).\n"
            "Parameters published in the position-vector convention (as EPSG lists most\n"
            "transformations, method 9606) have the opposite rotation signs: negate rX, rY, rZ,\n"
            "or give --rotation-convention position-vector with --user-datum.\n",
            "  99 none: kein Datumsübergang;  100 user: das Datum von --user-datum;  0: das\n"
            "  Standarddatum des Systems (geo, gk3: 1; utm: 2; gk6: 3; bmn: 5)\n"
            "Drehsinn: Koordinatenrahmen (die Drehungen drehen die Koordinatenachsen).\n"
            "Im Positionsvektor-Sinn veröffentlichte Parameter (so listet EPSG die meisten,\n"
            "Methode 9606) haben umgekehrte Vorzeichen der Drehungen: rX, rY, rZ negieren, oder\n"
            "--rotation-convention position-vector zu --user-datum angeben.\n");
    out += say(l, "\nStrips (zones) and central meridians (--strip)\n",
               "\nStreifen (Zonen) und Mittelmeridiane (--strip)\n");
    for (const std::uint16_t system : {ORTULA_GK3, ORTULA_UTM, ORTULA_GK6, ORTULA_BMN}) {
        out += std::string("  ") + systemName(system) + ": " + stripRangeText(system) + "; ";
        const std::uint16_t first = lowestStrip(system);
        const std::uint16_t samples = system == ORTULA_BMN ? 3 : 6;
        const std::uint16_t start = system == ORTULA_UTM ? 31 : system == ORTULA_GK6 ? 1 : first;
        for (std::uint16_t s = start; s < start + samples; ++s)
            out += formatted("%.0f:", s) + formatted("%.4g  ", centralMeridian(system, s));
        out += "...\n";
    }
    out += say(l, "\nEPSG codes (--from, --to, --system EPSG:code)\n",
               "\nEPSG-Codes (--from, --to, --system EPSG:Code)\n");
    for (const auto& entry : epsgCodes()) {
        if (entry.code > 32602 && entry.code < 32660) continue;
        if (entry.code > 32702 && entry.code < 32760) continue;
        char line[160];
        std::snprintf(line, sizeof line, "  EPSG:%-6d %-40s %s ref %u%s\n", entry.code, entry.name,
                      systemName(entry.system), static_cast<unsigned>(entry.ref),
                      entry.strip ? (" strip " + std::to_string(entry.strip)).c_str() : "");
        out += line;
        if (entry.code == 32602 || entry.code == 32702)
            out += say(l, "  ...          (every zone 1 to 60)\n",
                       "  ...          (jede Zone 1 bis 60)\n");
    }
    out +=
        say(l,
            "  The library's DHDN parameters (datum 1) are not EPSG's default DHDN to WGS 84\n"
            "  transformation; results differ from PROJ's by up to a few metres.\n",
            "  Die DHDN-Parameter der Bibliothek (Datum 1) sind nicht EPSGs Standard-\n"
            "  transformation DHDN nach WGS 84; Ergebnisse weichen von PROJ um einige Meter ab.\n");
    out += say(l, "\nError numbers\n", "\nFehlernummern\n");
    for (const int number : kErrorNumbers) {
        char code[8];
        std::snprintf(code, sizeof code, "  %03d ", number);
        out += code;
        out += libraryText(number);
        if (l == Language::en) {
            out += "\n      ";
            out += errorDescription(number);
        }
        out += '\n';
    }
    return out;
}

}  // namespace ortula::cli
