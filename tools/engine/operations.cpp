/*
 * Turns the run's Config into one PointOperation over the ortula library. makeOperation builds a
 * library context, applies the user datum, range test and plausibility settings, and hands a
 * shared handle to the chosen class. Each class keeps its fixed request (spec, reference, format)
 * and offers three const paths over that request: convert() for a whole block through the
 * library's array calls with one status per point, test() for a single point, and explain() for
 * the library's sentence about a point. The geodesic variant runs the library's distance only as a
 * test and computes the result itself with GeographicLib.
 */
#include "operations.h"

#include <cmath>
#include <limits>

#if ORTULA_HAVE_GEOGRAPHICLIB
#include <GeographicLib/Geodesic.hpp>
#endif

#include "config.h"
#include "ortula.h"

namespace ortula::cli {
namespace {

// Byte step between neighbouring values in each input and output vector; the vectors hold plain
// doubles back to back, so every array call gets this step for all its columns.
constexpr std::size_t kStride = sizeof(double);

// Every language other than de is asked of the library as English.
int languageOf(Language language) {
    return language == Language::de ? ORTULA_LANGUAGE_DE : ORTULA_LANGUAGE_EN;
}

// The text an ortula_..._explain call writes, `explain(buffer, size)`,
// however long it is.
template <typename Explain>
std::string sentence(Explain explain) {
    // The code takes the returned length as the full text's length, even when that length exceeds
    // the buffer.
    char buffer[512];
    const std::size_t length = explain(buffer, sizeof buffer);
    // A length below the buffer size means the text and its terminating NUL fitted, and the text
    // is read up to that NUL.
    if (length < sizeof buffer) return buffer;
    // Otherwise a second call gets room for the text plus terminator; e.g. a length of 700 gives a
    // 701-byte string, which is cut back to 700 so the terminator is not part of the result.
    std::string text(length + 1, '\0');
    explain(text.data(), text.size());
    text.resize(length);
    return text;
}

// The library's settings for the run (range tests, user datum), shared by
// every thread: conversions only read it.
using ContextHandle = std::shared_ptr<ortula_ctx>;

// Conversion between two coordinate systems with the run's input and output systems, references
// and angle formats, held in one ortula_trans_spec filled once.
class TransOperation final : public PointOperation {
  public:
    TransOperation(ContextHandle context, const Config& config) : context_(std::move(context)) {
        spec_.system_in = config.in.system;
        spec_.ref_in = config.refIn;
        // Packed DMS only when dmsIn is set, otherwise decimal degrees; the output side follows
        // dmsOut in the same way.
        spec_.angle_format_in = config.dmsIn ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES;
        spec_.system_out = config.out.system;
        spec_.ref_out = config.refOut;
        spec_.angle_format_out = config.dmsOut ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES;
        spec_.strip = config.strip;
    }

    // The whole block in one library call: in[0] and in[1] give the two coordinates, out[0] and
    // out[1] receive the results, and status gets one number per point.
    void convert(PointArrays& p) const override {
        ortula_trans_array(context_.get(), &spec_, p.count, p.in[0].data(), kStride, p.in[1].data(),
                           kStride, p.out[0].data(), kStride, p.out[1].data(), kStride,
                           p.status.data());
    }

    // The converted values are thrown away; only the library's status is returned.
    int test(const double* in) const override {
        double x = 0, y = 0;
        return ortula_trans(context_.get(), &spec_, in[0], in[1], &x, &y, nullptr);
    }

    std::string explain(const PointArrays& p, std::size_t i, Language language) const override {
        return sentence([&](char* buffer, std::size_t size) {
            return ortula_trans_explain(context_.get(), &spec_, p.in[0][i], p.in[1][i],
                                        languageOf(language), buffer, size);
        });
    }

  private:
    ContextHandle context_;
    ortula_trans_spec spec_{};
};

// Uses only the input system, the input reference and the strip from the config; the output side
// of the config is not read.
class MeritransOperation final : public PointOperation {
  public:
    MeritransOperation(ContextHandle context, const Config& config)
        : context_(std::move(context)),
          system_(config.in.system),
          ref_(config.refIn),
          strip_(config.strip) {}

    // Same layout as TransOperation::convert: two input columns, two output columns, one status
    // per point.
    void convert(PointArrays& p) const override {
        ortula_meritrans_array(context_.get(), system_, ref_, strip_, p.count, p.in[0].data(),
                               kStride, p.in[1].data(), kStride, p.out[0].data(), kStride,
                               p.out[1].data(), kStride, p.status.data());
    }

    int test(const double* in) const override {
        double x = 0, y = 0;
        return ortula_meritrans(context_.get(), system_, ref_, strip_, in[0], in[1], &x, &y);
    }

    std::string explain(const PointArrays& p, std::size_t i, Language language) const override {
        return sentence([&](char* buffer, std::size_t size) {
            return ortula_meritrans_explain(context_.get(), system_, ref_, strip_, p.in[0][i],
                                            p.in[1][i], languageOf(language), buffer, size);
        });
    }

