// ortula_accuracy: how far the library's legacy arithmetic lies from exact
// references, on dense grids of points in and around Germany and Austria.
//
//   projection  trans geographic <-> Gauss-Krueger / UTM (5th-order series in
//               the longitude difference, closed-form footpoint latitude)
//               against GeographicLib's TransverseMercatorExact on the same
//               ellipsoid, scale and central meridian;
//   datum       trans between reference systems (fixed seven-parameter
//               similarity transformations) against PROJ's EPSG operation
//               for the same pair, grids included where Debian ships them;
//   distance    distanz (great-circle angle times a direction-weighted
//               radius) against the geodesic of GeographicLib;
//   round trips forward then inverse, and datum there and back.
//
// Everything goes through the public exports of include/ortula32.h, as a
// caller sees them.  Differences are horizontal distances on the ground in
// metres (geodesic between the two geographic results, or the plane
// distance between two grid points).
//
//   ortula_accuracy [--smoke] [--data DIR] [--tables FILE]
//
// --smoke takes a coarse grid; --data writes one CSV file per quantity for
// plot.py; --tables writes the summary tables as Markdown.  The envelope the
// library promises is checked in every run; the exit status is 1 when a
// figure lies outside it.
#include <ortula32.h>
#include <proj.h>

#include "outlines.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Ellipsoid {
    double a;
    double b;
    double flattening() const { return (a - b) / a; }
};

// The semi-axes of the library's ellipsoid table, as stored there; the
// references are built on exactly these axes.
constexpr Ellipsoid kBessel{6377397.155, 6356078.9628};
constexpr Ellipsoid kKrassowsky{6378245.0, 6356863.0188};
constexpr Ellipsoid kGrs80{6378137.0, 6356752.31414};
constexpr Ellipsoid kWgs84{6378137.0, 6356752.314245};

struct Options {
    bool smoke = false;
    std::string dataDir;
    std::string tablesPath;
};

// Largest value and root mean square of a set of non-negative errors.
struct Stats {
    double max = 0.0;
    double sumSquares = 0.0;
    long count = 0;

    void add(double v) {
        max = std::max(max, v);
        sumSquares += v * v;
        ++count;
    }
    double rms() const { return count > 0 ? std::sqrt(sumSquares / count) : 0.0; }
};

// A failed check of the envelope; collected and reported at the end.
std::vector<std::string> gViolations;

void require(bool ok, const std::string& what) {
    if (!ok) gViolations.push_back(what);
}

std::string tables;

void emit(const char* format, ...) __attribute__((format(printf, 1, 2)));
void emit(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    tables += line;
    std::fputs(line, stdout);
}

// A length in millimetres, with three significant digits (or a fixed
// number of decimals once it reaches metres).
std::string mm(double metres) {
    char text[32];
    const double v = metres * 1000.0;
    if (v < 0.0005)
        std::snprintf(text, sizeof text, "< 0.001 mm");
    else if (v < 1000.0)
        std::snprintf(text, sizeof text, "%.3g mm", v);
    else
        std::snprintf(text, sizeof text, "%.3f m", metres);
    return text;
}

std::vector<double> steps(double from, double to, double step) {
    std::vector<double> values;
    const long n = std::lround((to - from) / step);
    for (long i = 0; i <= n; ++i) values.push_back(from + i * step);
    return values;
}

struct CsvFile {
    std::FILE* file = nullptr;
    CsvFile(const Options& options, const char* name, const char* header) {
        if (options.dataDir.empty()) return;
        const std::string path = options.dataDir + "/" + name;
        file = std::fopen(path.c_str(), "w");
        if (file == nullptr) {
            std::perror(path.c_str());
            std::exit(2);
        }
        std::fprintf(file, "%s\n", header);
    }
    ~CsvFile() {
        if (file != nullptr) std::fclose(file);
    }
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;
};

[[noreturn]] void failed(const char* what, double lon, double lat) {
    std::fprintf(stderr, "%s failed at %.6f %.6f: %s\n", what, lon, lat, fehler());
    std::exit(2);
}

// Ground distance between two geographic points, metres.
double groundDistance(const GeographicLib::Geodesic& geodesic, double lon1, double lat1,
                      double lon2, double lat2) {
    double s12 = 0.0;
    geodesic.Inverse(lat1, lon1, lat2, lon2, s12);
    return s12;
}

