/*
 * Puts the library's array conversions behind the PointOperation interface for trans, meritrans
 * and distanz, and adds a geodesic form of distanz computed with GeographicLib. makeOperation
 * builds one library context per run, with the user datum and the range-test setting, and gives a
 * shared handle to the operation it picks by command. Each operation's convert reads the in
 * columns of a PointArrays and writes its out columns plus one status per point. It expects each
 * array it touches to hold count elements, which PointArrays::resize provides. The library's
 * version and rights texts are turned from Windows-1252 into UTF-8 here.
 */
#include "library_operations.h"

#include <cmath>
#include <limits>

#include <GeographicLib/Geodesic.hpp>

#include "messages.h"
#include "ortula.h"
#include "ortula32.h"
#include "refdata/reference_systems.h"
#include "text_encoding.h"

namespace ortula::cli {
namespace {

// The distance between consecutive values handed with every array: each column is a contiguous
// vector of doubles, so one value's size.
constexpr std::size_t kStride = sizeof(double);

// The library's settings for the run (range tests, user datum), shared by
// every thread: conversions only read it.
using ContextHandle = std::shared_ptr<ortula_ctx>;

class TransOperation final : public PointOperation {
  public:
    // The request is built once, so each convert call only passes the arrays; dmsIn and dmsOut
    // pick packed DMS for input and output independently.
    TransOperation(ContextHandle context, const ConverterOptions& options, const RunPlan& plan)
        : context_(std::move(context)) {
        spec_.system_in = plan.in.system;
        spec_.ref_in = plan.refIn;
        spec_.angle_format_in = options.dmsIn ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES;
        spec_.system_out = plan.out.system;
        spec_.ref_out = plan.refOut;
        spec_.angle_format_out = options.dmsOut ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES;
        spec_.strip = plan.strip;
    }

    // One library call covers all count points: in[0] and in[1] are the two coordinates, and the
    // results go to out[0] and out[1] with a status per point.
    void convert(PointArrays& p) const override {
        ortula_trans_array(context_.get(), &spec_, p.count, p.in[0].data(), kStride, p.in[1].data(),
                           kStride, p.out[0].data(), kStride, p.out[1].data(), kStride,
                           p.status.data());
    }

  private:
    ContextHandle context_;
    ortula_trans_spec spec_{};
};

class MeritransOperation final : public PointOperation {
  public:
    MeritransOperation(ContextHandle context, const RunPlan& plan)
        : context_(std::move(context)),
          system_(plan.in.system),
          ref_(plan.refIn),
          strip_(plan.strip) {}

    void convert(PointArrays& p) const override {
        ortula_meritrans_array(context_.get(), system_, ref_, strip_, p.count, p.in[0].data(),
                               kStride, p.in[1].data(), kStride, p.out[0].data(), kStride,
                               p.out[1].data(), kStride, p.status.data());
    }

  private:
    ContextHandle context_;
    std::uint16_t system_, ref_, strip_;
};

class DistanzOperation final : public PointOperation {
  public:
    DistanzOperation(ContextHandle context, const ConverterOptions& options, const RunPlan& plan)
        : context_(std::move(context)),
          ref_(plan.refIn),
          format_(options.dmsIn ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES) {}

    // Two points per row, so four input columns, and a single output column.
    void convert(PointArrays& p) const override {
        ortula_distance_array(context_.get(), ref_, format_, p.count, p.in[0].data(), kStride,
                              p.in[1].data(), kStride, p.in[2].data(), kStride, p.in[3].data(),
                              kStride, p.out[0].data(), kStride, p.status.data());
    }

  private:
    ContextHandle context_;
    std::uint16_t ref_, format_;
};

// The exact geodesic between the two points on the ellipsoid of --ref, by
// Karney's algorithm as GeographicLib implements it, with the azimuths at
// both ends.  Packed DMS input is turned into degrees by the library itself.
class GeodesicOperation final : public PointOperation {
  public:
    // The flattening comes from the two semi-axes, f = (a - b) / a; for a = 6378137 and b =
    // 6356752.314 this gives about 1/298.257.
    GeodesicOperation(ContextHandle context, double a, double b, bool packed)
        : context_(std::move(context)), geodesic_(a, (a - b) / a), packed_(packed) {}

