/*
 * Maps failure numbers to texts from one compile-time table, kCatalogue, which gives each number a
 * Windows-1252 text, a UTF-8 text and an English description. Every lookup goes through rowOf, a
 * linear scan that stops before the final row. That row is then the answer for any number without
 * a row of its own, and the two text lookups also fall back to it for rows whose texts are null.
 * errorNumberAt walks the rows by position, the final row included. No memory is allocated: each
 * returned pointer points into a string literal and stays valid for the life of the library.
 */
#include "refdata/error_catalogue.h"

#include <cstddef>

#include "refdata/error_numbers.h"

namespace ortula {
namespace {

// One failure. Only text and textUtf8 may be null, and in every row where one is null the other is
// too; description is set in every row, which errorDescription relies on.
struct CatalogueRow {
    // Matched exactly against the number asked for. Row order does not matter to the lookup,
    // except that a number given twice would always answer with its first row.
    int number;
    const char* text;  // Windows-1252: \xFC is u-umlaut, \xDF sharp s, \xE4 a-umlaut
    // The same message in UTF-8, identical byte for byte to text wherever text is plain ASCII. It
    // differs only in rows carrying umlauts, sharp s or the plus-minus sign.
    const char* textUtf8;
    // English text. Rows without a message text still have their own description, so kRefSpecial
    // and kNoUserTarget can be explained in English while both of their texts read as the
    // fallback.
    const char* description;
};

// Each text is its number, ">ORTULA", the routine that detects the failure
// (lower case: internal routine, upper case: exported function) and the
// description.  050 and 060 have no text of their own and read as 999.  The
// last row answers every number without a row of its own.
constexpr CatalogueRow kCatalogue[] = {
    {kOk, "000>ORTULA:Kein Fehler", "000>ORTULA:Kein Fehler", "No error."},
    {kBmnEastingLow, "001>ORTULA.bmntogk:BMN-Rechtswert < 0",
     "001>ORTULA.bmntogk:BMN-Rechtswert < 0", "The BMN easting is zero, negative or not a number."},
    {kBmnEastingHigh, "002>ORTULA.bmntogk:BMN-Rechtswert > 900000",
     "002>ORTULA.bmntogk:BMN-Rechtswert > 900000", "The BMN easting is above 900000 m."},
    {kDatumImplausible,
     "031>ORTULA.geodatum:Koordinaten ung\xFC"
     "ltig (zu gro\xDF"
     ", zu klein)",
     "031>ORTULA.geodatum:Koordinaten ungültig (zu groß, zu klein)",
     "The datum shift put the point implausibly far from the target ellipsoid."},
    {kBmnStrip,
     "041>ORTULA.gktobmn:Meridianstreifen ung\xFC"
     "ltig",
     "041>ORTULA.gktobmn:Meridianstreifen ungültig", "The strip of a BMN result is above 5."},
    {kRefSpecial, nullptr, nullptr,
     "A reference-system number of 99 or above is neither a built-in nor a user datum."},
    {kRefUnknown,
     "051>ORTULA.konstbezsys:Nummer des Bezugssystems ung\xFC"
     "ltig",
     "051>ORTULA.konstbezsys:Nummer des Bezugssystems ungültig",
     "A reference-system number is not one of the built-in datums 1 to 11."},
    {kNoUserDatum, "052>ORTULA.konstbezsys:Keine Parameter aus TRANSPAR vorhanden",
     "052>ORTULA.konstbezsys:Keine Parameter aus TRANSPAR vorhanden",
     "The user datum was asked for, but none has been set."},
    {kNoUserTarget, nullptr, nullptr,
     "User ellipsoid 102 was asked for, but no user datum has been set."},
    {kNoUserSource, "061>ORTULA.konstellipsoid:Keine Parameter aus TRANSPAR vorhanden",
     "061>ORTULA.konstellipsoid:Keine Parameter aus TRANSPAR vorhanden",
     "User ellipsoid 101 was asked for, but no user datum has been set."},
    {kEllipsoidUnknown,
     "062>ORTULA.konstellipsoid:Nummer des Ellipsoiden ung\xFC"
     "ltig",
     "062>ORTULA.konstellipsoid:Nummer des Ellipsoiden ungültig",
     "The ellipsoid number is not 1 to 11, 101 or 102."},
    {kNotAGrid,
     "071>ORTULA.konstkoordsys:Nummer des Koordinatensystems ung\xFC"
     "ltig",
     "071>ORTULA.konstkoordsys:Nummer des Koordinatensystems ungültig",
     "The coordinate system is no grid (only systems 2 to 5 are)."},
    {kStripSystem,
     "082>ORTULA.MERITRANS:Nummer des Koordinatensystems ung\xFC"
     "ltig",
     "082>ORTULA.MERITRANS:Nummer des Koordinatensystems ungültig",
     "The coordinate system of a strip change is not 1 to 5."},
    {kSystem,
     "092>ORTULA.TRANS:Nummer eines Koordinatensystems ung\xFC"
     "ltig",
     "092>ORTULA.TRANS:Nummer eines Koordinatensystems ungültig",
     "A coordinate-system number is not 1 to 5."},
    {kUserAxis, "102>ORTULA.TRANSPAR:Halbachse < 6330000 oder > 6400000",
     "102>ORTULA.TRANSPAR:Halbachse < 6330000 oder > 6400000",
     "A semi-axis of the user datum is outside 6330000 to 6400000 m."},
    {kUserShift, "103>ORTULA.TRANSPAR:Verschiebung < -10000 oder > 10000",
     "103>ORTULA.TRANSPAR:Verschiebung < -10000 oder > 10000",
     "A translation of the user datum is outside -10000 to 10000 m."},
    {kUserRotation, "104>ORTULA.TRANSPAR:Drehwinkel < -20 oder > 20",
     "104>ORTULA.TRANSPAR:Drehwinkel < -20 oder > 20",
     "A rotation of the user datum is outside -20 to 20 arc seconds."},
    {kUserScale,
     "105>ORTULA.TRANSPAR:Ma\xDF"
     "stab < 0.9 oder > 1.1",
     "105>ORTULA.TRANSPAR:Maßstab < 0.9 oder > 1.1",
     "The scale factor of the user datum is outside 0.9 to 1.1."},
    {kGkWest,
     "501>ORTULA.range:GK-Rechtswert zu klein (L\xE4"
     "nge 0 bis 20 Grad)",
     "501>ORTULA.range:GK-Rechtswert zu klein (Länge 0 bis 20 Grad)",
     "The easting or longitude is west of the Gauss-Krueger area (longitude 0 to 20 degrees)."},
    {kGkEast,
     "502>ORTULA.range:GK-Rechtswert zu gro\xDF (L\xE4"
     "nge 0 bis 20 Grad)",
     "502>ORTULA.range:GK-Rechtswert zu groß (Länge 0 bis 20 Grad)",
     "The easting or longitude is east of the Gauss-Krueger area (longitude 0 to 20 degrees)."},
    {kGkSouth, "503>ORTULA.range:GK-Hochwert zu klein (Breite 35 bis 65 Grad)",
     "503>ORTULA.range:GK-Hochwert zu klein (Breite 35 bis 65 Grad)",
     "The northing or latitude is south of the Gauss-Krueger area (latitude 35 to 65 degrees)."},
    {kGkNorth, "504>ORTULA.range:GK-Hochwert zu gro\xDF (Breite 35 bis 65 Grad)",
     "504>ORTULA.range:GK-Hochwert zu groß (Breite 35 bis 65 Grad)",
     "The northing or latitude is north of the Gauss-Krueger area (latitude 35 to 65 degrees)."},
    {kDmsLongitude,
     "505>ORTULA.range:Geographische L\xE4"
     "nge falsch (mm oder ss >= 60)",
     "505>ORTULA.range:Geographische Länge falsch (mm oder ss >= 60)",
     "The packed longitude has minutes or seconds of 60 or more."},
    {kDmsLatitude, "506>ORTULA.range:Geographische Breite falsch (mm oder ss >= 60)",
     "506>ORTULA.range:Geographische Breite falsch (mm oder ss >= 60)",
     "The packed latitude has minutes or seconds of 60 or more."},
    {kGlobeWest,
     "507>ORTULA.range:Geographische L\xE4"
     "nge zu klein (-180 bis 180 Grad)",
     "507>ORTULA.range:Geographische Länge zu klein (-180 bis 180 Grad)",
     "The longitude (or UTM easting) is below its range (-180 to 180 degrees)."},
    {kGlobeEast,
     "508>ORTULA.range:Geographische L\xE4"
     "nge zu gro\xDF (-180 bis 180 Grad)",
     "508>ORTULA.range:Geographische Länge zu groß (-180 bis 180 Grad)",
     "The longitude (or UTM easting) is above its range (-180 to 180 degrees)."},
    {kGlobeSouth, "509>ORTULA.range:Geographische Breite zu klein (-89 bis 89 Grad)",
     "509>ORTULA.range:Geographische Breite zu klein (-89 bis 89 Grad)",
     "The latitude (or UTM northing) is below its range (-89 to 89 degrees)."},
    {kGlobeNorth, "510>ORTULA.range:Geographische Breite zu gro\xDF (-89 bis 89 Grad)",
     "510>ORTULA.range:Geographische Breite zu groß (-89 bis 89 Grad)",
     "The latitude (or UTM northing) is above its range (-89 to 89 degrees)."},
    {kBmnWest,
     "511>ORTULA.range:BMN-Rechtswert zu klein (L\xE4"
     "nge 9 bis 18 Grad)",
     "511>ORTULA.range:BMN-Rechtswert zu klein (Länge 9 bis 18 Grad)",
     "The easting or longitude is west of the BMN area (longitude 9 to 18 degrees)."},
    {kBmnEast,
     "512>ORTULA.range:BMN-Rechtswert zu gro\xDF (L\xE4"
     "nge 9 bis 18 Grad)",
     "512>ORTULA.range:BMN-Rechtswert zu groß (Länge 9 bis 18 Grad)",
     "The easting or longitude is east of the BMN area (longitude 9 to 18 degrees)."},
    {kBmnSouth, "513>ORTULA.range:BMN-Hochwert zu klein (Breite 46 bis 50 Grad)",
     "513>ORTULA.range:BMN-Hochwert zu klein (Breite 46 bis 50 Grad)",
     "The northing or latitude is south of the BMN area (latitude 46 to 50 degrees)."},
    {kBmnNorth, "514>ORTULA.range:BMN-Hochwert zu gro\xDF (Breite 46 bis 50 Grad)",
     "514>ORTULA.range:BMN-Hochwert zu groß (Breite 46 bis 50 Grad)",
     "The northing or latitude is north of the BMN area (latitude 46 to 50 degrees)."},
    {kLatitudeRange,
     "601>ORTULA.plausibel:Breite jenseits von \xB1"
     "90 Grad",
     "601>ORTULA.plausibel:Breite jenseits von ±90 Grad",
     "A latitude is beyond +-90 degrees (are longitude and latitude swapped?)."},
    {kLongitudeRange,
     "602>ORTULA.plausibel:L\xE4"
     "nge jenseits von \xB1"
     "360 Grad",
     "602>ORTULA.plausibel:Länge jenseits von ±360 Grad", "A longitude is beyond +-360 degrees."},
    {kDmsDigits, "603>ORTULA.plausibel:Gepackter Winkel falsch (mm oder ss >= 60)",
     "603>ORTULA.plausibel:Gepackter Winkel falsch (mm oder ss >= 60)",
     "A packed DMS angle has minutes or seconds of 60 or more."},
    {kStripDigits,
     "604>ORTULA.plausibel:Streifenkennziffer des Rechtswerts ung\xFC"
     "ltig",
     "604>ORTULA.plausibel:Streifenkennziffer des Rechtswerts ungültig",
     "The millions of an easting name a strip its grid does not have."},
    {kFarFromMeridian, "605>ORTULA.plausibel:Rechtswert mehr als 400 km vom Mittelmeridian",
     "605>ORTULA.plausibel:Rechtswert mehr als 400 km vom Mittelmeridian",
     "A Gauss-Krueger easting lies more than 400 km from the central meridian of its strip."},
    {kNoSuchStrip, "606>ORTULA.plausibel:Meridianstreifen im Gitter nicht vorhanden",
     "606>ORTULA.plausibel:Meridianstreifen im Gitter nicht vorhanden",
     "The requested strip does not exist in the grid."},
    {kLeavesStrip,
     "607>ORTULA.plausibel:Ergebnis verl\xE4"
     "sst den gew\xE4"
     "hlten Meridianstreifen",
     "607>ORTULA.plausibel:Ergebnis verlässt den gewählten Meridianstreifen",
     "The result lies so far from the requested strip that its easting would read as another "
     "strip."},
    {kOutsideAreaLongitude,
     "608>ORTULA.plausibel:L\xE4"
     "nge au\xDF"
     "erhalb des Gebiets des Bezugssystems",
     "608>ORTULA.plausibel:Länge außerhalb des Gebiets des Bezugssystems",
     "The longitude lies outside the area of use of a datum of the conversion."},
    {kOutsideAreaLatitude,
     "609>ORTULA.plausibel:Breite au\xDF"
     "erhalb des Gebiets des Bezugssystems",
     "609>ORTULA.plausibel:Breite außerhalb des Gebiets des Bezugssystems",
     "The latitude lies outside the area of use of a datum of the conversion."},
    {kUnknownCrs, "701>ORTULA:Koordinatensystem unbekannt",
     "701>ORTULA:Koordinatensystem unbekannt",
     "No coordinate system, number or EPSG code of the catalogue has this name."},
    {kUnknownDatum, "702>ORTULA:Bezugssystem unbekannt", "702>ORTULA:Bezugssystem unbekannt",
     "No datum (reference system) has this name or number."},
    {kUnknownStrip, "703>ORTULA:Meridianstreifen unbekannt",
     "703>ORTULA:Meridianstreifen unbekannt",
     "No strip has this name (a number, or M28, M31, M34)."},
    {kUnknownError, "999>ORTULA:Unbekannter Fehler", "999>ORTULA:Unbekannter Fehler",
     "Unknown error number."},
};
// Counts every row, the fallback included.
constexpr std::size_t kRows = sizeof kCatalogue / sizeof kCatalogue[0];
// The fallback has to stay the last row: both this reference and the bound of the scan in rowOf
// depend on it, so a new row belongs above it.
constexpr const CatalogueRow& kUnknown = kCatalogue[kRows - 1];

// Returns the first row whose number matches, or nullptr. It also returns nullptr for
// kUnknownError itself, because the scan ends before the last row; the callers then pick the same
// fallback row anyway, so the result is unchanged.
const CatalogueRow* rowOf(int number) {
    // i + 1 < kRows leaves out the fallback row. Written this way, the bound cannot underflow even
    // for a table with a single row.
    for (std::size_t i = 0; i + 1 < kRows; ++i) {
        if (kCatalogue[i].number == number) return &kCatalogue[i];
    }
    // No row matched: the callers decide what to return.
    return nullptr;
}

}  // namespace

// The Windows-1252 text that fehler hands to callers. A number with a row and a text gets its own
// text. A number with a row but no text, such as kNoUserTarget, and any number without a row, such
// as -1, both get the kUnknownError text instead.
const char* errorText(int number) {
    const CatalogueRow* row = rowOf(number);
    // The null test is needed because kRefSpecial and kNoUserTarget have rows but no text;
    // returning their null pointer would give fehler's caller nullptr instead of a message.
    return row != nullptr && row->text != nullptr ? row->text : kUnknown.text;
}

// Makes the same choice as errorText but reads textUtf8. Because the two columns are null in the
// same rows, both functions fall back for exactly the same numbers.
const char* errorTextUtf8(int number) {
    const CatalogueRow* row = rowOf(number);
    // The fallback here is the UTF-8 column of the last row, so the encoding of the result always
    // matches the one asked for.
    return row != nullptr && row->textUtf8 != nullptr ? row->textUtf8 : kUnknown.textUtf8;
}

// Lists the catalogue by position. Index 0 gives kOk and index kRows - 1 gives kUnknownError. Any
// larger index gives -1, so a caller can loop until it sees -1. The listed numbers include
// kRefSpecial and kNoUserTarget, whose texts read as the fallback.
int errorNumberAt(std::size_t index) { return index < kRows ? kCatalogue[index].number : -1; }

// Unlike the text lookups, this falls back only when no row matches. A row without a text
// therefore still returns its own description, and only a number with no row, or kUnknownError
// itself, gets the last row's description.
const char* errorDescription(int number) {
    const CatalogueRow* row = rowOf(number);
    // description is never null in any row, so no second test is needed here.
    return row != nullptr ? row->description : kUnknown.description;
}

}  // namespace ortula