// ---------------------------------------------------------------------------
// Projection

struct GridCase {
    const char* id;
    const char* label;
    ortula_number system;
    ortula_number ref;
    ortula_number strip;
    double centralMeridian;
    double scale;
    Ellipsoid ellipsoid;
};

const GridCase kGrids[] = {
    {"gk3", "Gauss-Krüger, strip 3, Bessel (reference 1)", ORTULA_GK3, ORTULA_REF_BESSEL_DE, 3, 9.0,
     1.0, kBessel},
    {"utm", "UTM, zone 32, WGS 84 (reference 10)", ORTULA_UTM, ORTULA_REF_WGS84, 32, 9.0, 0.9996,
     kWgs84},
};

// Distances from the central meridian the tables summarise, degrees of
// longitude.
const double kBands[] = {1.5, 3.0, 4.5, 6.0, 9.0};
constexpr int kBandCount = sizeof kBands / sizeof kBands[0];

struct BandStats {
    Stats forward, inverse, geoRoundTrip, gridRoundTrip;
};

void measureProjection(const Options& options) {
    // East of the central meridian only: the series and the exact projection
    // are both odd in the longitude difference for the easting and even for
    // the northing, so the west side mirrors the east.
    const std::vector<double> offsets =
        options.smoke ? steps(0.0, 9.0, 0.25) : steps(0.0, 9.0, 0.025);
    const std::vector<double> latitudes =
        options.smoke ? steps(45.0, 56.0, 1.0) : steps(45.0, 56.0, 0.25);
    CsvFile csv(options, "projection.csv",
                "grid,dlon,lat,forward,inverse,geo_round_trip,grid_round_trip");

    emit("\n### Projection against GeographicLib's TransverseMercatorExact\n\n");
    emit(
        "Latitudes 45° to 56°, every %g° of longitude east of the central meridian "
        "(%zu × %zu points per grid). Largest error within each distance from the "
        "central meridian; round trips as largest / rms. The inverse and the round trips "
        "stop 500 km east of the central meridian, where the easting's millions, which "
        "carry the strip, would change.\n\n",
        offsets[1] - offsets[0], offsets.size(), latitudes.size());
    emit(
        "| grid | within | forward | inverse | geographic → grid → geographic | grid → "
        "geographic → grid |\n|---|---:|---:|---:|---:|---:|\n");

    for (const GridCase& grid : kGrids) {
        const GeographicLib::TransverseMercatorExact exact(grid.ellipsoid.a,
                                                           grid.ellipsoid.flattening(), grid.scale);
        const GeographicLib::Geodesic geodesic(grid.ellipsoid.a, grid.ellipsoid.flattening());
        const double falseEasting = grid.strip * 1000000.0 + 500000.0;
        BandStats bands[kBandCount];

        for (double dlon : offsets) {
            for (double lat : latitudes) {
                const double lon = grid.centralMeridian + dlon;
                double x = 0.0, y = 0.0;
                exact.Forward(grid.centralMeridian, lat, lon, x, y);
                const double eastExact = falseEasting + x, northExact = y;

                double east = 0.0, north = 0.0;
                if (!trans(lon, lat, ORTULA_GEOGRAPHIC, grid.ref, 0, &east, &north, grid.system,
                           grid.ref, 0, grid.strip))
                    failed("trans geographic to grid", lon, lat);
                const double forward = std::hypot(east - eastExact, north - northExact);

                // The strip of a grid point is the millions of its easting, so a
                // point 500 km or more east of the central meridian cannot be
                // written in this strip: the inverse has nothing to read there.
                const double nan = std::numeric_limits<double>::quiet_NaN();
                double inverse = nan, geoRoundTrip = nan, gridRoundTrip = nan;
                if (x < 500000.0 * grid.scale) {
                    double lonBack = 0.0, latBack = 0.0, lonInv = 0.0, latInv = 0.0;
                    double eastBack = 0.0, northBack = 0.0;
                    if (!trans(east, north, grid.system, grid.ref, 0, &lonBack, &latBack,
                               ORTULA_GEOGRAPHIC, grid.ref, 0, 0) ||
                        !trans(eastExact, northExact, grid.system, grid.ref, 0, &lonInv, &latInv,
                               ORTULA_GEOGRAPHIC, grid.ref, 0, 0) ||
                        !trans(lonInv, latInv, ORTULA_GEOGRAPHIC, grid.ref, 0, &eastBack,
                               &northBack, grid.system, grid.ref, 0, grid.strip))
                        failed("trans grid to geographic", lon, lat);
                    inverse = groundDistance(geodesic, lonInv, latInv, lon, lat);
                    geoRoundTrip = groundDistance(geodesic, lonBack, latBack, lon, lat);
                    gridRoundTrip = std::hypot(eastBack - eastExact, northBack - northExact);
                }

                for (int i = 0; i < kBandCount; ++i) {
                    if (dlon > kBands[i] + 1e-9) continue;
                    bands[i].forward.add(forward);
                    if (std::isnan(inverse)) continue;
                    bands[i].inverse.add(inverse);
                    bands[i].geoRoundTrip.add(geoRoundTrip);
                    bands[i].gridRoundTrip.add(gridRoundTrip);
                }
                if (csv.file != nullptr)
                    std::fprintf(csv.file, "%s,%.4f,%.4f,%.6e,%.6e,%.6e,%.6e\n", grid.id, dlon, lat,
                                 forward, inverse, geoRoundTrip, gridRoundTrip);
            }
        }

        for (int i = 0; i < kBandCount; ++i) {
            const BandStats& b = bands[i];
            emit("| %s | %g° | %s | %s | %s / %s | %s / %s |\n", i == 0 ? grid.label : "",
                 kBands[i], mm(b.forward.max).c_str(), mm(b.inverse.max).c_str(),
                 mm(b.geoRoundTrip.max).c_str(), mm(b.geoRoundTrip.rms()).c_str(),
                 mm(b.gridRoundTrip.max).c_str(), mm(b.gridRoundTrip.rms()).c_str());
        }

        // The envelope.  The forward series holds to 0.1 mm within 1.5° of the
        // central meridian and to 2 mm within 3°.  The inverse starts from a
        // footpoint latitude whose series stops at n cubed, which costs up to
        // 0.17 mm on the central meridian itself, and its own series in the
        // reduced easting grows to some 5 mm at 3°; its limits sit just above
        // those figures, so that any change for the worse shows.
        const struct {
            const char* what;
            int band;
            double limit;
            double value;
        } envelope[] = {
            {"forward", 0, 0.0001, bands[0].forward.max},
            {"forward", 1, 0.002, bands[1].forward.max},
            {"inverse and round trips", 0, 0.00025,
             std::max(
                 {bands[0].inverse.max, bands[0].geoRoundTrip.max, bands[0].gridRoundTrip.max})},
            {"inverse and round trips", 1, 0.005,
             std::max(
                 {bands[1].inverse.max, bands[1].geoRoundTrip.max, bands[1].gridRoundTrip.max})},
        };
        for (const auto& e : envelope) {
            char what[200];
            std::snprintf(what, sizeof what,
                          "%s %s: %s within %g° of the central meridian, limit %s", grid.id, e.what,
                          mm(e.value).c_str(), kBands[e.band], mm(e.limit).c_str());
            require(e.value < e.limit, what);
        }
    }
}

