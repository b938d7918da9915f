// The table is made at compile time: a handful of codes written out, and
// the WGS 84 and ETRS89 UTM zones generated with their names.
#include "refdata/epsg_codes.h"

#include <array>

#include "ortula.h"
#include "refdata/coordinate_systems.h"

namespace ortula {
namespace {

// Datums of the table (reference-system numbers).
constexpr std::uint16_t kDhdn = ORTULA_REF_DHDN, kPulkovo = ORTULA_REF_PULKOVO,
                        kEtrs89 = ORTULA_REF_ETRS89, kMgi = ORTULA_REF_MGI,
                        kWgs84 = ORTULA_REF_WGS84;

constexpr EpsgCode row(int code, std::uint16_t system, std::uint16_t reference, std::uint16_t strip,
                       AxisOrder axes, const char* name) {
    EpsgCode entry{code, system, reference, strip, false, axes, false, {}};
    for (std::size_t i = 0; name[i] != '\0' && i + 1 < sizeof entry.name; ++i)
        entry.name[i] = name[i];
    return entry;
}

// "<datum> / UTM zone <z><N|S>", plain eastings, easting first.
constexpr EpsgCode utmRow(int code, std::uint16_t reference, const char* datum, int zone,
                          bool south) {
    EpsgCode entry =
        row(code, kUtm, reference, static_cast<std::uint16_t>(zone), AxisOrder::eastNorth, datum);
    std::size_t n = 0;
    while (entry.name[n] != '\0') ++n;
    for (const char c : " / UTM zone ") entry.name[n++] = c;
    --n;  // over the literal's NUL
    if (zone >= 10) entry.name[n++] = static_cast<char>('0' + zone / 10);
    entry.name[n++] = static_cast<char>('0' + zone % 10);
    entry.name[n++] = south ? 'S' : 'N';
    entry.south = south;
    entry.plainEasting = true;
    return entry;
}

// Geographic codes are latitude first in EPSG, and so are the Gauss-
// Krueger codes, the Austrian GK codes of BMN included (northing X before
// easting Y, EPSG's coordinate system 4530); UTM is easting first.
constexpr EpsgCode kWrittenOut[] = {
    row(2166, kGaussKrueger3, kPulkovo, 3, AxisOrder::northEast,
        "Pulkovo 1942(83) / Gauss Kruger zone 3"),
    row(2167, kGaussKrueger3, kPulkovo, 4, AxisOrder::northEast,
        "Pulkovo 1942(83) / Gauss Kruger zone 4"),
    row(2168, kGaussKrueger3, kPulkovo, 5, AxisOrder::northEast,
        "Pulkovo 1942(83) / Gauss Kruger zone 5"),
    row(4178, kGeographic, kPulkovo, 0, AxisOrder::northEast, "Pulkovo 1942(83)"),
    row(4258, kGeographic, kEtrs89, 0, AxisOrder::northEast, "ETRS89"),
    row(4312, kGeographic, kMgi, 0, AxisOrder::northEast, "MGI"),
    row(4314, kGeographic, kDhdn, 0, AxisOrder::northEast, "DHDN"),
    row(4326, kGeographic, kWgs84, 0, AxisOrder::northEast, "WGS 84"),
    row(31257, kBmn, kMgi, 1, AxisOrder::northEast, "MGI / Austria GK M28"),
    row(31258, kBmn, kMgi, 2, AxisOrder::northEast, "MGI / Austria GK M31"),
    row(31259, kBmn, kMgi, 3, AxisOrder::northEast, "MGI / Austria GK M34"),
    row(31466, kGaussKrueger3, kDhdn, 2, AxisOrder::northEast,
        "DHDN / 3-degree Gauss-Kruger zone 2"),
    row(31467, kGaussKrueger3, kDhdn, 3, AxisOrder::northEast,
        "DHDN / 3-degree Gauss-Kruger zone 3"),
    row(31468, kGaussKrueger3, kDhdn, 4, AxisOrder::northEast,
        "DHDN / 3-degree Gauss-Kruger zone 4"),
    row(31469, kGaussKrueger3, kDhdn, 5, AxisOrder::northEast,
        "DHDN / 3-degree Gauss-Kruger zone 5"),
};
constexpr std::size_t kWrittenOutCount = sizeof kWrittenOut / sizeof kWrittenOut[0];

// ETRS89 zones 32 and 33 (Germany and Austria), and every WGS 84 zone.
constexpr int kEtrs89Zones[] = {32, 33};
constexpr std::size_t kCount = kWrittenOutCount + 2 + 2 * 60;

// All rows in ascending order of codes: the written-out rows are sorted and
// lie below 25832; the UTM codes 258zz, 326zz and 327zz follow in order,
// with 31257 to 31469 between the ETRS89 and the WGS 84 zones.
constexpr std::array<EpsgCode, kCount> table() {
    std::array<EpsgCode, kCount> rows{};
    std::size_t n = 0;
    std::size_t written = 0;
    while (written < kWrittenOutCount && kWrittenOut[written].code < 25800)
        rows[n++] = kWrittenOut[written++];
    for (const int zone : kEtrs89Zones)
        rows[n++] = utmRow(25800 + zone, kEtrs89, "ETRS89", zone, false);
    while (written < kWrittenOutCount) rows[n++] = kWrittenOut[written++];
    for (int zone = 1; zone <= 60; ++zone)
        rows[n++] = utmRow(32600 + zone, kWgs84, "WGS 84", zone, false);
    for (int zone = 1; zone <= 60; ++zone)
        rows[n++] = utmRow(32700 + zone, kWgs84, "WGS 84", zone, true);
    return rows;
}
constexpr std::array<EpsgCode, kCount> kTable = table();

constexpr bool ascending() {
    for (std::size_t i = 1; i < kCount; ++i)
        if (!(kTable[i - 1].code < kTable[i].code)) return false;
    return true;
}
static_assert(ascending(), "EPSG codes in ascending order");

}  // namespace

const EpsgCode* epsgCodeAt(std::size_t index) {
    return index < kTable.size() ? &kTable[index] : nullptr;
}

const EpsgCode* epsgCode(int code) {
    std::size_t low = 0, high = kTable.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (kTable[middle].code < code)
            low = middle + 1;
        else
            high = middle;
    }
    return low < kTable.size() && kTable[low].code == code ? &kTable[low] : nullptr;
}

}  // namespace ortula
