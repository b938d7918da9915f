// What a header row's column names say: the names surveyors, spreadsheets
// and GIS programs give coordinate and point-number columns.
#ifndef ORTULA_TOOLS_ENGINE_HEADER_NAMES_H
#define ORTULA_TOOLS_ENGINE_HEADER_NAMES_H

#include <string_view>

namespace ortula::cli {

// x and y are ambiguous: German surveyors write Y for the Rechtswert
// (easting) and X for the Hochwert, GIS programs X for the easting.
enum class NameKind { none, easting, northing, longitude, latitude, x, y, pointId };

// The kind of a column name, case, blanks, '-', '_', '.' and the spelling
// of umlauts (UTF-8, Windows-1252 or ae, oe, ue) aside:
//   easting    Rechtswert, RW, R, Ostwert, Easting, East, E
//   northing   Hochwert, HW, H, Nordwert, Northing, North, N
//   longitude  Länge, Lon, Long, Longitude, Lng, λ
//   latitude   Breite, Lat, Latitude, φ (ϕ)
//   x, y       X, Y
//   pointId    Punkt, Punktnummer, PNr, Nr, ID, Name, Point
NameKind headerNameKind(std::string_view name);

// Easting and longitude are the first value of a point, northing and
// latitude the second; -1 for names that say neither.
inline int valueOfKind(NameKind kind) {
    switch (kind) {
        case NameKind::easting:
        case NameKind::longitude:
            return 0;
        case NameKind::northing:
        case NameKind::latitude:
            return 1;
        default:
            return -1;
    }
}

}  // namespace ortula::cli

#endif
