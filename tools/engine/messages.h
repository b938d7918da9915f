// Every text the converter says, in one table: an identifier with its
// English and German wording.  Wordings take positional arguments {1} to
// {9}, so that each language orders them as it needs.  A message is added
// with one line of the table, in both languages at once, and nowhere else:
// the identifiers (Msg) and the wordings are both made from it.
#ifndef ORTULA_TOOLS_ENGINE_MESSAGES_H
#define ORTULA_TOOLS_ENGINE_MESSAGES_H

#include <initializer_list>
#include <string>
#include <string_view>

namespace ortula::cli {

// tr takes the German column for de and the English column for any other value.
enum class Language { en, de };

// clang-format off
// X(identifier, English, German)
#define ORTULA_CLI_MESSAGES(X) \
    /* Lines that cannot be read as a point. */ \
    X(fieldEmpty, "field {1} is empty", "Feld {1} ist leer") \
    X(fieldNotANumber, "field {1} {2} is not a number", "Feld {1} {2} ist keine Zahl") \
    X(hintDecimalComma, " (a decimal comma? use --decimal-comma)", \
      " (ein Dezimalkomma? --decimal-comma angeben)") \
    X(hintIdColumn, " (a point ID in the first column needs --id-column)", \
      " (eine Punktnummer in der ersten Spalte braucht --id-column)") \
    X(fieldAmbiguous, \
      "field {1} {2} is ambiguous: a decimal comma with thousands separators (write it without " \
      "thousands separators)", \
      "Feld {1} {2} ist mehrdeutig: Dezimalkomma mit Tausendertrennzeichen (ohne " \
      "Tausendertrennzeichen schreiben)") \
    X(fieldThousands, \
      "field {1} {2} has thousands separators: write the number without them ({3})", \
      "Feld {1} {2} hat Tausendertrennzeichen: die Zahl ohne sie schreiben ({3})") \
    X(splitDecimals, \
      "ambiguous line: fields {1} to {2} are {3} whole numbers, and with decimal commas they make " \
      "the point {4}, which converts as well; quote numbers with a decimal comma (\"{5}\"), " \
      "separate the fields by semicolons (as --delimiter ';' writes them), or by blanks with " \
      "--decimal-comma", \
      "mehrdeutige Zeile: die Felder {1} bis {2} sind {3} ganze Zahlen, und mit Dezimalkommas " \
      "ergeben sie den Punkt {4}, der sich ebenso umrechnen lässt; Zahlen mit Dezimalkomma in " \
      "Anführungszeichen setzen (\"{5}\"), die Felder durch Semikolons trennen (wie " \
      "--delimiter ';' sie schreibt) oder durch Leerzeichen mit --decimal-comma") \
    X(fieldNotFinite, "field {1} {2} is not a finite number", \
      "Feld {1} {2} ist keine endliche Zahl") \
    X(fieldOutOfRange, "field {1} {2} is beyond the range of a double", \
      "Feld {1} {2} liegt außerhalb des Bereichs einer double-Zahl") \
    X(tooFewFields, "too few fields: expected {1}, found {2}", \
      "zu wenige Felder: erwartet {1}, gefunden {2}") \
    X(tooFewFieldsAtLeast, "too few fields: expected at least {1}, found {2}", \
      "zu wenige Felder: erwartet mindestens {1}, gefunden {2}") \
    X(pointIdAnd, "a point ID and {1}", "eine Punktnummer und {1}") \
    X(oneNumber, "{1} number", "{1} Zahl") \
    X(numbers, "{1} numbers", "{1} Zahlen") \
    X(carriageReturn, "carriage return inside the line (line ends must be LF or CR LF)", \
      "Wagenrücklauf in der Zeile (Zeilenenden müssen LF oder CR LF sein)") \
    X(openQuote, "field {1}: the quote is not closed on this line", \
      "Feld {1}: das Anführungszeichen wird in dieser Zeile nicht geschlossen") \
    X(textAfterQuote, "field {1}: text after the closing quote", \
      "Feld {1}: Text nach dem schließenden Anführungszeichen") \
    X(overlongLine, "line longer than {1} bytes: cut there and skipped", \
      "Zeile länger als {1} Bytes: dort abgeschnitten und übersprungen") \
    /* Points the library refused. */ \
    X(noFiniteResult, \
      "no finite result: the point lies beyond the reach of the formulas (the range tests, on " \
      "unless --no-range-check, refuse such points)", \
      "kein endliches Ergebnis: der Punkt liegt außerhalb der Reichweite der Formeln (die " \
      "Bereichsprüfung, an ohne --no-range-check, weist solche Punkte ab)") \
    X(seeAxisIn, " (see --axis-in)", " (siehe --axis-in)") \
    X(seeAxisInIdColumn, " (see --axis-in, --id-column, --columns)", \
      " (siehe --axis-in, --id-column, --columns)") \
    X(seeRange, " (see --axis-in, --from; --no-range-check converts it anyway)", \
      " (siehe --axis-in, --from; --no-range-check rechnet ihn trotzdem um)") \
    X(seeDmsIn, " (see --dms-in)", " (siehe --dms-in)") \
    X(seeRefDefault, " (see --ref-in/--ref-out: a datum is the system's default)", \
      " (siehe --ref-in/--ref-out: ein Datum ist die Vorgabe des Systems)") \
    X(seeArea, " (see --from, --ref-in/--ref-out; --no-sanity-checks converts it anyway)", \
      " (siehe --from, --ref-in/--ref-out; --no-sanity-checks rechnet ihn trotzdem um)") \
    X(seeStrip, " (see --strip)", " (siehe --strip)") \
    X(utmZoneMissing, " (the zone: {1} EPSG:326zz, 327zz or 258zz)", \
      " (die Zone: {1} EPSG:326zz, 327zz oder 258zz)") \
    /* The start of an input. */ \
    X(noSuchColumn, "{1}: --columns: no column '{2}' in the header row (columns: {3})", \
      "{1}: --columns: keine Spalte '{2}' in der Kopfzeile (Spalten: {3})") \
    X(hintPointNumber, \
      "hint: {1}:{2}: the first column {3} looks like a point number but is read as a " \
      "coordinate; use --id-column, or choose the coordinate columns with --columns", \
      "Hinweis: {1}:{2}: die erste Spalte {3} sieht wie eine Punktnummer aus, wird aber als " \
      "Koordinate gelesen; --id-column angeben oder die Koordinatenspalten mit --columns wählen") \
    X(headerContradictsAxis, \
      "{1}: the header row names {2} before {3}, but --axis-in {4} reads the {5} first; drop " \
      "--axis-in or correct it", \
      "{1}: die Kopfzeile nennt {2} vor {3}, aber --axis-in {4} liest zuerst den {5}; " \
      "--axis-in weglassen oder berichtigen") \
    X(headerContradictsColumns, \
      "{1}: --columns reads the column the header row names {2} as the {3}; give --columns in " \
      "the order easting,northing (longitude,latitude), or correct --axis-in", \
      "{1}: --columns liest die Spalte, die die Kopfzeile {2} nennt, als {3}; --columns in der " \
      "Folge Rechtswert,Hochwert (Länge,Breite) angeben, oder --axis-in berichtigen") \
    X(headerXY, \
      "{1}:{2}: the header row names the columns {3} and {4}, and the first point {5}: say " \
      "which is which with --axis-in en ({3} is the easting, as GIS programs write) or " \
      "--axis-in ne ({3} is the northing, as German surveyors write)", \
      "{1}:{2}: die Kopfzeile nennt die Spalten {3} und {4}, und der erste Punkt {5}: mit " \
      "--axis-in en ({3} ist der Rechtswert, wie GIS-Programme schreiben) oder --axis-in ne " \
      "({3} ist der Hochwert, wie Vermesser schreiben) angeben, welche welche ist") \
    X(xyEitherWay, "converts read either way", "lässt sich in beiden Lesarten umrechnen") \
    X(xyNoPoint, "is missing", "fehlt") \
    X(xyNeitherWay, "converts read neither way", "lässt sich in keiner Lesart umrechnen") \
    X(firstValueName, "easting (longitude)", "Rechtswert (die Länge)") \
    X(secondValueName, "northing (latitude)", "Hochwert (die Breite)") \
    /* Header names of the result columns. */ \
    X(nameDistance, "distance_m", "Strecke_m") \
    X(nameAzimuth1, "azimuth1", "Azimut1") \
    X(nameAzimuth2, "azimuth2", "Azimut2") \
    X(nameLongitude, "longitude", "Länge") \
    X(nameLatitude, "latitude", "Breite") \
    X(nameEasting, "easting", "Rechtswert") \
    X(nameNorthing, "northing", "Hochwert") \
    X(nameZone, "zone", "Zone") \
    /* Options. */ \
    X(badStrip, "--strip '{1}': a strip number, or M28, M31 or M34 for BMN", \
      "--strip '{1}': eine Streifennummer, oder M28, M31 oder M34 für BMN") \
    X(unknownEpsg, \
      "{1} '{2}': this EPSG code does not map onto a system of ortula; known: EPSG:{3} (see " \
      "`ortula list`)", \
      "{1} '{2}': dieser EPSG-Code entspricht keinem System von ortula; bekannt: EPSG:{3} " \
      "(siehe `ortula list`)") \
    X(unknownSystem, "{1} '{2}': unknown coordinate system (use {3}, EPSG:code or a number)", \
      "{1} '{2}': unbekanntes Koordinatensystem ({3}, EPSG:Code oder eine Nummer)") \
    X(contradictsEpsg, "{1} {2} contradicts EPSG:{3} ({4})", \
      "{1} {2} widerspricht EPSG:{3} ({4})") \
    X(stripContradictsEpsg, "--strip {1} contradicts EPSG:{2}", \
      "--strip {1} widerspricht EPSG:{2}") \
    X(stripOutOfRange, "--strip {1}: {2} has strips (zones) {3}", \
      "--strip {1}: {2} hat die Streifen (Zonen) {3}") \
    X(stripRange, "{1} to {2}", "{1} bis {2}") \
    X(stripRangeNone, "none", "keine") \
    X(columnsEmpty, "--columns: an empty column in '{1}'", \
      "--columns: eine leere Spalte in '{1}'") \
    X(columnsRange, "--columns: column numbers run from 1 to {1}", \
      "--columns: Spaltennummern laufen von 1 bis {1}") \
    X(columnsMixed, "--columns: give all columns by number or all by name", \
      "--columns: alle Spalten als Nummer oder alle als Name angeben") \
    X(columnsCount, "--columns: expected {1} columns, found {2}", \
      "--columns: erwartet {1} Spalten, gefunden {2}") \
    X(columnsTwice, "--columns: a column is named twice", \
      "--columns: eine Spalte ist doppelt genannt") \
    X(badDelimiter, "--delimiter: space, tab, comma, semicolon or a text without line end", \
      "--delimiter: space, tab, comma, semicolon oder ein Text ohne Zeilenende") \
    X(userDatumNeeded, "reference system 100 (user) needs --user-datum", \
      "Bezugssystem 100 (Benutzer) braucht --user-datum") \
    X(userDatumBad, "--user-datum: {1}", "--user-datum: {1}") \
    X(userDatumTooMany, "more than 11 values", "more than 11 values") \
    X(userDatumValue, "value {1} '{2}' is not a finite number", \
      "value {1} '{2}' is not a finite number") \
    X(userDatumCount, "expected 11 values (a1,b1,a2,b2,dx,dy,dz,rx,ry,rz,scale), found {1}", \
      "expected 11 values (a1,b1,a2,b2,dx,dy,dz,rx,ry,rz,scale), found {1}") \
    X(userDatumRefused, "--user-datum refused: {1}", "--user-datum zurückgewiesen: {1}") \
    X(rotationAssumed, \
      "--user-datum: rotations taken as coordinate-frame rotations; for position-vector " \
      "parameters (as EPSG lists most) add --rotation-convention position-vector", \
      "--user-datum: Drehwinkel als Koordinatenrahmen-Drehungen genommen; für " \
      "Positionsvektor-Parameter (wie die meisten bei EPSG) --rotation-convention " \
      "position-vector angeben") \
    X(datumDefaults, \
      "{1} on {2} to {3} on {4}: a datum step that only the systems' default datums ask for; " \
      "say {5}", \
      "{1} auf {2} nach {3} auf {4}: ein Datumsübergang, den nur die Standarddatums der " \
      "Systeme verlangen; {5} angeben") \
    X(datumDefaultsUtm, \
      "--ref-out etrs89 for today's UTM, or --ref-out ed50 to keep the classic default", \
      "--ref-out etrs89 für das heutige UTM, oder --ref-out ed50 für die klassische Vorgabe") \
    X(datumDefaultsKeep, \
      "{1} to keep them, or name others with --ref-in and --ref-out (--ref-out none: no datum " \
      "step)", \
      "{1}, um sie zu behalten, oder andere mit --ref-in und --ref-out (--ref-out none: kein " \
      "Datumsübergang)") \
    X(systemGeographic, "geographic", "geographisch") \
    X(refUnknown, "--ref {1}: {2}", "--ref {1}: {2}") \
    X(geodesicNotBuilt, \
      "--geodesic is not part of this build (it was built without GeographicLib); without it, " \
      "distanz gives the library's distance", \
      "--geodesic gehört nicht zu diesem Build (ohne GeographicLib gebaut); ohne die Option " \
      "gibt distanz die Entfernung der Bibliothek") \
    X(outOfMemory, "out of memory", "out of memory") \
    /* Files and the run. */ \
    X(cannotRead, "cannot read {1}: {2}", "kann nicht lesen: {1}: {2}") \
    X(utf16CutShort, \
      "{1}:{2}: the UTF-16 text ends in the middle of a character (an odd number of bytes, or " \
      "half a surrogate pair): the file is cut short; reading stopped before this line", \
      "{1}:{2}: der UTF-16-Text endet mitten in einem Zeichen (eine ungerade Zahl von Bytes " \
      "oder ein halbes Surrogat-Paar): die Datei ist abgeschnitten; gelesen bis vor diese Zeile") \
    X(utf16LoneSurrogate, \
      "{1}:{2}: not valid UTF-16: the surrogate {3} without its other half (the file is " \
      "damaged); reading stopped before this line", \
      "{1}:{2}: kein gültiges UTF-16: das Surrogat {3} ohne seine andere Hälfte (die Datei ist " \
      "beschädigt); gelesen bis vor diese Zeile") \
    X(encodingMix, \
      "{1} is {2}, but the output is {3} (as {4} is): not read; convert the files one at a time", \
      "{1} ist {2}, die Ausgabe aber {3} (wie {4}): nicht gelesen; die Dateien einzeln " \
      "umrechnen") \
    X(cannotOpen, "cannot open {1}: {2}", "kann nicht öffnen: {1}: {2}") \
    X(cannotCreate, "cannot create {1}: {2}", "kann nicht anlegen: {1}: {2}") \
    X(cannotWrite, "cannot write {1}: {2}", "kann nicht schreiben: {1}: {2}") \
    X(cannotWriteOutput, "cannot write the output: {1}", "kann die Ausgabe nicht schreiben: {1}") \
    X(outputNotWritten, "{1} was not written", "{1} wurde nicht geschrieben") \
    X(stoppedBySignal, "stopped by {1}", "abgebrochen durch {1}") \
    X(outputIsInput, "the output file {1} is also an input", \
      "die Ausgabedatei {1} ist auch eine Eingabe") \
    X(summary, "{1} point(s) refused, {2} malformed line(s), {3} point(s) converted", \
      "{1} Punkt(e) abgewiesen, {2} fehlerhafte Zeile(n), {3} Punkt(e) umgerechnet") \
    X(stageTimes, \
      "stage times, summed over {1} thread(s): read {2}, split and parse {3}, convert {4}, " \
      "format {5}, write {6}; wall {7}", \
      "stage times, summed over {1} thread(s): read {2}, split and parse {3}, convert {4}, " \
      "format {5}, write {6}; wall {7}") \
    /* `ortula list`. */ \
    X(listSystemsHead, "Coordinate systems (--from, --to, --system)\n", \
      "Koordinatensysteme (--from, --to, --system)\n") \
    X(listStrips, "; strips {1}", "; Streifen {1}") \
    X(listScale, ", scale {1}", ", Maßstab {1}") \
    X(listDefaultDatum, "; default datum {1} {2}\n", "; Standarddatum {1} {2}\n") \
    X(listSystemsNotes, \
      "  Geographic coordinates are longitude and latitude in degrees, or packed DMS\n" \
      "  (ddmmss.s, --dms-in, --dms-out).  Grid eastings carry the strip (zone) in their\n" \
      "  millions: strip*1000000 + 500000 + distance east of the central meridian; no\n" \
      "  false northing (UTM south of the equator is negative).  BMN eastings and\n" \
      "  northings are plain metres.  --grid-format standard writes a plain easting, the\n" \
      "  zone in a column and a 10000000 m false northing south of the equator (UTM).\n", \
      "  Geographische Koordinaten sind Länge und Breite in Grad, oder gepackt ggmmss.s\n" \
      "  (--dms-in, --dms-out).  Rechtswerte tragen den Streifen (die Zone) in den\n" \
      "  Millionen: Streifen*1000000 + 500000 + Abstand östlich des Mittelmeridians; kein\n" \
      "  Hochwert-Zuschlag (UTM südlich des Äquators negativ).  BMN-Rechts- und Hochwerte\n" \
      "  sind einfache Meter.  --grid-format standard schreibt einen einfachen Rechtswert,\n" \
      "  die Zone in einer Spalte und 10000000 m Zuschlag südlich des Äquators (UTM).\n") \
    X(listDatumsHead, \
      "\nDatums (--ref-in, --ref-out, --ref): ellipsoid axes a, b (m), the seven\n" \
      "parameters into ETRS89/WGS 84: shifts dX dY dZ (m), rotations rX rY rZ\n" \
      "(arc seconds), scale correction (ppm); the names --ref takes, the EPSG code of\n" \
      "the geographic system and the area of use (degrees)\n", \
      "\nBezugssysteme (--ref-in, --ref-out, --ref): Halbachsen a, b (m), die sieben\n" \
      "Parameter nach ETRS89/WGS 84: Verschiebungen dX dY dZ (m), Drehungen rX rY rZ\n" \
      "(Bogensekunden), Maßstabskorrektur (ppm); die Namen für --ref, der EPSG-Code\n" \
      "des geographischen Systems und das Anwendungsgebiet (Grad)\n") \
    X(listNames, "     names ", "     Namen ") \
    X(listWholeGlobe, ";  area: the whole globe\n", ";  Gebiet: die ganze Erde\n") \
    X(listArea, ";  area: longitude {1} to {2}, latitude {3} to {4}\n", \
      ";  Gebiet: Länge {1} bis {2}, Breite {3} bis {4}\n") \
    X(listDatumsNotes, \
      "  99 none: no datum step;  100 user: the datum of --user-datum;  0: the default of\n" \
      "  the system ({1})\n", \
      "  99 none: kein Datumsübergang;  100 user: das Datum von --user-datum;  0: das\n" \
      "  Standarddatum des Systems ({1})\n") \
    X(listRotationNotes, \
      "Rotation convention: coordinate frame (the rotations turn the coordinate axes).\n" \
      "Parameters published in the position-vector convention (as EPSG lists most\n" \
      "transformations, method 9606) have the opposite rotation signs: negate rX, rY, rZ,\n" \
      "or give --rotation-convention position-vector with --user-datum.\n", \
      "Drehsinn: Koordinatenrahmen (die Drehungen drehen die Koordinatenachsen).\n" \
      "Im Positionsvektor-Sinn veröffentlichte Parameter (so listet EPSG die meisten,\n" \
      "Methode 9606) haben umgekehrte Vorzeichen der Drehungen: rX, rY, rZ negieren, oder\n" \
      "--rotation-convention position-vector zu --user-datum angeben.\n") \
    X(listStripsHead, "\nStrips (zones) and central meridians (--strip)\n", \
      "\nStreifen (Zonen) und Mittelmeridiane (--strip)\n") \
    X(listFalseOrigin, "       false eastings {1} m, false northing {2} m\n", \
      "       Rechtswert-Zuschläge {1} m, Hochwert-Zuschlag {2} m\n") \
    X(listEpsgHead, \
      "\nEPSG codes (--from, --to, --system EPSG:code); axes: the order EPSG gives\n" \
      "(en: easting or longitude first, ne: northing or latitude first, see --axis-in)\n", \
      "\nEPSG-Codes (--from, --to, --system EPSG:Code); Achsen: die Folge bei EPSG\n" \
      "(en: Rechtswert oder Länge zuerst, ne: Hochwert oder Breite zuerst, siehe " \
      "--axis-in)\n") \
    X(listEveryZone, "  ...          (every zone 1 to 60)\n", \
      "  ...          (jede Zone 1 bis 60)\n") \
    X(listEpsgNotes, \
      "  The library's DHDN parameters (datum 1) are not EPSG's default DHDN to WGS 84\n" \
      "  transformation; results differ from PROJ's by up to a few metres.\n", \
      "  Die DHDN-Parameter der Bibliothek (Datum 1) sind nicht EPSGs Standard-\n" \
      "  transformation DHDN nach WGS 84; Ergebnisse weichen von PROJ um einige Meter ab.\n") \
    X(listErrorsHead, "\nError numbers\n", "\nFehlernummern\n")
// clang-format on

enum class Msg {
// Each row of the table becomes one enumerator, so an identifier's numeric value is its position
// in the table. That value is also the index into the wordings array in messages.cpp, which is
// expanded from the same macro. Adding, removing or moving a row therefore keeps identifiers and
// wordings in step without further edits. There is no count enumerator at the end: the array's
// size is the number of rows.
#define ORTULA_MESSAGE_ID(id, en, de) id,
    // Several wordings start with a blank, for example " (see --strip)", " (a decimal comma? use
    // --decimal-comma)" and " (the zone: ...)". Their leading blank suggests they are written
    // directly after another message's text. Slots may appear more than once or out of order in a
    // language, as in headerXY, where {3} comes twice. This works because tr looks each slot up by
    // its number, not by its position.
    ORTULA_CLI_MESSAGES(ORTULA_MESSAGE_ID)
#undef ORTULA_MESSAGE_ID
};

// The wording of `id` in `language` with {1}, {2}, ... replaced by the
// arguments (a braced number without an argument is dropped).
std::string tr(Language language, Msg id, std::initializer_list<std::string_view> args = {});

// The library's error number as a message where no point is at hand (a
// refused --user-datum): "102 A semi-axis ... [102>ORTULA.TRANSPAR:...]",
// in German the library's own text alone.
std::string libraryFailure(Language language, int number);

}  // namespace ortula::cli

#endif