// ---------------------------------------------------------------------------
// Datum shifts

struct Box {
    double west, south, east, north;
};

struct Country {
    const char* name;
    Box box;
    const LonLat* outline;
    std::size_t vertices;
};

const Country kGermany{
    "Germany", {5.8, 47.2, 15.1, 55.1}, kGermanyOutline, std::size(kGermanyOutline)};
const Country kAustria{
    "Austria", {9.5, 46.35, 17.2, 49.05}, kAustriaOutline, std::size(kAustriaOutline)};

// Even-odd rule on the closed ring of the outline.
bool inside(const Country& country, double lon, double lat) {
    bool in = false;
    for (std::size_t i = 1; i < country.vertices; ++i) {
        const LonLat& p = country.outline[i - 1];
        const LonLat& q = country.outline[i];
        if ((p.lat > lat) != (q.lat > lat) &&
            lon < p.lon + (lat - p.lat) * (q.lon - p.lon) / (q.lat - p.lat))
            in = !in;
    }
    return in;
}

struct DatumCase {
    const char* id;
    const char* label;
    ortula_number refIn;
    ortula_number refOut;
    const char* epsgOperation;  // an EPSG coordinate operation code
    PJ_DIRECTION direction;     // the direction of that operation to apply
    Ellipsoid source;
    Ellipsoid target;
    const Country* country;  // points inside it and inside the operation's area of use
};