  private:
    ContextHandle context_;
    std::uint16_t system_, ref_, strip_;
};

// Shared by both distance operations, so the plain and the geodesic paths explain a failed point
// with the same library call on the same four inputs.
std::string explainDistance(const ortula_ctx* context, std::uint16_t ref, std::uint16_t format,
                            const PointArrays& p, std::size_t i, Language language) {
    return sentence([&](char* buffer, std::size_t size) {
        return ortula_distance_explain(context, ref, format, p.in[0][i], p.in[1][i], p.in[2][i],
                                       p.in[3][i], languageOf(language), buffer, size);
    });
}

// Distance between the two points held in in[0] to in[3], written to out[0] alone; the angles are
// packed DMS when dmsIn is set.
class DistanzOperation final : public PointOperation {
  public:
    DistanzOperation(ContextHandle context, const Config& config)
        : context_(std::move(context)),
          ref_(config.refIn),
          format_(config.dmsIn ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES) {}

    void convert(PointArrays& p) const override {
        ortula_distance_array(context_.get(), ref_, format_, p.count, p.in[0].data(), kStride,
                              p.in[1].data(), kStride, p.in[2].data(), kStride, p.in[3].data(),
                              kStride, p.out[0].data(), kStride, p.status.data());
    }

    int test(const double* in) const override {
        double distance = 0;
        return ortula_distance(context_.get(), ref_, format_, in[0], in[1], in[2], in[3],
                               &distance);
    }

    std::string explain(const PointArrays& p, std::size_t i, Language language) const override {
        return explainDistance(context_.get(), ref_, format_, p, i, language);
    }

  private:
    ContextHandle context_;
    std::uint16_t ref_, format_;
};

#if ORTULA_HAVE_GEOGRAPHICLIB
// The exact geodesic between the two points on the ellipsoid of --ref, by
// Karney's algorithm as GeographicLib implements it, with the azimuths at
// both ends.  The library tests the points as for its own distance (the
// plausibility tests; the range tests only of packed DMS input, which the
// library turns into degrees).
class GeodesicOperation final : public PointOperation {
  public:
    // The ellipsoid arrives as semi-axes a and b and is handed to GeographicLib as a and the
    // flattening (a - b) / a; e.g. a = 100 and b = 99 give a flattening of 0.01.
    GeodesicOperation(ContextHandle context, ContextHandle tests, std::uint16_t ref, double a,
                      double b, bool packed)
        : context_(std::move(context)),
          tests_(std::move(tests)),
          ref_(ref),
          format_(packed ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES),
          geodesic_(a, (a - b) / a) {}

    void convert(PointArrays& p) const override {
        // Written to all three outputs of a failed point, so such a point carries no result from
        // an earlier block.
        constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
        for (std::size_t i = 0; i < p.count; ++i) {
            double lon1 = p.in[0][i], lat1 = p.in[1][i], lon2 = p.in[2][i], lat2 = p.in[3][i];
            double approximation = 0;
            // The library's own distance runs only for its status; the value in approximation is
            // not used. It runs on tests_, which has range tests off for decimal degrees.
            int status = ortula_distance(tests_.get(), ref_, format_, lon1, lat1, lon2, lat2,
                                         &approximation);
            // GeographicLib takes decimal degrees, so packed DMS input is converted, the first
            // point and then the second, stopping at the first failure.
            if (status == 0 && format_ == ORTULA_PACKED_DMS) {
                status = toDegrees(lon1, lat1);
                if (status == 0) status = toDegrees(lon2, lat2);
            }
            // The point reports the status of the first step that failed, or 0.
            p.status[i] = static_cast<std::uint16_t>(status);
            if (status != 0) {
                p.out[0][i] = p.out[1][i] = p.out[2][i] = kNaN;
                continue;
            }
            double s12 = 0, azi1 = 0, azi2 = 0;
            // GeographicLib takes latitude before longitude, the reverse of the input columns.
            geodesic_.Inverse(lat1, lon1, lat2, lon2, s12, azi1, azi2);
            p.out[0][i] = s12;
            // Negative azimuths from Inverse get 360 added so that both lie in 0 to 360; e.g. -90
            // becomes 270.
            p.out[1][i] = azi1 < 0 ? azi1 + 360.0 : azi1;
            p.out[2][i] = azi2 < 0 ? azi2 + 360.0 : azi2;
        }
    }

    // The same library test that convert() applies first, without the DMS conversion that follows
    // it there.
    int test(const double* in) const override {
        double distance = 0;
        return ortula_distance(tests_.get(), ref_, format_, in[0], in[1], in[2], in[3], &distance);
    }

    std::string explain(const PointArrays& p, std::size_t i, Language language) const override {
        return explainDistance(tests_.get(), ref_, format_, p, i, language);
    }

