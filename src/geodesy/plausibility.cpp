/*
 * Works out, once per request, which plausibility tests apply, so the per-point tests read only
 * the returned plan. Each requested test bit fills its own fields, and `any` tells callers whether
 * there is anything to test.
 */
#include "geodesy/plausibility.h"

#include <initializer_list>

namespace ortula {
namespace {

// Gauss-Krueger and UTM eastings carry their strip in the millions.
bool isStripGrid(std::uint16_t system) {
    return system == kGaussKrueger3 || system == kUtm || system == kGaussKrueger6;
}

}  // namespace

PlausibilityPlan planPlausibility(unsigned checks, std::uint16_t systemIn, bool packedIn,
                                  std::uint16_t systemOut, std::uint16_t strip,
                                  std::uint16_t referenceIn, std::uint16_t referenceOut) {
    PlausibilityPlan p;
    if (checks & kCheckCoordinates) {
        p.geographicIn = systemIn == kGeographic;
        p.packedIn = packedIn;
    }
    if (checks & kCheckStrips) {
        if (isStripGrid(systemIn)) {
            p.stripGridIn = systemIn;
            p.meridianTest = systemIn == kGaussKrueger3;
        }
        // Strip 0 asks for the nearest strip and is never checked; a geographic target has no
        // strips.
        if (strip != 0 && isCoordinateSystem(systemOut) && systemOut != kGeographic) {
            if (!hasStrip(systemOut, strip)) p.requestError = kNoSuchStrip;
            if (isStripGrid(systemOut)) p.forcedStrip = strip;
        }
    }
    if (checks & kCheckArea) {
        for (const std::uint16_t reference : {referenceIn, referenceOut}) {
            // Datums of the whole globe need no test.
            if (!isBuiltIn(reference) || referenceSystem(reference).area.south <= -90) continue;
            // When input and output share one datum, its area goes in the list only once.
            if (p.areaCount == 1 && p.areaReference[0] == reference) continue;
            p.areaReference[p.areaCount++] = reference;
        }
    }
    // meridianTest and packedIn are left out, since they only refine the tests that geographicIn
    // and stripGridIn switch on.
    p.any = p.geographicIn || p.stripGridIn || p.requestError || p.areaCount || p.forcedStrip;
    return p;
}

}  // namespace ortula