const DatumCase kDatums[] = {
    {"dhdn_beta2007", "DHDN → ETRS89", ORTULA_REF_BESSEL_DE, ORTULA_REF_GRS80, "15948", PJ_FWD,
     kBessel, kGrs80, &kGermany},
    {"dhdn_7p", "DHDN → ETRS89", ORTULA_REF_BESSEL_DE, ORTULA_REF_GRS80, "1776", PJ_FWD, kBessel,
     kGrs80, &kGermany},
    {"mgi_grid", "MGI → ETRS89", ORTULA_REF_BESSEL_AT, ORTULA_REF_GRS80, "9910", PJ_FWD, kBessel,
     kGrs80, &kAustria},
    {"mgi", "MGI → ETRS89", ORTULA_REF_BESSEL_AT, ORTULA_REF_GRS80, "1619", PJ_FWD, kBessel, kGrs80,
     &kAustria},
    {"wgs84_etrs89", "WGS 84 → ETRS89", ORTULA_REF_WGS84, ORTULA_REF_GRS80, "1149", PJ_INV, kWgs84,
     kGrs80, &kGermany},
    {"etrs89_wgs84", "ETRS89 → WGS 84", ORTULA_REF_GRS80, ORTULA_REF_WGS84, "1149", PJ_FWD, kGrs80,
     kWgs84, &kGermany},
    {"pulkovo", "Pulkovo 1942(83) (Krassowsky) → ETRS89", ORTULA_REF_KRASSOWSKY, ORTULA_REF_GRS80,
     "1775", PJ_FWD, kKrassowsky, kGrs80, &kGermany},
};

struct ProjOperation {
    PJ* pj = nullptr;
    std::string name;
    double accuracy = -1.0;
    Box area{};
    bool available = false;
};

ProjOperation openOperation(PJ_CONTEXT* ctx, const char* code) {
    ProjOperation op;
    PJ* raw =
        proj_create_from_database(ctx, "EPSG", code, PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr);
    if (raw == nullptr) return op;
    op.name = proj_get_name(raw);
    op.accuracy = proj_coordoperation_get_accuracy(ctx, raw);
    const char* areaName = nullptr;
    proj_get_area_of_use(ctx, raw, &op.area.west, &op.area.south, &op.area.east, &op.area.north,
                         &areaName);
    op.available = proj_coordoperation_is_instantiable(ctx, raw) != 0;
    if (op.available) {
        // Longitude first and degrees, as the library takes them.
        op.pj = proj_normalize_for_visualization(ctx, raw);
        op.available = op.pj != nullptr;
    }
    proj_destroy(raw);
    return op;
}

