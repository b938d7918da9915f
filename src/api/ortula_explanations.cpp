// Why a point failed, in one sentence: the value, what was expected and
// the likely mistake.  The plausibility failures get sentences of their
// own; every other failure its description, with a hint when the point
// converts with its two coordinates swapped.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "api/ortula_context.h"
#include "geodesy/angle_formats.h"
#include "geodesy/bmn.h"
#include "geodesy/distance_measurement.h"
#include "geodesy/plausibility.h"
#include "geodesy/strip_change.h"
#include "geodesy/transformation.h"
#include "refdata/error_catalogue.h"
#include "ortula.h"

namespace {

using namespace ortula;

// The shortest text that reads back as the same double, in plain
// decimals below 1e15: a value as the caller wrote it.
std::string number(double value) {
    // Tries more and more digits until strtod reads the text back exactly. For example, 0.1 prints
    // as "0" with 0 digits, which fails, then as "0.1" with 1 digit, which is accepted. Values of
    // 1e15 or more, and infinities, use %g starting from 1 digit. If nothing ever matches, as with
    // NaN, the 17-digit text is kept.
    char text[48];
    const bool plain = std::fabs(value) < 1e15;
    for (int digits = plain ? 0 : 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, plain ? "%.*f" : "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

// A value the library computed, to `decimals` places without trailing zeros.
std::string rounded(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out;
}

// Whole units, rounded by %.0f; used for strip numbers and kilometres.
std::string whole(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Builds a sentence by appending pieces. Only ORTULA_LANGUAGE_DE selects German; any other
// language value gives English. Each call returns the sentence so calls can be chained.
class Sentence {
  public:
    explicit Sentence(int language) : german_(language == ORTULA_LANGUAGE_DE) {}
    bool german() const { return german_; }
    Sentence& say(const char* english, const char* german) {
        text_ += german_ ? german : english;
        return *this;
    }
    Sentence& put(const std::string& text) {
        text_ += text;
        return *this;
    }
    // Mutable so that describe can remove a trailing full stop.
    std::string& text() { return text_; }

  private:
    bool german_;
    std::string text_;
};

// "0 to 119", "1 to 3 (M28, M31, M34)".
void stripRange(Sentence& s, std::uint16_t system) {
    // Takes the bounds from the system's table row; BMN also lists its three meridian names.
    const CoordinateSystem& grid = coordinateSystem(system);
    s.put(std::to_string(grid.firstStrip)).say(" to ", " bis ").put(std::to_string(grid.lastStrip));
    if (system == kBmn) s.put(" (M28, M31, M34)");
}

// Where the failing point lies, as a request's tests see it.
struct Point {
    bool geographic;       // x, y are longitude and latitude
    std::uint16_t system;  // the input system
    double x, y;           // as received
    double longitude = 0;  // on the input datum, for the area tests
    double latitude = 0;
    double resultEasting = 0;  // for 607
};

// Retests the point against each area the plan checks and describes the first area that gives the
// same error. If none does, nothing is written. Geographic input quotes the value exactly as
// received. Projected input quotes the easting and northing, then the derived degree value rounded
// to 4 places.
void describeArea(Sentence& s, const Point& p, const PlausibilityPlan& plan, int error) {
    for (int i = 0; i < plan.areaCount; ++i) {
        const ReferenceSystem& datum = referenceSystem(plan.areaReference[i]);
        if (testArea(datum.area, p.longitude, p.latitude) != error) continue;
        const bool latitude = error == kOutsideAreaLatitude;
        const double value = latitude ? p.latitude : p.longitude;
        const double low = latitude ? datum.area.south : datum.area.west;
        const double high = latitude ? datum.area.north : datum.area.east;
        const char* what = latitude ? (s.german() ? "Breite " : "latitude ")
                                    : (s.german() ? "Länge " : "longitude ");
        if (p.geographic) {
            s.put(what).put(number(value)).say(" is outside", " liegt außerhalb");
        } else {
            s.say("easting ", "Rechtswert ").put(number(p.x)).say(", northing ", ", Hochwert ");
            s.put(number(p.y)).say(" lies at ", " liegt bei ").put(what).put(rounded(value, 4));
            s.say(", outside", ", außerhalb");
        }
        s.say(" the area of use of ", " des Gebiets von ").put(datum.title).put(" (").put(what);
        s.put(number(low)).say(" to ", " bis ").put(number(high));
        s.say(", with ", ", mit ").put(number(kAreaMargin));
        s.say(" degree of margin)", " Grad Rand)");
        return;
    }
}

// The sentence for `error` at point `p` of a request planned as `plan`.
void describe(Sentence& s, int error, const Point& p, const PlausibilityPlan& plan,
              std::uint16_t systemOut, std::uint16_t strip) {
    switch (error) {
        case kLatitudeRange:
            s.say("latitude ", "Breite ").put(number(p.y));
            s.say(" is beyond +-90 degrees", " liegt jenseits von ±90 Grad");
            return;
        case kLongitudeRange:
            s.say("longitude ", "Länge ").put(number(p.x));
            s.say(" is beyond +-360 degrees (expected degrees east)",
                  " liegt jenseits von ±360 Grad (erwartet Grad Ost)");
            return;
        case kDmsDigits:
            s.say("packed DMS value ", "gepackter GMS-Wert ");
            // Names whichever coordinate has the bad digits: x if badPackedDigits says so,
            // otherwise y.
            s.put(number(badPackedDigits(p.x) ? p.x : p.y));
            s.say(" has minutes or seconds of 60 or more (expected dddmmss.s)",
                  " hat Minuten oder Sekunden ab 60 (erwartet gggmmss.s)");
            return;
        case kStripDigits: {
            const double digits = stripOfEasting(p.x);
            s.say("easting ", "Rechtswert ").put(number(p.x));
            s.say(": its millions name strip ", ": seine Millionen nennen Streifen ");
            // Goes through number rather than whole when the derived strip is not finite.
            s.put(std::isfinite(digits) ? whole(digits) : number(digits));
            s.say(", but ", ", aber ").put(coordinateSystem(p.system).name);
            s.say(" has strips ", " hat die Streifen ");
            stripRange(s, p.system);
            // A UTM easting whose millions give strip 0 most likely lacks its zone prefix.
            if (p.system == kUtm && digits == 0)
                s.say(" (a UTM easting without its zone?)", " (ein UTM-Rechtswert ohne Zone?)");
            return;
        }
        case kFarFromMeridian: {
            const double digits = stripOfEasting(p.x);
            s.say("easting ", "Rechtswert ").put(number(p.x));
            s.say(" lies more than 400 km from the central meridian of strip ",
                  " liegt mehr als 400 km vom Mittelmeridian des Streifens ");
            s.put(whole(digits)).say(" (expected ", " entfernt (erwartet ");
            // The expected easting is the strip's millions plus 500000. For example, strip 3 gives
            // 3500000 ± 400000.
            s.put(whole(digits * 1e6 + 500000))
                .say(" +- 400000; a point number or a northing?)",
                     " ± 400000; eine Punktnummer oder ein Hochwert?)");
            return;
        }
        case kNoSuchStrip:
            s.say("strip ", "Streifen ").put(std::to_string(strip));
            s.say(" does not exist in ", " gibt es nicht in ")
                .put(coordinateSystem(systemOut).name);
            s.say(" (strips ", " (Streifen ");
            stripRange(s, systemOut);
            s.put(")");
            return;
        case kLeavesStrip: {
            // The distance from the strip's central meridian. For example, strip 4 with a result
            // easting of 4620000 gives 4620000 - 4000000 - 500000 = 120000, printed as "120 km".
            const double offset = (p.resultEasting - strip * 1e6) - 500000.0;
            s.say("the result's easting ", "der Rechtswert des Ergebnisses ");
            s.put(rounded(p.resultEasting, 3)).say(" lies ", " liegt ").put(whole(offset / 1000));
            s.say(" km from the central meridian of strip ",
                  " km vom Mittelmeridian des Streifens ");
            s.put(std::to_string(strip));
            s.say(" and would read back as strip ", " und würde als Streifen ");
            s.put(whole(stripOfEasting(p.resultEasting)));
            s.say(" (expected within 500 km; choose a nearer strip or the nearest, 0)",
                  " gelesen (erwartet innerhalb 500 km; einen näheren Streifen oder den nächsten, "
                  "0, wählen)");
            return;
        }
        case kOutsideAreaLongitude:
        case kOutsideAreaLatitude:
            describeArea(s, p, plan, error);
            return;
        // German uses the UTF-8 error text and English the error description. The English full
        // stop is dropped so that a swap hint can follow after a semicolon.
        default:
            s.put(s.german() ? errorTextUtf8(error) : errorDescription(error));
            if (!s.german() && !s.text().empty() && s.text().back() == '.') s.text().pop_back();
            return;
    }
}

void swapHint(Sentence& s, bool geographic) {
    if (geographic)
        s.say("; are longitude and latitude swapped?", "; sind Länge und Breite vertauscht?");
    else
        s.say("; are easting and northing swapped?", "; sind Rechts- und Hochwert vertauscht?");
}

// snprintf's contract for `text`.
size_t deliver(const std::string& text, char* buffer, size_t size) {
    if (buffer != nullptr && size > 0) {
        const size_t n = text.size() < size - 1 ? text.size() : size - 1;
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return text.size();
}

}  // namespace

extern "C" {

// Runs the conversion first, so a point that succeeds yields an empty text and a return of 0. The
// explanation is built only for a failure.
size_t ortula_trans_explain(const ortula_ctx* ctx, const ortula_trans_spec* request, double x,
                            double y, int language, char* buffer, size_t size) {
    const Settings& settings = settingsOf(ctx);
    const TransRequest r = requestOf(*request);
    TransResult result;
    const int error = transform(settings, r, x, y, result);
    if (error == kOk) return deliver({}, buffer, size);

    const TransPlan plan = plannedTransformation(settings, r);
    Point p{r.coordSystemIn == kGeographic, r.coordSystemIn, x, y};
    // Area failures are explained in degrees on the input datum. Packed geographic input is
    // unpacked, BMN input first goes through bmntogk, and projected input is projected back with
    // the plan's forward projection for a pure strip change, otherwise with its inverse.
    if (error == kOutsideAreaLongitude || error == kOutsideAreaLatitude) {
        double e = x, n = y;
        if (p.geographic) {
            if (plan.packedIn) e = gradtodezi(x), n = gradtodezi(y);
        } else if (!plan.bmnIn || bmntogk(e, n, e, n) == kOk) {
            projectToGeographic(plan.stripChangeOnly ? plan.forward : plan.inverse, e, n, e, n);
        }
        p.longitude = e;
        p.latitude = n;
    }
    // Repeats the conversion with plausibility checks off to learn the easting the result would
    // have had. If that also fails, resultEasting stays 0.
    if (error == kLeavesStrip) {
        Settings unchecked = settings;
        unchecked.plausibility = 0;
        if (transform(unchecked, r, x, y, result) == kOk) p.resultEasting = result.x;
    }
    Sentence s(language);
    describe(s, error, p, plan.plausibility, r.coordSystemOut, r.strip);
    // The swap hint is added only when the same request succeeds with x and y exchanged.
    if (transform(settings, r, y, x, result) == kOk) swapHint(s, p.geographic);
    return deliver(s.text(), buffer, size);
}

// Follows the same steps as ortula_trans_explain, but for a strip change: area failures are
// projected with the strip-change plan's own projection, and the hint always names easting and
// northing.
size_t ortula_meritrans_explain(const ortula_ctx* ctx, uint16_t system, uint16_t ref,
                                uint16_t strip, double x, double y, int language, char* buffer,
                                size_t size) {
    const Settings& settings = settingsOf(ctx);
    double e, n;
    const int error = changeStrip(settings, system, ref, strip, x, y, e, n);
    if (error == kOk) return deliver({}, buffer, size);

    const StripChangePlan plan = plannedStripChange(settings, system, ref, strip);
    Point p{false, system, x, y};
    if (error == kOutsideAreaLongitude || error == kOutsideAreaLatitude) {
        e = x, n = y;
        if (!plan.bmn || bmntogk(e, n, e, n) == kOk)
            projectToGeographic(plan.projection, e, n, p.longitude, p.latitude);
    }
    if (error == kLeavesStrip) {
        Settings unchecked = settings;
        unchecked.plausibility = 0;
        if (changeStrip(unchecked, system, ref, strip, x, y, e, n) == kOk) p.resultEasting = e;
    }
    Sentence s(language);
    describe(s, error, p, plan.plausibility, system, strip);
    if (changeStrip(settings, system, ref, strip, y, x, e, n) == kOk) swapHint(s, false);
    return deliver(s.text(), buffer, size);
}

// There is no swap hint here. Any nonzero angle_format counts as packed for the coordinate test.
// If the first point's test gives the failing error, that point is named; otherwise the second
// point is.
size_t ortula_distance_explain(const ortula_ctx* ctx, uint16_t ref, uint16_t angle_format,
                               double lon1, double lat1, double lon2, double lat2, int language,
                               char* buffer, size_t size) {
    const Settings& settings = settingsOf(ctx);
    double d;
    const int error = measureDistance(settings, ref, angle_format, lon1, lat1, lon2, lat2, d);
    if (error == kOk) return deliver({}, buffer, size);
    // The first point that fails its coordinate tests is the one to name.
    const bool packed = angle_format != 0;
    const bool firstFails = testCoordinates(lon1, lat1, packed) == error;
    Point p{true, kGeographic, firstFails ? lon1 : lon2, firstFails ? lat1 : lat2};
    Sentence s(language);
    describe(s, error, p, PlausibilityPlan{}, kGeographic, 0);
    return deliver(s.text(), buffer, size);
}

}  // extern "C"
