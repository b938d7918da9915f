// The state the eight exports keep between calls: the process-wide default
// settings, the stored error number, and the plans of the latest requests.
#pragma once

#include <cstdint>

#include "geodesy/distance_measurement.h"
#include "geodesy/settings.h"
#include "geodesy/strip_change.h"
#include "geodesy/transformation.h"
#include "ortula32.h"

namespace ortula {

// The plan of the latest request of one export.  Callers convert many points
// with the same numbers, and the plan depends only on them and the
// settings, so it is made again only when either changes.
template <typename Request, typename Plan>
struct PlanCache {
    bool valid = false;
    std::uint64_t settingsVersion = 0;
    Request request{};
    Plan plan{};

    // The plan for `request`, made by `make(plan)` unless it is at hand.
    template <typename Make>
    const Plan& get(const Request& wanted, std::uint64_t version, Make make) {
        if (!valid || settingsVersion != version || !(request == wanted)) {
            make(plan);
            request = wanted;
            settingsVersion = version;
            valid = true;
        }
        return plan;
    }
};

// Requests compare number by number: a caller builds them from separate
// 16-bit stores, which a wider load could not take over without a stall.
inline bool operator==(const TransRequest& a, const TransRequest& b) {
    return a.coordSystemIn == b.coordSystemIn && a.refSystemIn == b.refSystemIn &&
           a.angleFormatIn == b.angleFormatIn && a.coordSystemOut == b.coordSystemOut &&
           a.refSystemOut == b.refSystemOut && a.angleFormatOut == b.angleFormatOut &&
           a.strip == b.strip;
}

struct StripChangeRequest {
    std::uint16_t coordSystem, refSystem, strip;
};
inline bool operator==(const StripChangeRequest& a, const StripChangeRequest& b) {
    return a.coordSystem == b.coordSystem && a.refSystem == b.refSystem && a.strip == b.strip;
}

struct DistanceRequest {
    std::uint16_t refSystem, angleFormat;
};
inline bool operator==(const DistanceRequest& a, const DistanceRequest& b) {
    return a.refSystem == b.refSystem && a.angleFormat == b.angleFormat;
}

struct ModuleState {
    std::uint16_t lastError = 0;        // number of the latest failure, 0 = none
    Settings settings;                  // range switch (bereich), user datum (transpar)
    std::uint64_t settingsVersion = 0;  // counts the changes of `settings`
    PlanCache<TransRequest, TransPlan> transPlan;
    PlanCache<StripChangeRequest, StripChangePlan> stripChangePlan;
    PlanCache<DistanceRequest, DistancePlan> distancePlan;
};

// The one record per loaded library.  Shared by every call of the process
// without locking: callers make one call at a time.
extern ModuleState moduleState;

// The outcome of an export's operation as its logical result.  A failure
// stores its number for fehler; a success never clears a stored number.
inline ortula_logical report(int error) {
    if (error == 0) return ORTULA_TRUE;
    moduleState.lastError = static_cast<std::uint16_t>(error);
    return ORTULA_FALSE;
}

}  // namespace ortula