void measureDatums(const Options& options) {
    const double step = options.smoke ? 0.5 : 0.05;
    PJ_CONTEXT* ctx = proj_context_create();
    proj_log_level(ctx, PJ_LOG_NONE);  // a missing grid is reported in the table
    CsvFile csv(options, "datum.csv", "case,lon,lat,inside,d_east,d_north,round_trip");
    {
        CsvFile outlines(options, "outlines.csv", "country,lon,lat");
        for (const Country* country : {&kGermany, &kAustria})
            for (std::size_t i = 0; outlines.file != nullptr && i < country->vertices; ++i)
                std::fprintf(outlines.file, "%s,%.4f,%.4f\n", country->name,
                             country->outline[i].lon, country->outline[i].lat);
    }
    CsvFile cases(options, "datum_cases.csv",
                  "case,label,operation,accuracy,country,west,south,east,north");

    emit("\n### Datum shifts against the EPSG operations of PROJ %s\n\n", proj_info().version);
    emit(
        "Points every %g° inside Germany or Austria (Natural Earth's outline) and inside the "
        "bounding box of the operation's area of use, given in the source datum. Difference: "
        "ortula's result against PROJ's, on the ground. Round trip: ortula there and back.\n\n",
        step);
    emit(
        "| pair | EPSG operation | stated accuracy | points | rms | max | round trip max / rms "
        "|\n|---|---|---:|---:|---:|---:|---:|\n");

    for (const DatumCase& c : kDatums) {
        ProjOperation op = openOperation(ctx, c.epsgOperation);
        char accuracy[32] = "?";
        if (op.accuracy >= 0) std::snprintf(accuracy, sizeof accuracy, "%g m", op.accuracy);
        if (!op.available) {
            emit("| %s | EPSG:%s %s | %s | — | its grid is not in Debian's proj-data | | |\n",
                 c.label, c.epsgOperation, op.name.c_str(), accuracy);
            continue;
        }
        const Box& country = c.country->box;
        const Box box{std::max(country.west, op.area.west), std::max(country.south, op.area.south),
                      std::min(country.east, op.area.east), std::min(country.north, op.area.north)};
        if (cases.file != nullptr)
            std::fprintf(cases.file, "%s,\"%s\",\"EPSG:%s %s\",%g,%s,%g,%g,%g,%g\n", c.id, c.label,
                         c.epsgOperation, op.name.c_str(), op.accuracy, c.country->name, box.west,
                         box.south, box.east, box.north);
        const GeographicLib::Geodesic target(c.target.a, c.target.flattening());
        const GeographicLib::Geodesic source(c.source.a, c.source.flattening());
        Stats difference, roundTrip;

        for (double lat : steps(box.south, box.north, step)) {
            for (double lon : steps(box.west, box.east, step)) {
                const PJ_COORD start = proj_coord(lon, lat, 0.0, 0.0);
                PJ_COORD out = proj_trans(op.pj, c.direction, start);
                if (out.xy.x == HUGE_VAL || !std::isfinite(out.xy.x)) continue;  // outside the grid
                double lonOut = 0.0, latOut = 0.0, lonBack = 0.0, latBack = 0.0;
                const bool ok = trans(lon, lat, ORTULA_GEOGRAPHIC, c.refIn, 0, &lonOut, &latOut,
                                      ORTULA_GEOGRAPHIC, c.refOut, 0, 0) &&
                                trans(lonOut, latOut, ORTULA_GEOGRAPHIC, c.refOut, 0, &lonBack,
                                      &latBack, ORTULA_GEOGRAPHIC, c.refIn, 0, 0);
                if (!ok) failed("trans between datums", lon, lat);
                double s12 = 0.0, azi1 = 0.0, azi2 = 0.0;
                target.Inverse(out.xy.y, out.xy.x, latOut, lonOut, s12, azi1, azi2);
                const double back = groundDistance(source, lonBack, latBack, lon, lat);
                const bool in = inside(*c.country, lon, lat);
                if (in) {
                    difference.add(s12);
                    roundTrip.add(back);
                }
                if (csv.file != nullptr) {
                    const double rad = azi1 * M_PI / 180.0;
                    std::fprintf(csv.file, "%s,%.4f,%.4f,%d,%.6e,%.6e,%.6e\n", c.id, lon, lat,
                                 in ? 1 : 0, s12 * std::sin(rad), s12 * std::cos(rad), back);
                }
            }
        }
        emit("| %s | EPSG:%s %s | %s | %ld | %s | %s | %s / %s |\n", c.label, c.epsgOperation,
             op.name.c_str(), accuracy, difference.count, mm(difference.rms()).c_str(),
             mm(difference.max).c_str(), mm(roundTrip.max).c_str(), mm(roundTrip.rms()).c_str());
        proj_destroy(op.pj);
    }
    proj_context_destroy(ctx);
}

// ---------------------------------------------------------------------------
// Distance

