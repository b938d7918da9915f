// A deterministic table of mixed calls of the reentrant interface, shared by
// the tests that compare its results with the eight exports and across
// threads.  The points are drawn to reach every path: geographic points in
// decimal degrees and packed DMS, grid points in and near their strips, BMN
// points in all three bands, and a share of points outside every area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "ortula.h"

namespace ortula_test {

enum class CallKind { trans, meritrans, distance, transArray };

struct ApiCall {
    CallKind kind;
    ortula_trans_spec request;  // trans; meritrans uses system_in, ref_in, strip
    double x, y, x2, y2;        // x2, y2: the distance's second point
};

// The outcome of one call, compared bit for bit (NaN included).
struct ApiOutcome {
    int error = -1;
    double x = 0.0, y = 0.0;
    std::uint16_t strip = 0;

    bool operator==(const ApiOutcome& o) const {
        return error == o.error && std::memcmp(&x, &o.x, sizeof x) == 0 &&
               std::memcmp(&y, &o.y, sizeof y) == 0 && strip == o.strip;
    }
};

// Two user datums: the Bessel-to-GRS 80 parameters of reference system 1,
// and an Austrian-looking one with a rotation of every axis.
constexpr double kUserDatumA[11] = {6377397.155, 6356078.9628, 6378137.0, 6356752.31414,
                                    582.0,       105.0,        414.0,     -1.04,
                                    -0.35,       3.08,         1.0000083};
constexpr double kUserDatumB[11] = {6377397.155, 6356078.9628, 6378137.0,  6356752.314245,
                                    577.326,     90.129,       463.919,    5.137,
                                    1.474,       5.297,        1.000002423};

inline double packed(double degrees) {
    const double sign = degrees < 0 ? -1.0 : 1.0;
    const double a = degrees * sign;
    const double d = static_cast<int>(a);
    const double m = static_cast<int>((a - d) * 60);
    const double s = ((a - d) * 60 - m) * 60;
    return sign * (d * 10000 + m * 100 + s);
}

inline std::vector<ApiCall> makeMixedCalls(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](std::uint32_t k) { return static_cast<std::uint16_t>(rng() % k); };
    const auto uniform = [&](double lo, double hi) {
        return lo + (hi - lo) * (static_cast<double>(rng()) / 4294967296.0);
    };
    const std::uint16_t refs[] = {0, 0, 1, 2, 3, 4, 5, 6, 10, 11, 99, 100, 12};
    const auto point = [&](std::uint16_t system, std::uint16_t format, double& x, double& y) {
        if (pick(20) == 0) {  // anywhere, out of every area
            x = uniform(-4e7, 4e7);
            y = uniform(-4e7, 4e7);
            return;
        }
        switch (system) {
            case 1:
                x = uniform(-20.0, 40.0);
                y = uniform(30.0, 72.0);
                if (format != 0) {
                    x = packed(x);
                    y = packed(y);
                }
                return;
            case 2:
                x = (1 + pick(6)) * 1e6 + 500000 + uniform(-180000, 180000);
                y = uniform(5.0e6, 6.2e6);
                return;
            case 3:
                x = (30 + pick(5)) * 1e6 + 500000 + uniform(-300000, 300000);
                y = uniform(4.5e6, 6.5e6);
                return;
            case 4:
                x = (1 + pick(4)) * 1e6 + 500000 + uniform(-300000, 300000);
                y = uniform(5.0e6, 6.2e6);
                return;
            default:
                x = uniform(-1000, 901000);
                y = uniform(100000, 500000);
                return;
        }
    };
    std::vector<ApiCall> calls(n);
    for (ApiCall& c : calls) {
        c.kind = static_cast<CallKind>(pick(4));
        c.request.system_in = static_cast<std::uint16_t>(1 + pick(5));
        c.request.system_out = static_cast<std::uint16_t>(1 + pick(5));
        if (pick(50) == 0) c.request.system_out = 6;  // refused with 092
        c.request.ref_in = refs[pick(sizeof refs / sizeof refs[0])];
        c.request.ref_out = refs[pick(sizeof refs / sizeof refs[0])];
        c.request.angle_format_in = pick(4) == 0 ? 1 : 0;
        c.request.angle_format_out = pick(4) == 0 ? 1 : 0;
        c.request.strip = pick(3) == 0 ? static_cast<std::uint16_t>(pick(7)) : 0;
        if (c.kind == CallKind::distance) c.request.system_in = 1;
        point(c.request.system_in, c.kind == CallKind::meritrans ? 0 : c.request.angle_format_in,
              c.x, c.y);
        point(c.request.system_in, c.request.angle_format_in, c.x2, c.y2);
    }
    return calls;
}

// Runs one single-point call (trans, meritrans, distance) into `o`; trans
// writes its strip to `strip` unless that is null.  Leaves `o` as it is for
// transArray, which each caller runs in its own way.
inline void runSinglePoint(const ApiCall& c, const ortula_ctx* ctx, std::uint16_t* strip,
                           ApiOutcome& o) {
    switch (c.kind) {
        case CallKind::trans:
            o.error = ortula_trans(ctx, &c.request, c.x, c.y, &o.x, &o.y, strip);
            break;
        case CallKind::meritrans:
            o.error = ortula_meritrans(ctx, c.request.system_in, c.request.ref_in, c.request.strip,
                                       c.x, c.y, &o.x, &o.y);
            break;
        case CallKind::distance:
            o.error = ortula_distance(ctx, c.request.ref_in, c.request.angle_format_in, c.x, c.y,
                                      c.x2, c.y2, &o.x);
            break;
        case CallKind::transArray:
            break;
    }
}

// Runs one call.  transArray converts the pair (x, y), (x2, y2) in one
// interleaved batch and reports the second point.
inline ApiOutcome runCall(const ApiCall& c, const ortula_ctx* ctx) {
    ApiOutcome o;
    switch (c.kind) {
        case CallKind::trans:
        case CallKind::meritrans:
        case CallKind::distance:
            runSinglePoint(c, ctx, &o.strip, o);
            break;
        case CallKind::transArray: {
            double xy[4] = {c.x, c.y, c.x2, c.y2};
            std::uint16_t status[2];
            const std::size_t stride = 2 * sizeof(double);
            const std::size_t failed =
                ortula_trans_array(ctx, &c.request, 2, &xy[0], stride, &xy[1], stride, &xy[0],
                                   stride, &xy[1], stride, status);
            o.error = status[1];
            o.x = xy[2];
            o.y = xy[3];
            o.strip = static_cast<std::uint16_t>(failed);
            break;
        }
    }
    return o;
}

}  // namespace ortula_test
