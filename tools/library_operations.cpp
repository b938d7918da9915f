#include "library_operations.h"

#include <cmath>
#include <limits>

#include <GeographicLib/Geodesic.hpp>

#include "messages.h"
#include "ortula32.h"
#include "refdata/ellipsoids.h"
#include "text_encoding.h"

namespace ortula::cli {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The number of the library's last failure; fehler() also forgets it, so the
// next refusal is reported on its own.
std::uint16_t lastFailure() {
    const char* text = fehler();
    int number = 0;
    for (int i = 0; i < 3 && text[i] >= '0' && text[i] <= '9'; ++i)
        number = number * 10 + (text[i] - '0');
    return static_cast<std::uint16_t>(number == 0 ? 999 : number);
}

class TransOperation final : public PointOperation {
  public:
    TransOperation(const ConverterOptions& options, const RunPlan& plan)
        : systemIn_(plan.in.system),
          refIn_(plan.refIn),
          formatIn_(options.dmsIn ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES),
          systemOut_(plan.out.system),
          refOut_(plan.refOut),
          formatOut_(options.dmsOut ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES),
          strip_(plan.strip) {}

    void convert(PointArrays& p) const override {
        for (std::size_t i = 0; i < p.count; ++i) {
            if (trans(p.in[0][i], p.in[1][i], systemIn_, refIn_, formatIn_, &p.out[0][i],
                      &p.out[1][i], systemOut_, refOut_, formatOut_, strip_) == ORTULA_TRUE) {
                p.status[i] = 0;
            } else {
                p.status[i] = lastFailure();
                p.out[0][i] = p.out[1][i] = kNaN;
            }
        }
    }

  private:
    ortula_number systemIn_, refIn_, formatIn_, systemOut_, refOut_, formatOut_, strip_;
};

class MeritransOperation final : public PointOperation {
  public:
    explicit MeritransOperation(const RunPlan& plan)
        : system_(plan.in.system), ref_(plan.refIn), strip_(plan.strip) {}

    void convert(PointArrays& p) const override {
        for (std::size_t i = 0; i < p.count; ++i) {
            if (meritrans(p.in[0][i], p.in[1][i], &p.out[0][i], &p.out[1][i], system_, ref_,
                          strip_) == ORTULA_TRUE) {
                p.status[i] = 0;
            } else {
                p.status[i] = lastFailure();
                p.out[0][i] = p.out[1][i] = kNaN;
            }
        }
    }

  private:
    ortula_number system_, ref_, strip_;
};

class DistanzOperation final : public PointOperation {
  public:
    DistanzOperation(const ConverterOptions& options, const RunPlan& plan)
        : ref_(plan.refIn), format_(options.dmsIn ? ORTULA_PACKED_DMS : ORTULA_DECIMAL_DEGREES) {}

    void convert(PointArrays& p) const override {
        for (std::size_t i = 0; i < p.count; ++i) {
            if (distanz(p.in[0][i], p.in[1][i], p.in[2][i], p.in[3][i], &p.out[0][i], ref_,
                        format_) == ORTULA_TRUE) {
                p.status[i] = 0;
            } else {
                p.status[i] = lastFailure();
                p.out[0][i] = kNaN;
            }
        }
    }

  private:
    ortula_number ref_, format_;
};

// The exact geodesic between the two points on the ellipsoid of --ref, by
// Karney's algorithm as GeographicLib implements it, with the azimuths at
// both ends.  Packed DMS input is turned into degrees by the library itself.
class GeodesicOperation final : public PointOperation {
  public:
    GeodesicOperation(double a, double b, bool packed)
        : geodesic_(a, (a - b) / a), packed_(packed) {}

    void convert(PointArrays& p) const override {
        for (std::size_t i = 0; i < p.count; ++i) {
            double lon1 = p.in[0][i], lat1 = p.in[1][i], lon2 = p.in[2][i], lat2 = p.in[3][i];
            p.status[i] = 0;
            if (packed_ && !(toDegrees(lon1, lat1) && toDegrees(lon2, lat2))) {
                p.status[i] = lastFailure();
                p.out[0][i] = p.out[1][i] = p.out[2][i] = kNaN;
                continue;
            }
            double s12 = 0, azi1 = 0, azi2 = 0;
            geodesic_.Inverse(lat1, lon1, lat2, lon2, s12, azi1, azi2);
            p.out[0][i] = s12;
            p.out[1][i] = azi1 < 0 ? azi1 + 360.0 : azi1;
            p.out[2][i] = azi2 < 0 ? azi2 + 360.0 : azi2;
        }
    }

  private:
    static bool toDegrees(double& lon, double& lat) {
        return trans(lon, lat, ORTULA_GEOGRAPHIC, ORTULA_REF_NONE, ORTULA_PACKED_DMS, &lon, &lat,
                     ORTULA_GEOGRAPHIC, ORTULA_REF_NONE, ORTULA_DECIMAL_DEGREES, 0) == ORTULA_TRUE;
    }

    GeographicLib::Geodesic geodesic_;
    bool packed_;
};

}  // namespace

void PointArrays::resize(std::size_t n, std::size_t inputs, std::size_t outputs) {
    count = n;
    for (std::size_t i = 0; i < inputs && i < in.size(); ++i) in[i].resize(n);
    for (std::size_t i = 0; i < outputs && i < out.size(); ++i) out[i].resize(n);
    status.resize(n);
}

std::unique_ptr<PointOperation> makeOperation(const ConverterOptions& options, const RunPlan& plan,
                                              std::string& error) {
    if (plan.userDatum) {
        const UserDatum& d = *plan.userDatum;
        if (transpar(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10]) !=
            ORTULA_TRUE) {
            error =
                say(options.language, "--user-datum refused: ", "--user-datum zurückgewiesen: ") +
                libraryFailure(options.language, lastFailure());
            return nullptr;
        }
    }
    if (options.rangeCheck) bereich(1);
    switch (options.command) {
        case Command::trans:
            return std::make_unique<TransOperation>(options, plan);
        case Command::meritrans:
            return std::make_unique<MeritransOperation>(plan);
        case Command::distanz: {
            if (!options.geodesic) return std::make_unique<DistanzOperation>(options, plan);
            double a = 0, b = 0;
            const std::uint16_t ref = plan.refIn;
            if (ref == ORTULA_REF_USER && plan.userDatum) {
                a = (*plan.userDatum)[0];
                b = (*plan.userDatum)[1];
            } else if (!ortula::konstellipsoid(ref == 0 ? 1 : ref, a, b)) {
                error =
                    "--ref " + std::to_string(ref) + ": " + libraryFailure(options.language, 62);
                return nullptr;
            }
            return std::make_unique<GeodesicOperation>(a, b, options.dmsIn);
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