  private:
    // Packed DMS to decimal degrees in place, posed as a geographic-to-geographic transform with
    // no reference; runs on context_, which keeps the run's range test setting.
    int toDegrees(double& lon, double& lat) const {
        ortula_trans_spec request{};
        request.system_in = request.system_out = ORTULA_GEOGRAPHIC;
        request.ref_in = request.ref_out = ORTULA_REF_NONE;
        request.angle_format_in = ORTULA_PACKED_DMS;
        request.angle_format_out = ORTULA_DECIMAL_DEGREES;
        return ortula_trans(context_.get(), &request, lon, lat, &lon, &lat, nullptr);
    }

    ContextHandle context_;
    ContextHandle tests_;  // the run's settings; range tests off for degrees
    std::uint16_t ref_, format_;
    GeographicLib::Geodesic geodesic_;
};
#endif  // ORTULA_HAVE_GEOGRAPHICLIB

}  // namespace

// Only the first `inputs` input vectors and the first `outputs` output vectors are resized, capped
// at 4 and 3; the others keep their size, while status always gets n entries.
void PointArrays::resize(std::size_t n, std::size_t inputs, std::size_t outputs) {
    count = n;
    for (std::size_t i = 0; i < inputs && i < in.size(); ++i) in[i].resize(n);
    for (std::size_t i = 0; i < outputs && i < out.size(); ++i) out[i].resize(n);
    status.resize(n);
}

// One context per call; every operation made here shares it through ContextHandle, and
// ortula_ctx_free runs when its last holder goes.
std::unique_ptr<PointOperation> makeOperation(const Config& config, std::string& error) {
    ContextHandle context(ortula_ctx_new(), ortula_ctx_free);
    if (!context) {
        error = tr(config.language, Msg::outOfMemory);
        return nullptr;
    }
    // A refused user datum ends the call with the library's reason in `error`.
    if (config.userDatum) {
        const int refused = ortula_ctx_set_user_datum(context.get(), config.userDatum->data());
        if (refused != 0) {
            error = tr(config.language, Msg::userDatumRefused,
                       {libraryFailure(config.language, refused)});
            return nullptr;
        }
    }
    // Range tests stay on unless noRangeCheck is set.
    ortula_ctx_set_range_check(context.get(), config.noRangeCheck ? 0 : 1);
    // The library's plausibility tests of every point, the datums' areas of
    // use included: a swapped or latitude-first point lands outside them.
    ortula_ctx_set_plausibility(context.get(), config.noSanityChecks ? 0u : ORTULA_CHECK_ALL);
    switch (config.command) {
        case Command::trans:
            return std::make_unique<TransOperation>(context, config);
        case Command::meritrans:
            return std::make_unique<MeritransOperation>(context, config);
        case Command::distanz: {
            if (!config.geodesic) return std::make_unique<DistanzOperation>(context, config);
#if ORTULA_HAVE_GEOGRAPHICLIB
            // A refIn of 0 is replaced by ORTULA_REF_BESSEL_DE.
            const std::uint16_t ref = config.refIn == 0 ? ORTULA_REF_BESSEL_DE : config.refIn;
            double a = 0, b = 0;
            // The user reference takes its semi-axes from the first two values of the user datum;
            // any other reference is looked up in the library's datum table, and a number the
            // table lacks is refused.
            if (ref == ORTULA_REF_USER && config.userDatum) {
                a = (*config.userDatum)[0];
                b = (*config.userDatum)[1];
            } else if (const ortula_datum* datum = ortula_datum_by_number(ref)) {
                a = datum->a;
                b = datum->b;
            } else {
                error = tr(config.language, Msg::refUnknown,
                           {std::to_string(ref),
                            libraryFailure(config.language, ORTULA_E_ELLIPSOID_UNKNOWN)});
                return nullptr;
            }
            // Decimal degrees were never range-tested on this path.
            ContextHandle tests = context;
            // For packed DMS input, tests and context stay one object; for decimal degrees, tests
            // becomes a separate clone whose range test is switched off, leaving context as it
            // was.
            if (!config.dmsIn) {
                tests.reset(ortula_ctx_clone(context.get()), ortula_ctx_free);
                if (!tests) {
                    error = tr(config.language, Msg::outOfMemory);
                    return nullptr;
                }
                ortula_ctx_set_range_check(tests.get(), 0);
            }
            return std::make_unique<GeodesicOperation>(context, tests, ref, a, b, config.dmsIn);
#else
            // The Windows build (Debian has no GeographicLib for mingw-w64).
            error = tr(config.language, Msg::geodesicNotBuilt);
            return nullptr;
#endif
        }
        // Any other command has no point operation here and gets a fixed, untranslated error text.
        default:
            error = "no operation";
            return nullptr;
    }
}

std::string library_version() { return ortula_version(); }

std::string library_rights_notice() {
    // One line each, the last without its line end.
    std::string notice = ortula_rights_notice();
    // Only one trailing line end is dropped, so the result ends without its final '\n'.
    if (!notice.empty() && notice.back() == '\n') notice.pop_back();
    return notice;
}

}  // namespace ortula::cli