void measureDistance(const Options& options) {
    const GeographicLib::Geodesic geodesic(kWgs84.a, kWgs84.flattening());
    const double startLatitudes[] = {45.0, 50.0, 55.0};
    const double startLongitude = 10.0;
    const std::vector<double> azimuths =
        options.smoke ? steps(0.0, 345.0, 15.0) : steps(0.0, 359.0, 1.0);
    // Logarithmic distances from 10 m to 10,000 km.
    std::vector<double> distances;
    const int perDecade = options.smoke ? 2 : 20;
    for (int i = 0; i <= 6 * perDecade; ++i)
        distances.push_back(10.0 * std::pow(10.0, static_cast<double>(i) / perDecade));
    CsvFile csv(options, "distance.csv", "lat1,azimuth,distance,relative_error");

    const double bandLimits[] = {1e3, 1e5, 1e6, 1e7};
    Stats bands[4];
    Stats byAzimuth[3];  // along the meridian, diagonal, along the parallel (<= 1000 km)

    for (double lat1 : startLatitudes) {
        for (double azimuth : azimuths) {
            for (double s : distances) {
                double lat2 = 0.0, lon2 = 0.0;
                geodesic.Direct(lat1, startLongitude, azimuth, s, lat2, lon2);
                double d = 0.0;
                if (!distanz(startLongitude, lat1, lon2, lat2, &d, ORTULA_REF_WGS84, 0))
                    failed("distanz", lon2, lat2);
                const double relative = (d - s) / s;
                for (int i = 0; i < 4; ++i)
                    if (s <= bandLimits[i] * (1 + 1e-12)) bands[i].add(std::fabs(relative));
                const double a = std::fmod(azimuth, 180.0);
                if (s <= 1e6 * (1 + 1e-12)) {
                    if (a == 0.0) byAzimuth[0].add(std::fabs(relative));
                    if (a == 45.0 || a == 135.0) byAzimuth[1].add(std::fabs(relative));
                    if (a == 90.0) byAzimuth[2].add(std::fabs(relative));
                }
                if (csv.file != nullptr)
                    std::fprintf(csv.file, "%g,%g,%.6e,%.6e\n", lat1, azimuth, s, relative);
            }
        }
    }

    emit("\n### distanz against the geodesic (GeographicLib), WGS 84\n\n");
    emit(
        "Lines from 45°, 50° and 55° N, every %g° of azimuth, %d lengths per decade from "
        "10 m to 10,000 km. Relative error |distanz − geodesic| / geodesic.\n\n",
        azimuths[1] - azimuths[0], perDecade);
    emit("| lines up to | largest | rms |\n|---:|---:|---:|\n");
    const char* bandNames[] = {"1 km", "100 km", "1000 km", "10,000 km"};
    for (int i = 0; i < 4; ++i)
        emit("| %s | %.3f %% | %.3f %% |\n", bandNames[i], bands[i].max * 100,
             bands[i].rms() * 100);
    emit(
        "\nBy direction, lines up to 1000 km: along a meridian %.3f %%, at 45° %.3f %%, "
        "leaving due east or west %.3f %% (largest).\n",
        byAzimuth[0].max * 100, byAzimuth[1].max * 100, byAzimuth[2].max * 100);

    require(bands[2].max < 0.005, "distance: relative error " + std::to_string(bands[2].max * 100) +
                                      " % on lines up to 1000 km, limit 0.5 %");
}

int usage() {
    std::fprintf(stderr, "usage: ortula_accuracy [--smoke] [--data DIR] [--tables FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--smoke")
            options.smoke = true;
        else if (arg == "--data" && i + 1 < argc)
            options.dataDir = argv[++i];
        else if (arg == "--tables" && i + 1 < argc)
            options.tablesPath = argv[++i];
        else
            return usage();
    }

    measureProjection(options);
    measureDatums(options);
    measureDistance(options);

    if (!options.tablesPath.empty()) {
        std::FILE* f = std::fopen(options.tablesPath.c_str(), "w");
        if (f == nullptr) {
            std::perror(options.tablesPath.c_str());
            return 2;
        }
        std::fprintf(f,
                     "<!-- Written by bench/accuracy/run; do not edit. -->\n"
                     "# Accuracy figures\n\n"
                     "ortula %s against GeographicLib %s and PROJ %s.\n",
                     version(), GEOGRAPHICLIB_VERSION_STRING, proj_info().version);
        std::fputs(tables.c_str(), f);
        std::fclose(f);
    }

    if (!gViolations.empty()) {
        for (const std::string& v : gViolations)
            std::fprintf(stderr, "OUTSIDE ENVELOPE: %s\n", v.c_str());
        return 1;
    }
    std::printf("\nenvelope: all figures within their limits\n");
    return 0;
}
