/*
 * Each function runs the lookups of reference data (prepareProjection, prepareDatum or
 * konstellipsoid) into a local structure, then hands that structure to one kernel. A nonzero
 * lookup number is returned at once, before any output reference is touched. geotorecht,
 * rechttogeo, rechttorecht and strecke then return 0 after the kernel has written its result.
 * geodatum and gktobmn return the kernel's own status instead.
 */
#include "by_number.h"

#include "geodesy/bmn.h"
#include "geodesy/datum.h"
#include "geodesy/distance.h"
#include "refdata/ellipsoids.h"
#include "refdata/error_numbers.h"

namespace ortula {

int geotorecht(double longitude, double latitude, std::uint16_t coordSystem,
               std::uint16_t ellipsoid, std::uint16_t strip, const UserDatum& user,
               GridPoint& result) {
    Projection p;
    if (const int error = prepareProjection(coordSystem, ellipsoid, user, p)) return error;
    result = projectToGrid(p, longitude, latitude, strip);
    return 0;
}

int rechttogeo(double easting, double northing, std::uint16_t coordSystem, std::uint16_t ellipsoid,
               const UserDatum& user, double& longitude, double& latitude) {
    Projection p;
    if (const int error = prepareProjection(coordSystem, ellipsoid, user, p)) return error;
    projectToGeographic(p, easting, northing, longitude, latitude);
    return 0;
}

int rechttorecht(double easting, double northing, std::uint16_t coordSystem,
                 std::uint16_t ellipsoid, std::uint16_t strip, const UserDatum& user,
                 GridPoint& result) {
    Projection p;
    if (const int error = prepareProjection(coordSystem, ellipsoid, user, p)) return error;
    result = moveToStrip(p, easting, northing, strip);
    return 0;
}

int gktobmn(double easting, double northing, std::uint16_t coordSystem, std::uint16_t ellipsoid,
            std::uint16_t strip, const UserDatum& user, double& bmnEasting, double& bmnNorthing) {
    // The strip is judged before anything is looked up, and toBmn reads the
    // projection only for a strip change.
    const std::uint16_t target = bmnStripFor(strip);
    // bmnStripFor gives 0 for a strip with no BMN counterpart. kBmnStrip is then returned before
    // any lookup, so a bad coordSystem or ellipsoid is not reported for such a strip.
    if (target == 0) return kBmnStrip;
    // The braces value-initialise the projection, so toBmn gets a defined object even when the
    // lookup below is skipped.
    Projection projection{};
    // Only a strip change needs the grid. For a strip that maps to itself, even an unknown
    // coordSystem or ellipsoid reaches toBmn.
    if (target != strip) {
        if (const int error = prepareProjection(coordSystem, ellipsoid, user, projection))
            return error;
    }
    // toBmn gets the caller's strip, not target, and its status is the result.
    return toBmn(projection, easting, northing, strip, bmnEasting, bmnNorthing);
}

int geodatum(double longitude, double latitude, std::uint16_t source, std::uint16_t target,
             const UserDatum& user, double& longitudeOut, double& latitudeOut) {
    DatumTerms terms;
    if (const int error = prepareDatum(source, target, user, terms)) return error;
    // shiftDatum's status is returned as it stands.
    return shiftDatum(terms, longitude, latitude, longitudeOut, latitudeOut);
}

int strecke(double longitude1, double latitude1, double longitude2, double latitude2,
            std::uint16_t ellipsoid, const UserDatum& user, double& distance) {
    EllipsoidAxes axes;
    // konstellipsoid fills the axes. distanceOn returns a plain value, so after a successful
    // lookup the result is always 0.
    if (const int error = konstellipsoid(ellipsoid, user, axes)) return error;
    distance = distanceOn(axes, longitude1, latitude1, longitude2, latitude2);
    return 0;
}

}  // namespace ortula