    void convert(PointArrays& p) const override {
        constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
        // Points go one at a time through GeographicLib, with no array call into the library.
        for (std::size_t i = 0; i < p.count; ++i) {
            double lon1 = p.in[0][i], lat1 = p.in[1][i], lon2 = p.in[2][i], lat2 = p.in[3][i];
            int status = 0;
            if (packed_) {
                status = toDegrees(lon1, lat1);
                // The second point is converted only if the first succeeded, so the status is the
                // first failure.
                if (status == 0) status = toDegrees(lon2, lat2);
            }
            p.status[i] = static_cast<std::uint16_t>(status);
            if (status != 0) {
                // A refused point gets NaN in all three outputs, so no value from an earlier block
                // is left in its place.
                p.out[0][i] = p.out[1][i] = p.out[2][i] = kNaN;
                continue;
            }
            double s12 = 0, azi1 = 0, azi2 = 0;
            // Inverse takes latitude before longitude, while the arrays hold longitude first.
            geodesic_.Inverse(lat1, lon1, lat2, lon2, s12, azi1, azi2);
            p.out[0][i] = s12;
            // Azimuths come back within -180 to 180 and are moved to 0 to 360; for example -45
            // becomes 315.
            p.out[1][i] = azi1 < 0 ? azi1 + 360.0 : azi1;
            p.out[2][i] = azi2 < 0 ? azi2 + 360.0 : azi2;
        }
    }

  private:
    // A geographic-to-geographic transformation with no reference change, from packed DMS to
    // decimal degrees, overwrites lon and lat in place and returns the library's status.
    int toDegrees(double& lon, double& lat) const {
        ortula_trans_spec request{};
        request.system_in = request.system_out = ORTULA_GEOGRAPHIC;
        request.ref_in = request.ref_out = ORTULA_REF_NONE;
        request.angle_format_in = ORTULA_PACKED_DMS;
        request.angle_format_out = ORTULA_DECIMAL_DEGREES;
        return ortula_trans(context_.get(), &request, lon, lat, &lon, &lat, nullptr);
    }

    ContextHandle context_;
    GeographicLib::Geodesic geodesic_;
    bool packed_;
};

}  // namespace

// Only the first `inputs` input and `outputs` output columns, capped at the arrays' sizes, are
// resized; the others keep their size, while status always gets n entries.
void PointArrays::resize(std::size_t n, std::size_t inputs, std::size_t outputs) {
    count = n;
    for (std::size_t i = 0; i < inputs && i < in.size(); ++i) in[i].resize(n);
    for (std::size_t i = 0; i < outputs && i < out.size(); ++i) out[i].resize(n);
    status.resize(n);
}

std::unique_ptr<PointOperation> makeOperation(const ConverterOptions& options, const RunPlan& plan,
                                              std::string& error) {
    // The context is freed by ortula_ctx_free once the operation holding the last handle is gone.
    ContextHandle context(ortula_ctx_new(), ortula_ctx_free);
    if (!context) {
        error = "out of memory";
        return nullptr;
    }
    if (plan.userDatum) {
        const int refused = ortula_ctx_set_user_datum(context.get(), plan.userDatum->data());
        if (refused != 0) {
            error =
                say(options.language, "--user-datum refused: ", "--user-datum zurückgewiesen: ") +
                libraryFailure(options.language, refused);
            return nullptr;
        }
    }
    // This is set before any operation takes the handle, and all of them read the same context.
    ortula_ctx_set_range_check(context.get(), options.rangeCheck ? 1 : 0);
    switch (options.command) {
        case Command::trans:
            return std::make_unique<TransOperation>(context, options, plan);
        case Command::meritrans:
            return std::make_unique<MeritransOperation>(context, plan);
        case Command::distanz: {
            if (!options.geodesic)
                return std::make_unique<DistanzOperation>(context, options, plan);
            // A reference of 0 is treated as reference 1.
            const std::uint16_t ref = plan.refIn == 0 ? 1 : plan.refIn;
            double a = 0, b = 0;
            // A user datum's first two values serve as the semi-axes; built-in references are
            // looked up at index ref - 1, and any other reference is refused with a library
            // failure text.
            if (ref == ORTULA_REF_USER && plan.userDatum) {
                a = (*plan.userDatum)[0];
                b = (*plan.userDatum)[1];
            } else if (ortula::isBuiltIn(ref)) {
                a = ortula::kReferenceSystems[ref - 1].ellipsoid.a;
                b = ortula::kReferenceSystems[ref - 1].ellipsoid.b;
            } else {
                error =
                    "--ref " + std::to_string(ref) + ": " + libraryFailure(options.language, 62);
                return nullptr;
            }
            return std::make_unique<GeodesicOperation>(context, a, b, options.dmsIn);
        }
        default:
            error = "no operation";
            return nullptr;
    }
}

std::string library_version() { return windows1252_to_utf8(version()); }

std::string library_rights_notice() {
    // Lines are separated by CR LF; a terminal wants LF alone.
    std::string notice = windows1252_to_utf8(urheber());
    std::string lines;
    for (const char c : notice)
        if (c != '\r') lines += c;
    return lines;
}

}  // namespace ortula::cli
