/*
 * A fixed table pairs each error number with its German text, kept as Windows-1252 string
 * literals. errorText searches the table row by row and answers any number without a row of its
 * own with the table's last row. The returned pointers point into string literals, so they stay
 * valid for as long as the library is loaded.
 */
#include "interface/error_catalogue.h"

namespace ortula {
namespace {

// One catalogue entry: an error number and the full text that errorText returns for it.
struct CatalogueRow {
    std::uint16_t number;
    const char* text;  // Windows-1252: \xFC is u-umlaut, \xDF sharp s, \xE4 a-umlaut
};

// Each text is its number, ">ORTULA", the routine that detects the failure
// (lower case: internal routine, upper case: exported function) and the
// description.  The last row answers every number without a row of its own.
constexpr CatalogueRow kCatalogue[] = {
    {0, "000>ORTULA:Kein Fehler"},
    {1, "001>ORTULA.bmntogk:BMN-Rechtswert < 0"},
    {2, "002>ORTULA.bmntogk:BMN-Rechtswert > 900000"},
    {31,
     "031>ORTULA.geodatum:Koordinaten ung\xFC"
     "ltig (zu gro\xDF"
     ", zu klein)"},
    {41,
     "041>ORTULA.gktobmn:Meridianstreifen ung\xFC"
     "ltig"},
    {51,
     "051>ORTULA.konstbezsys:Nummer des Bezugssystems ung\xFC"
     "ltig"},
    {52, "052>ORTULA.konstbezsys:Keine Parameter aus TRANSPAR vorhanden"},
    {61, "061>ORTULA.konstellipsoid:Keine Parameter aus TRANSPAR vorhanden"},
    {62,
     "062>ORTULA.konstellipsoid:Nummer des Ellipsoiden ung\xFC"
     "ltig"},
    {71,
     "071>ORTULA.konstkoordsys:Nummer des Koordinatensystems ung\xFC"
     "ltig"},
    {82,
     "082>ORTULA.MERITRANS:Nummer des Koordinatensystems ung\xFC"
     "ltig"},
    {92,
     "092>ORTULA.TRANS:Nummer eines Koordinatensystems ung\xFC"
     "ltig"},
    {102, "102>ORTULA.TRANSPAR:Halbachse < 6330000 oder > 6400000"},
    {103, "103>ORTULA.TRANSPAR:Verschiebung < -10000 oder > 10000"},
    {104, "104>ORTULA.TRANSPAR:Drehwinkel < -20 oder > 20"},
    {105,
     "105>ORTULA.TRANSPAR:Ma\xDF"
     "stab < 0.9 oder > 1.1"},
    {501,
     "501>ORTULA.range:GK-Rechtswert zu klein (L\xE4"
     "nge 0 bis 20 Grad)"},
    {502,
     "502>ORTULA.range:GK-Rechtswert zu gro\xDF (L\xE4"
     "nge 0 bis 20 Grad)"},
    {503, "503>ORTULA.range:GK-Hochwert zu klein (Breite 35 bis 65 Grad)"},
    {504, "504>ORTULA.range:GK-Hochwert zu gro\xDF (Breite 35 bis 65 Grad)"},
    {505,
     "505>ORTULA.range:Geographische L\xE4"
     "nge falsch (mm oder ss >= 60)"},
    {506, "506>ORTULA.range:Geographische Breite falsch (mm oder ss >= 60)"},
    {507,
     "507>ORTULA.range:Geographische L\xE4"
     "nge zu klein (-180 bis 180 Grad)"},
    {508,
     "508>ORTULA.range:Geographische L\xE4"
     "nge zu gro\xDF (-180 bis 180 Grad)"},
    {509, "509>ORTULA.range:Geographische Breite zu klein (-89 bis 89 Grad)"},
    {510, "510>ORTULA.range:Geographische Breite zu gro\xDF (-89 bis 89 Grad)"},
    {511,
     "511>ORTULA.range:BMN-Rechtswert zu klein (L\xE4"
     "nge 9 bis 18 Grad)"},
    {512,
     "512>ORTULA.range:BMN-Rechtswert zu gro\xDF (L\xE4"
     "nge 9 bis 18 Grad)"},
    {513, "513>ORTULA.range:BMN-Hochwert zu klein (Breite 46 bis 50 Grad)"},
    {514, "514>ORTULA.range:BMN-Hochwert zu gro\xDF (Breite 46 bis 50 Grad)"},
    {999, "999>ORTULA:Unbekannter Fehler"},
};
// The row count is taken from the array itself, so rows can be added without touching errorText,
// provided the catch-all row stays last.
constexpr std::size_t kRows = sizeof kCatalogue / sizeof kCatalogue[0];

}  // namespace

// Linear search in table order, so if a number appeared twice the earlier row would win.
const char* errorText(std::uint16_t number) {
    // The bound i + 1 < kRows leaves out the last row. A number such as 3, which has no row,
    // therefore falls through to the catch-all; 999 reaches the same text that way.
    for (std::size_t i = 0; i + 1 < kRows; ++i) {
        if (kCatalogue[i].number == number) return kCatalogue[i].text;
    }
    // The catch-all row, returned for every number that matched no earlier row.
    return kCatalogue[kRows - 1].text;
}

}  // namespace ortula
