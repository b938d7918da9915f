#include "refdata/coordinate_systems.h"

namespace ortula {
namespace {

struct GridSystem {
    std::uint16_t number;
    Grid grid;
};

// Strip s of each grid has its central meridian at meridianZero + s*width.
// BMN keeps its meridian zero at fourteen decimals (not 22/3), so its strip
// centres 10d20', 13d20', 16d20' come out of this stored value.
constexpr GridSystem kGridSystems[] = {
    {2, {0.0, 3.0, 1.0}},               // Gauss-Krueger, 3 degree strips
    {3, {-183.0, 6.0, 0.9996}},         // UTM: zone 32 centred on 9 degrees
    {4, {-3.0, 6.0, 1.0}},              // Gauss-Krueger, 6 degree strips
    {5, {7.33333333333333, 3.0, 1.0}},  // BMN meridians M28, M31, M34
};
static_assert(kGridSystems[3].grid.meridianZero != 22.0 / 3.0,
              "BMN meridian zero is the stored fourteen decimals, not 22/3");

// Reference system meant by 0, indexed by coordinate system 1 to 5.
constexpr std::uint16_t kDefaultReference[] = {1, 1, 2, 3, 5};

}  // namespace

int konstkoordsys(std::uint16_t coordSystem, Grid& grid) {
    for (const GridSystem& row : kGridSystems) {
        if (row.number == coordSystem) {
            grid = row.grid;
            return 0;
        }
    }
    return 71;
}

std::uint16_t defaultReferenceSystem(std::uint16_t coordSystem) {
    if (coordSystem >= 1 && coordSystem <= 5) return kDefaultReference[coordSystem - 1];
    return 0;
}

}  // namespace ortula
