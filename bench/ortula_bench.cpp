// ns per point of the library's most used paths, each timed five ways on
// the same points: the reference loop (the formulas inline with their
// constants folded, reference_paths.h), the batch call of libortula
// (batch), the exported function once per point (ortula), PROJ doing the
// same work (proj), and the bare mathematical library calls the path's
// formulas make (floor).  After the runs a table gives the times and the
// ratios batch/reference, exports/reference and exports/PROJ.
//
//   ortula_bench [--points=N] [--table=FILE] [google benchmark flags]
//
// One iteration of a benchmark converts every point once; the time per call
// is the iteration's CPU time divided by the number of points, the fastest
// of the repetitions (default 3).
#include <benchmark/benchmark.h>
#include <proj.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "floors.h"
#include "ortula32.h"
#include "point_sets.h"
#include "proj_paths.h"
#include "reference_paths.h"

namespace ortula_bench {
namespace {

// Multiplies degrees into radians on the way into PROJ and divides them back out; the library's
// own calls take and return decimal degrees.
constexpr double kDegree = 0.017453292519943295;  // radians, for PROJ only

// One benchmarked path. Its name keys the maps in main and prefixes the five benchmark names
// ("/ortula", "/floor", "/reference", "/batch", "/proj"), which makeTable looks up again. main
// fills ortula, reference and batch after aggregate initialization, and compare fills
// maxDifference and checksum.
struct Path {
    std::string name;         // benchmark family name
    std::string description;  // table row
    std::function<void(const PointSets&)> ortula;
    std::function<void(const PointSets&)> floor;
    const std::vector<PJ*>* proj = nullptr;  // null: no PROJ counterpart
    // Input of the PROJ operation for point i, and whether its angles are
    // degrees to be converted (geographic input) and whether its output is.
    bool projGeographicIn = false;
    bool projGeographicOut = false;
    bool projFromGrid = false;  // input is (gkEast, gkNorth), else (lon, lat)
    // PJ_INV runs the operation backwards; only gk_to_geo sets it, inverting the single-strip
    // Gauss-Krueger definition.
    PJ_DIRECTION projDirection = PJ_FWD;
    // Stays NaN when proj is null, which the table prints as a dash.
    double maxDifference = NAN;                  // metres, ortula against PROJ
    // Depends on the order of the points as well as on their values, see compare.
    std::uint64_t checksum = 0;                  // of the library's result bits
    // Both capture a pointer to the path's own Outputs, so the timed loops write into memory
    // allocated before timing.
    std::function<void()> reference{}, batch{};  // whole loops over the points
};

// Copies the bytes rather than casting the pointer, so the double's bit pattern is read without
// breaking the aliasing rules.
std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Any refusal ends the program with status 2, during the untimed checks as well as inside a timed
// loop; the message carries the text fehler() returns.
[[noreturn]] void refused(const char* path, std::size_t i) {
    std::fprintf(stderr, "ortula_bench: %s refused point %zu: %s\n", path, i, fehler());
    std::exit(2);
}

// The library side of each path, on every point; `out` receives each result
// (for the checks made once before timing), or nothing while timed.
using Sink = void (*)(std::size_t, double, double, void*);
// With this sink the call in forEachPoint compiles away, so the timed loops store nothing.
inline void noSink(std::size_t, double, double, void*) {}

// Runs one library path on every point: `call` makes the library call for
// point i into (a, b) and returns its logical result.
template <Sink sink, typename Call>
inline void forEachPoint(const PointSets& p, void* out, const char* path, Call call) {
    for (std::size_t i = 0; i < p.count; ++i) {
        double a = 0.0, b = 0.0;
        // A false result from the library call counts as a refusal of point i.
        if (!call(i, a, b)) refused(path, i);
        // Keeps each result observable, so the compiler cannot drop a library call whose output is
        // otherwise unused.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        sink(i, a, b, out);
    }
}

template <Sink sink>
void ortulaGeoToGk(const PointSets& p, void* out) {
    // The target strip is always kForwardStrip (3), not the point's nearest strip, matching the
    // single PROJ operation geoToGk uses for every point.
    forEachPoint<sink>(p, out, "geographic -> GK", [&](std::size_t i, double& e, double& n) {
        return trans(p.lon[i], p.lat[i], ORTULA_GEOGRAPHIC, 1, 0, &e, &n, ORTULA_GK3, 1, 0,
                     kForwardStrip);
    });
}

template <Sink sink>
void ortulaGkToGeo(const PointSets& p, void* out) {
    forEachPoint<sink>(p, out, "GK -> geographic", [&](std::size_t i, double& lon, double& lat) {
        return trans(p.gkEast[i], p.gkNorth[i], ORTULA_GK3, 1, 0, &lon, &lat, ORTULA_GEOGRAPHIC, 1,
                     0, 0);
    });
}

template <Sink sink>
void ortulaStripChange(const PointSets& p, void* out) {
    forEachPoint<sink>(p, out, "GK strip change", [&](std::size_t i, double& e, double& n) {
        // The target is the neighbouring strip, so every call really changes strips.
        return trans(p.gkEast[i], p.gkNorth[i], ORTULA_GK3, 1, 0, &e, &n, ORTULA_GK3, 1, 0,
                     p.neighbourStrip[i]);
    });
}

template <Sink sink>
void ortulaDatum(const PointSets& p, void* out) {
    forEachPoint<sink>(p, out, "datum 1 -> 4", [&](std::size_t i, double& lon, double& lat) {
        return trans(p.lon[i], p.lat[i], ORTULA_GEOGRAPHIC, 1, 0, &lon, &lat, ORTULA_GEOGRAPHIC, 4,
                     0, 0);
    });
}

template <Sink sink>
void ortulaChain(const PointSets& p, void* out) {
    forEachPoint<sink>(p, out, "GK3 ref 1 -> UTM ref 10", [&](std::size_t i, double& e, double& n) {
        return trans(p.gkEast[i], p.gkNorth[i], ORTULA_GK3, 1, 0, &e, &n, ORTULA_UTM, 10, 0, 0);
    });
}

template <Sink sink>
void ortulaGeoToBmn(const PointSets& p, void* out) {
    forEachPoint<sink>(p, out, "geographic -> BMN", [&](std::size_t i, double& e, double& n) {
        return trans(p.lon[i], p.lat[i], ORTULA_GEOGRAPHIC, 5, 0, &e, &n, ORTULA_BMN, 5, 0, 0);
    });
}

template <Sink sink>
void ortulaMeritrans(const PointSets& p, void* out) {
    forEachPoint<sink>(p, out, "meritrans", [&](std::size_t i, double& e, double& n) {
        return meritrans(p.gkEast[i], p.gkNorth[i], &e, &n, ORTULA_GK3, 1, p.neighbourStrip[i]);
    });
}

template <Sink sink>
void ortulaDistanz(const PointSets& p, void* out) {
    forEachPoint<sink>(p, out, "distanz", [&](std::size_t i, double& d, double&) {
        // Only the distance is written; the second output stays 0.0 for every point, so its column
        // adds only zero bits to the checksum.
        return distanz(p.lon[i], p.lat[i], p.lon2[i], p.lat2[i], &d, 10, 0);
    });
}

// PROJ on every point with the operation chosen for it.
inline PJ_COORD projPoint(const PointSets& p, const Path& path, std::size_t i) {
    // Grid paths feed (gkEast, gkNorth); all others feed (lon, lat).
    PJ_COORD c = path.projFromGrid ? proj_coord(p.gkEast[i], p.gkNorth[i], 0, 0)
                                   : proj_coord(p.lon[i], p.lat[i], 0, 0);
    if (path.projGeographicIn) {
        c.xy.x *= kDegree;
        c.xy.y *= kDegree;
    }
    // Each point has its own operation pointer, chosen in ProjPaths by its strip, zone or strip
    // pair.
    c = proj_trans((*path.proj)[i], path.projDirection, c);
    if (path.projGeographicOut) {
        c.xy.x /= kDegree;
        c.xy.y /= kDegree;
    }
    return c;
}

// The timed PROJ loop: the same conversion compare makes, with each coordinate kept alive instead
// of stored.
void runProj(const PointSets& p, const Path& path) {
    for (std::size_t i = 0; i < p.count; ++i) {
        PJ_COORD c = projPoint(p, path, i);
        benchmark::DoNotOptimize(c);
    }
}

struct Results {
    std::vector<double> first, second;
};

// Sink for the checked run: writes both results of point i into the Results that out points at,
// whose vectors must hold count entries each.
void collect(std::size_t i, double a, double b, void* out) {
    auto* r = static_cast<Results*>(out);
    r->first[i] = a;
    r->second[i] = b;
}

// Largest distance between the library's and PROJ's result, in metres
// (geographic results through a metre per 1/111320 degree), and a checksum
// of the library's result bits.
void compare(const PointSets& p, Path& path, void (*withSink)(const PointSets&, void*)) {
    // One entry per point, so collect can index them directly.
    Results r{std::vector<double>(p.count), std::vector<double>(p.count)};
    withSink(p, &r);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < p.count; ++i)
        sum = sum * 0x100000001B3ull ^ bitsOf(r.first[i]) ^ (bitsOf(r.second[i]) << 1);
    path.checksum = sum;
    // Paths without a PROJ counterpart get only a checksum.
    if (path.proj == nullptr) return;
    double worst = 0;
    for (std::size_t i = 0; i < p.count; ++i) {
        const PJ_COORD c = projPoint(p, path, i);
        double dx = r.first[i] - c.xy.x, dy = r.second[i] - c.xy.y;
        if (path.projGeographicOut) {
            // Longitude differences shrink with the cosine of latitude: at 50 degrees, 1e-6 degree
            // of longitude is 111320 × 0.643 × 1e-6 ≈ 0.072 m, of latitude 0.111 m. r.second is
            // the library's latitude in degrees.
            dx *= 111320.0 * std::cos(r.second[i] * kDegree);
            dy *= 111320.0;
        }
        // Euclidean distance in metres; the worst over all points is kept.
        worst = std::max(worst, std::hypot(dx, dy));
    }
    path.maxDifference = worst;
}

// Collects the fastest repetition of every benchmark while the console
// reporter prints them as usual.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    explicit TableReporter(std::size_t points) : points_(points) {}
    // Forwards every run to the console first, then keeps, per benchmark name, the smallest ns per
    // point among its repetitions.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Skips the mean, median and standard-deviation rows that repetitions add, runs that
            // failed, and runs without iterations, whose division would be by zero.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            // CPU time: other processes on the machine then disturb less.
            const double ns = run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations) /
                              static_cast<double>(points_);
            // The first repetition inserts; each later one can only lower the stored value.
            auto [it, inserted] = best_.emplace(run.run_name.function_name, ns);
            if (!inserted) it->second = std::min(it->second, ns);
        }
    }
    double nsPerCall(const std::string& name) const {
        auto it = best_.find(name);
        // A name that never ran, for example one excluded by a filter flag or a /proj of a path
        // without counterpart, yields NaN, which cell turns into a dash.
        return it == best_.end() ? NAN : it->second;
    }

  private:
    std::size_t points_;
    std::map<std::string, double> best_;
};

