#include "refdata/ellipsoids.h"

#include "interface/module_state.h"

namespace ortula {
namespace {

struct Ellipsoid {
    double a;  // semi-major axis, metres
    double b;  // semi-minor axis, metres
};

// Both axes are stored as published and used as they stand: b is never
// derived from a flattening, which would differ in the last decimals.
// Ellipsoid k carries reference system k, so Bessel 1841 appears once for
// each of the five Bessel datums, and GRS 80 and WGS 84 stay two rows that
// differ only in b.
constexpr Ellipsoid kEllipsoids[] = {
    {6377397.155, 6356078.9628},    //  1 Bessel 1841
    {6378388.0, 6356911.946},       //  2 International 1924 (Hayford)
    {6378245.0, 6356863.0188},      //  3 Krassowsky 1940
    {6378137.0, 6356752.31414},     //  4 GRS 80
    {6377397.155, 6356078.9628},    //  5 Bessel 1841
    {6378249.145, 6356514.87},      //  6 Clarke 1880
    {6377397.155, 6356078.9628},    //  7 Bessel 1841
    {6377397.155, 6356078.9628},    //  8 Bessel 1841
    {6377397.155, 6356078.9628},    //  9 Bessel 1841
    {6378137.0, 6356752.314245},    // 10 WGS 84
    {6378135.0, 6356750.520016},    // 11 WGS 72
};
constexpr std::uint16_t kBuiltInCount = sizeof kEllipsoids / sizeof kEllipsoids[0];

}  // namespace

bool konstellipsoid(std::uint16_t ellipsoid, double& a, double& b) {
    if (ellipsoid >= 1 && ellipsoid <= kBuiltInCount) {
        a = kEllipsoids[ellipsoid - 1].a;
        b = kEllipsoids[ellipsoid - 1].b;
        return true;
    }
    // The user ellipsoids are read afresh at every lookup, so a later
    // transpar takes effect at once.  A positive semi-major axis means the
    // user datum has been stored.
    const UserParameters& user = moduleState.userParameters;
    if (ellipsoid == 101) {
        if (!(user.semiMajorAxis1 > 0.0)) return fail(61);
        a = user.semiMajorAxis1;
        b = user.semiMinorAxis1;
        return true;
    }
    if (ellipsoid == 102) {
        if (!(user.semiMajorAxis2 > 0.0)) return fail(60);
        a = user.semiMajorAxis2;
        b = user.semiMinorAxis2;
        return true;
    }
    return fail(62);
}

}  // namespace ortula
