// The conversions of the reentrant interface: one point, or many through a
// plan made once per call.
#include <cmath>
#include <cstring>
#include <limits>

#include "geodesy/distance_measurement.h"
#include "geodesy/strip_change.h"
#include "geodesy/transformation.h"
#include "api/ortula_context.h"
#include "ortula.h"

namespace {

using ortula::requestOf;
using ortula::settingsOf;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Value i of a strided array (strides in bytes).  Read and written as
// bytes: a stride may be any number of bytes (records packed without
// padding), and a double there need not be aligned; on x86 this is the
// same single move as a plain access.
double at(const double* base, std::size_t stride, std::size_t i) {
    double value;
    std::memcpy(&value, reinterpret_cast<const char*>(base) + i * stride, sizeof value);
    return value;
}
void put(double* base, std::size_t stride, std::size_t i, double value) {
    std::memcpy(reinterpret_cast<char*>(base) + i * stride, &value, sizeof value);
}

// Records point i's outcome: its number in status, NaN in place of the
// results of a failing point.  Returns 1 for a failure.
std::size_t settle(int error, std::uint16_t* status, std::size_t i) {
    if (status != nullptr) status[i] = static_cast<std::uint16_t>(error);
    return error != 0 ? 1 : 0;
}

// The arrays of one batch call of two coordinates.
struct Points {
    std::size_t n;
    const double* x;
    std::size_t xStride;
    const double* y;
    std::size_t yStride;
    double* xOut;
    std::size_t xOutStride;
    double* yOut;
    std::size_t yOutStride;
    std::uint16_t* status;
};

// The batch loop for plans of shape `Shape` (see transformation.h).  The
// common shapes get a loop of their own, without the tests of the steps
// they do not make: a plain projection then costs what the formulas cost.
template <unsigned Shape>
std::size_t transformAll(const ortula::TransPlan& plan, const Points& a) {
    std::size_t failed = 0;
    for (std::size_t i = 0; i < a.n; ++i) {
        ortula::TransResult result;
        const int error = ortula::runTransformationAs<Shape>(plan, at(a.x, a.xStride, i),
                                                             at(a.y, a.yStride, i), result);
        if (error != 0) result.x = result.y = kNaN;
        put(a.xOut, a.xOutStride, i, result.x);
        put(a.yOut, a.yOutStride, i, result.y);
        failed += settle(error, a.status, i);
    }
    return failed;
}

}  // namespace

extern "C" {

int ortula_trans(const ortula_ctx* ctx, const ortula_trans_spec* request, double x, double y,
                 double* x_out, double* y_out, uint16_t* strip_out) {
    ortula::TransResult result;
    const int error = ortula::transform(settingsOf(ctx), requestOf(*request), x, y, result);
    if (error != 0) return error;
    *x_out = result.x;
    *y_out = result.y;
    if (strip_out != nullptr) *strip_out = result.strip;
    return 0;
}

int ortula_meritrans(const ortula_ctx* ctx, uint16_t system, uint16_t ref, uint16_t strip, double x,
                     double y, double* x_out, double* y_out) {
    double e, n;
    const int error = ortula::changeStrip(settingsOf(ctx), system, ref, strip, x, y, e, n);
    if (error != 0) return error;
    *x_out = e;
    *y_out = n;
    return 0;
}

int ortula_distance(const ortula_ctx* ctx, uint16_t ref, uint16_t angle_format, double lon1,
                    double lat1, double lon2, double lat2, double* distance) {
    double d;
    const int error =
        ortula::measureDistance(settingsOf(ctx), ref, angle_format, lon1, lat1, lon2, lat2, d);
    if (error != 0) return error;
    *distance = d;
    return 0;
}

size_t ortula_trans_array(const ortula_ctx* ctx, const ortula_trans_spec* request, size_t n,
                          const double* x, size_t x_stride, const double* y, size_t y_stride,
                          double* x_out, size_t x_out_stride, double* y_out, size_t y_out_stride,
                          uint16_t* status) {
    if (n == 0) return 0;
    const ortula::TransPlan plan =
        ortula::plannedTransformation(settingsOf(ctx), requestOf(*request));
    const Points points{
        n, x, x_stride, y, y_stride, x_out, x_out_stride, y_out, y_out_stride, status,
    };
    // The shape is chosen once for the batch, so its loop is made for it.
    return ortula::withShape(
        plan, [&](auto shape) { return transformAll<decltype(shape)::value>(plan, points); });
}

size_t ortula_meritrans_array(const ortula_ctx* ctx, uint16_t system, uint16_t ref, uint16_t strip,
                              size_t n, const double* x, size_t x_stride, const double* y,
                              size_t y_stride, double* x_out, size_t x_out_stride, double* y_out,
                              size_t y_out_stride, uint16_t* status) {
    if (n == 0) return 0;
    const ortula::StripChangePlan plan =
        ortula::plannedStripChange(settingsOf(ctx), system, ref, strip);
    std::size_t failed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double e, north;
        const int error =
            ortula::runStripChange(plan, at(x, x_stride, i), at(y, y_stride, i), e, north);
        if (error != 0) e = north = kNaN;
        put(x_out, x_out_stride, i, e);
        put(y_out, y_out_stride, i, north);
        failed += settle(error, status, i);
    }
    return failed;
}

size_t ortula_distance_array(const ortula_ctx* ctx, uint16_t ref, uint16_t angle_format, size_t n,
                             const double* lon1, size_t lon1_stride, const double* lat1,
                             size_t lat1_stride, const double* lon2, size_t lon2_stride,
                             const double* lat2, size_t lat2_stride, double* distance,
                             size_t distance_stride, uint16_t* status) {
    if (n == 0) return 0;
    const ortula::DistancePlan plan = ortula::plannedDistance(settingsOf(ctx), ref, angle_format);
    std::size_t failed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double d;
        const int error =
            ortula::runDistance(plan, at(lon1, lon1_stride, i), at(lat1, lat1_stride, i),
                                at(lon2, lon2_stride, i), at(lat2, lat2_stride, i), d);
        if (error != 0) d = kNaN;
        put(distance, distance_stride, i, d);
        failed += settle(error, status, i);
    }
    return failed;
}

}  // extern "C"