std::string machineName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        // rfind at position 0 tests only whether the line starts with "model name"; the first such
        // line wins.
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos)
                return line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    }
    // Reached when the file cannot be read or has no model name line.
    return "unknown";
}

std::string cell(double value, const char* format) {
    // A NaN operand also makes every ratio NaN, so a missing time blanks its ratios too.
    if (std::isnan(value)) return "—";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string makeTable(const std::vector<Path>& paths, const TableReporter& reporter,
                      std::size_t points) {
    std::string t;
    char line[512];
    std::time_t now = std::time(nullptr);
    char date[32];
    // The date is taken in UTC.
    std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
    std::snprintf(line, sizeof line, "Date %s; machine: %s; %zu points; PROJ %s.\n\n", date,
                  machineName().c_str(), points, proj_info().release);
    t += line;
    t += "| path | reference ns | batch ns | batch/ref | exports ns | exports/ref | PROJ ns | "
         "exports/PROJ | floor ns | max ortula−PROJ |\n";
    t += "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const Path& path : paths) {
        const double ours = reporter.nsPerCall(path.name + "/ortula");
        const double reference = reporter.nsPerCall(path.name + "/reference");
        const double batch = reporter.nsPerCall(path.name + "/batch");
        const double floor = reporter.nsPerCall(path.name + "/floor");
        const double proj = reporter.nsPerCall(path.name + "/proj");
        std::string difference = "—";
        // Below 1 cm the difference is shown in millimetres: 0.0042 m prints as "4.200 mm", 0.25 m
        // as "0.250 m".
        if (!std::isnan(path.maxDifference))
            difference = path.maxDifference < 0.01 ? cell(path.maxDifference * 1000, "%.3f mm")
                                                   : cell(path.maxDifference, "%.3f m");
        std::snprintf(line, sizeof line, "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
                      path.description.c_str(), cell(reference, "%.1f").c_str(),
                      cell(batch, "%.1f").c_str(), cell(batch / reference, "%.3f").c_str(),
                      cell(ours, "%.1f").c_str(), cell(ours / reference, "%.3f").c_str(),
                      cell(proj, "%.1f").c_str(), cell(ours / proj, "%.2f").c_str(),
                      cell(floor, "%.1f").c_str(), difference.c_str());
        t += line;
    }
    // The checksums come from compare, one per path, printed as 16 hexadecimal digits.
    t += "\nChecksums of the library's result bits (change only if the arithmetic changes):\n";
    for (const Path& path : paths) {
        std::snprintf(line, sizeof line, "  %-18s %016" PRIx64 "\n", path.name.c_str(),
                      path.checksum);
        t += line;
    }
    return t;
}

}  // namespace
}  // namespace ortula_bench

