// Prints a fixed table of library results with every double as its bit
// pattern, so that two builds (other compiler, other optimisation, other
// instruction set) can be compared bit for bit with diff.  fuzz/
// compare_compilers builds and compares it.
//
// The table: a dozen geographic points, each taken into every coordinate
// system and then through all 25 pairs of systems on several pairs of
// datums (defaults, datum steps between built-in systems, no datum step,
// the user datum), strip changes into strips 0 to 6, distances on several
// ellipsoids, packed angles both ways, and the error number of every
// failure.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ortula32.h"

namespace {

std::uint64_t bits(double value) {
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// The stored error number, read (and cleared) through fehler.
int errorNumber() {
    const char* text = fehler();
    return (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0');
}

void result(ortula_logical ok, double a, double b) {
    if (ok)
        std::printf(" -> %016" PRIx64 " %016" PRIx64 "\n", bits(a), bits(b));
    else
        std::printf(" -> failed %03d\n", errorNumber());
}

constexpr double kPoints[][2] = {
    {9.0, 50.0}, {10.0, 52.0},    {10.5, 50.0}, {13.4, 52.5}, {14.0, 47.5}, {16.37, 48.2},
    {6.1, 54.9}, {11.999, 46.01}, {-4.0, 50.0}, {9.0, -30.0}, {0.0, 0.0},   {12.0, 60.0},
};

struct References {
    std::uint16_t in, out;
};
constexpr References kReferences[] = {{0, 0},  {1, 4},     {5, 10}, {3, 2},
                                      {99, 0}, {100, 100}, {11, 6}};

// The user datum: reference system 1 -> 4.
void storeUserDatum() {
    transpar(6377397.155, 6356078.9628, 6378137.0, 6356752.31414, 582.0, 105.0, 414.0, -1.04, -0.35,
             3.08, 1.0000083);
}

}  // namespace

int main() {
    storeUserDatum();
    int line = 0;

    for (const auto& p : kPoints) {
        // The point in every system (on that system's default datum).
        double in[6][2] = {};
        bool have[6] = {};
        for (std::uint16_t system = 1; system <= 5; ++system) {
            double e = 0, n = 0;
            have[system] = trans(p[0], p[1], 1, 0, 0, &e, &n, system, 99, 0, 0) == 1;
            if (!have[system]) errorNumber();
            in[system][0] = e;
            in[system][1] = n;
            std::printf("%05d point %016" PRIx64 " %016" PRIx64 " in %u", ++line, bits(p[0]),
                        bits(p[1]), system);
            result(have[system], e, n);
        }
        for (std::uint16_t from = 1; from <= 5; ++from) {
            if (!have[from]) continue;
            for (std::uint16_t to = 1; to <= 5; ++to) {
                for (const References& r : kReferences) {
                    double e = 0, n = 0;
                    const ortula_logical ok =
                        trans(in[from][0], in[from][1], from, r.in, 0, &e, &n, to, r.out, 0, 0);
                    std::printf("%05d trans %u/%u -> %u/%u", ++line, from, r.in, to, r.out);
                    result(ok, e, n);
                }
            }
        }
        // Strip changes, every grid, strips 0 to 6.
        for (std::uint16_t system = 2; system <= 5; ++system) {
            if (!have[system]) continue;
            for (std::uint16_t strip = 0; strip <= 6; ++strip) {
                double e = 0, n = 0;
                const ortula_logical ok =
                    meritrans(in[system][0], in[system][1], &e, &n, system, 0, strip);
                std::printf("%05d meritrans %u strip %u", ++line, system, strip);
                result(ok, e, n);
                const ortula_logical viaTrans =
                    trans(in[system][0], in[system][1], system, 0, 0, &e, &n, system, 0, 0, strip);
                std::printf("%05d trans %u strip %u", ++line, system, strip);
                result(viaTrans, e, n);
            }
        }
        // Packed angles both ways.
        double dms[2] = {};
        const ortula_logical packed = trans(p[0], p[1], 1, 0, 0, &dms[0], &dms[1], 1, 0, 1, 0);
        std::printf("%05d packed", ++line);
        result(packed, dms[0], dms[1]);
        double back[2] = {};
        const ortula_logical unpacked =
            trans(dms[0], dms[1], 1, 0, 1, &back[0], &back[1], 1, 0, 0, 0);
        std::printf("%05d unpacked", ++line);
        result(unpacked, back[0], back[1]);
        double grid[2] = {};
        const ortula_logical fromPacked =
            trans(dms[0], dms[1], 1, 1, 1, &grid[0], &grid[1], 2, 4, 0, 0);
        std::printf("%05d packed to gk3 on 4", ++line);
        result(fromPacked, grid[0], grid[1]);
    }

    // Distances between all pairs of points, on several ellipsoids, and in
    // packed form.
    for (const auto& a : kPoints) {
        for (const auto& b : kPoints) {
            for (std::uint16_t ellipsoid : {0, 2, 4, 10, 100}) {
                double d = 0;
                const ortula_logical ok = distanz(a[0], a[1], b[0], b[1], &d, ellipsoid, 0);
                std::printf("%05d distanz %u", ++line, ellipsoid);
                result(ok, d, 0.0);
            }
            double packedA[2], packedB[2];
            trans(a[0], a[1], 1, 0, 0, &packedA[0], &packedA[1], 1, 0, 1, 0);
            trans(b[0], b[1], 1, 0, 0, &packedB[0], &packedB[1], 1, 0, 1, 0);
            double d = 0;
            const ortula_logical ok =
                distanz(packedA[0], packedA[1], packedB[0], packedB[1], &d, 1, 1);
            std::printf("%05d distanz packed", ++line);
            result(ok, d, 0.0);
        }
    }
    return 0;
}