int main(int argc, char** argv) {
    using namespace ortula_bench;
    std::size_t points = 1000000;
    std::string tableFile;
    bool repetitionsGiven = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // --points and --table are taken out here because the benchmark library would reject them
        // as unrecognized; argv[0] and every other argument pass through.
        if (std::strncmp(argv[i], "--points=", 9) == 0) {
            // Text that is no number parses as 0, which is raised to 1 below.
            points = std::strtoull(argv[i] + 9, nullptr, 10);
        } else if (std::strncmp(argv[i], "--table=", 8) == 0) {
            tableFile = argv[i] + 8;
        } else {
            // A prefix match, so any repetitions flag the user gives suppresses the default of 3.
            if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
            args.push_back(argv[i]);
        }
    }
    // A writable static array, because args holds non-const char* and the text must outlive
    // Initialize.
    static char defaultRepetitions[] = "--benchmark_repetitions=3";
    if (!repetitionsGiven) args.push_back(defaultRepetitions);
    if (points == 0) points = 1;
    int count = static_cast<int>(args.size());
    // argv convention: a null after the last argument, not counted in count.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // Initialize leaves unknown flags in args; any of them ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    std::fprintf(stderr, "ortula_bench: preparing %zu points...\n", points);
    // Both steps exit with status 2 if the library or PROJ refuses anything, before any benchmark
    // is registered.
    const PointSets p = makePointSets(points);
    ProjPaths proj(p);

    // Positional fields: name, description, ortula (filled later), floor, proj, projGeographicIn,
    // projGeographicOut, projFromGrid, projDirection. meritrans_gk3 shares the strip-change floor
    // and PROJ operations because it makes the same conversion; distanz_ref10 has no PROJ
    // counterpart.
    std::vector<Path> paths = {
        {"geo_to_gk", "trans geographic → GK3 strip 3, ref 1", nullptr, floorGeoToGk, &proj.geoToGk,
         true, false, false},
        {"gk_to_geo", "trans GK3 → geographic, ref 1", nullptr, floorGkToGeo, &proj.gkToGeo, false,
         true, true, PJ_INV},
        {"gk_strip_change", "trans GK3 → GK3 other strip, ref 1", nullptr, floorStripChange,
         &proj.stripChange, false, false, true},
        {"datum_1_to_4", "trans geographic ref 1 → 4", nullptr, floorDatum, &proj.datum, true, true,
         false},
        {"chain", "trans GK3 ref 1 → UTM ref 10", nullptr, floorChain, &proj.chain, false, false,
         true},
        {"geo_to_bmn", "trans geographic → BMN, ref 5", nullptr, floorGeoToBmn, &proj.geoToBmn,
         true, false, false},
        {"meritrans_gk3", "meritrans GK3 other strip, ref 1", nullptr, floorStripChange,
         &proj.stripChange, false, false, true},
        {"distanz_ref10", "distanz, ref 10", nullptr, floorDistance, nullptr},
    };
    using Runner = void (*)(const PointSets&, void*);
    // Per path name the timed runner (noSink) and the checked runner (collect); every name in
    // paths must be a key here and in loops, or at() throws.
    const std::map<std::string, std::pair<Runner, Runner>> library = {
        {"geo_to_gk", {ortulaGeoToGk<noSink>, ortulaGeoToGk<collect>}},
        {"gk_to_geo", {ortulaGkToGeo<noSink>, ortulaGkToGeo<collect>}},
        {"gk_strip_change", {ortulaStripChange<noSink>, ortulaStripChange<collect>}},
        {"datum_1_to_4", {ortulaDatum<noSink>, ortulaDatum<collect>}},
        {"chain", {ortulaChain<noSink>, ortulaChain<collect>}},
        {"geo_to_bmn", {ortulaGeoToBmn<noSink>, ortulaGeoToBmn<collect>}},
        {"meritrans_gk3", {ortulaMeritrans<noSink>, ortulaMeritrans<collect>}},
        {"distanz_ref10", {ortulaDistanz<noSink>, ortulaDistanz<collect>}},
    };

    // Reference and batch of every path, on preallocated outputs; both must
    // give the library's results bit for bit before anything is timed.
    const StripGroups groups = groupByNeighbourStrip(p);
    using Loop = std::function<void(Outputs&)>;
    // The strip-change and meritrans loops work on the points grouped by neighbour strip;
    // meritrans_gk3 shares its reference loop with gk_strip_change.
    const std::map<std::string, std::pair<Loop, Loop>> loops = {
        {"geo_to_gk",
         {[&](Outputs& o) { referenceGeoToGk(p, o); }, [&](Outputs& o) { batchGeoToGk(p, o); }}},
        {"gk_to_geo",
         {[&](Outputs& o) { referenceGkToGeo(p, o); }, [&](Outputs& o) { batchGkToGeo(p, o); }}},
        {"gk_strip_change",
         {[&](Outputs& o) { referenceStripChange(groups, o); },
          [&](Outputs& o) { batchStripChange(groups, o); }}},
        {"datum_1_to_4",
         {[&](Outputs& o) { referenceDatum(p, o); }, [&](Outputs& o) { batchDatum(p, o); }}},
        {"chain",
         {[&](Outputs& o) { referenceChain(p, o); }, [&](Outputs& o) { batchChain(p, o); }}},
        {"geo_to_bmn",
         {[&](Outputs& o) { referenceGeoToBmn(p, o); }, [&](Outputs& o) { batchGeoToBmn(p, o); }}},
        {"meritrans_gk3",
         {[&](Outputs& o) { referenceStripChange(groups, o); },
          [&](Outputs& o) { batchMeritrans(groups, o); }}},
        {"distanz_ref10",
         {[&](Outputs& o) { referenceDistance(p, o); }, [&](Outputs& o) { batchDistance(p, o); }}},
    };
    // unique_ptr keeps each Outputs at a fixed address while the vector grows, so the pointers
    // captured below stay valid.
    std::vector<std::unique_ptr<Outputs>> outputs;
    for (Path& path : paths) {
        const auto& [reference, batch] = loops.at(path.name);
        Outputs r(p.count), b(p.count);
        reference(r);
        batch(b);
        // Compared as raw bytes, so a different sign of zero or a different NaN also counts as a
        // difference.
        if (std::memcmp(r.first.data(), b.first.data(), p.count * sizeof(double)) != 0 ||
            std::memcmp(r.second.data(), b.second.data(), p.count * sizeof(double)) != 0) {
            std::fprintf(stderr, "ortula_bench: %s: reference and batch differ\n",
                         path.name.c_str());
            return 2;
        }
        // Fresh outputs for the timed loops, because r and b end with this iteration.
        outputs.push_back(std::make_unique<Outputs>(p.count));
        Outputs* out = outputs.back().get();
        // The init-captures copy the std::function objects, since a structured binding cannot be
        // captured by name before C++20.
        path.reference = [reference = reference, out] { reference(*out); };
        path.batch = [batch = batch, out] { batch(*out); };
    }

    for (Path& path : paths) {
        const auto [timed, checked] = library.at(path.name);
        // The timed runner ignores out, so null is passed.
        path.ortula = [timed = timed](const PointSets& s) { timed(s, nullptr); };
        // Runs the collecting variant once, untimed, to fill checksum and maxDifference before
        // anything is registered.
        compare(p, path, checked);
        // Per-point work receives the point sets each iteration; wholeLoop below wraps the
        // reference and batch closures, which already hold their points and outputs.
        const auto perIteration = [&p](std::function<void(const PointSets&)> work) {
            return [&p, work](benchmark::State& state) {
                for (auto _ : state) work(p);
                // Counts points as items, so the console shows points per second.
                state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * p.count));
            };
        };
        benchmark::RegisterBenchmark((path.name + "/ortula").c_str(), perIteration(path.ortula))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((path.name + "/floor").c_str(), perIteration(path.floor))
            ->Unit(benchmark::kMillisecond);
        const auto wholeLoop = [&p](std::function<void()> work) {
            return [&p, work](benchmark::State& state) {
                for (auto _ : state) work();
                state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * p.count));
            };
        };
        benchmark::RegisterBenchmark((path.name + "/reference").c_str(), wholeLoop(path.reference))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((path.name + "/batch").c_str(), wholeLoop(path.batch))
            ->Unit(benchmark::kMillisecond);
        if (path.proj != nullptr) {
            // A pointer into paths, which is not resized after this loop, so it still refers to
            // this path when the benchmarks run.
            const Path* which = &path;
            benchmark::RegisterBenchmark(
                (path.name + "/proj").c_str(),
                perIteration([which](const PointSets& s) { runProj(s, *which); }))
                ->Unit(benchmark::kMillisecond);
        }
    }

    TableReporter reporter(points);
    // Every registered benchmark runs here; the reporter keeps the fastest repetition of each.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The table reads the reporter's stored times, which outlive Shutdown.
    const std::string table = makeTable(paths, reporter, points);
    std::printf("\n%s", table.c_str());
    // The file gets the same text as standard output.
    if (!tableFile.empty()) std::ofstream(tableFile) << table;
    return 0;
}
