// The catalogue queries: the reference tables of src/refdata as the C
// records of ortula.h, and the name lookups.
#include <array>
#include <cstdio>

#include "geodesy/bmn.h"
#include "refdata/coordinate_systems.h"
#include "refdata/epsg_codes.h"
#include "refdata/error_catalogue.h"
#include "refdata/error_numbers.h"
#include "refdata/name_lookup.h"
#include "refdata/reference_systems.h"
#include "ortula.h"

namespace {

using namespace ortula;

// The row count of kCoordinateSystems, taken from the array's size, so it follows the table
// without a separate constant.
constexpr std::size_t kSystems = sizeof kCoordinateSystems / sizeof kCoordinateSystems[0];

// Builds one C record per coordinate-system row, in table order. Because ortula_system_by_number
// returns entry number - 1, row n - 1 of the table must hold system n.
constexpr std::array<ortula_system, kSystems> systemRecords() {
    std::array<ortula_system, kSystems> records{};
    for (std::size_t i = 0; i < kSystems; ++i) {
        const CoordinateSystem& row = kCoordinateSystems[i];
        // The geographic system reports a scale factor of 1.0 whatever its grid entry holds; every
        // other system copies its grid's scale factor.
        records[i] = {row.number,
                      row.name,
                      row.title,
                      row.defaultReference,
                      row.firstStrip,
                      row.lastStrip,
                      row.number == kGeographic ? 1.0 : row.grid.scaleFactor};
    }
    return records;
}
// Built during compilation, so lookups hand out pointers into a fixed array and do no work at run
// time.
constexpr std::array<ortula_system, kSystems> kSystemRecords = systemRecords();

// Datums are numbered from 1, so datum n goes into record n - 1. Its first name doubles as the
// primary name, and the full name list is passed along as well.
constexpr std::array<ortula_datum, kBuiltInReferenceSystems> datumRecords() {
    std::array<ortula_datum, kBuiltInReferenceSystems> records{};
    for (std::uint16_t number = 1; number <= kBuiltInReferenceSystems; ++number) {
        const ReferenceSystem& row = referenceSystem(number);
        const PublishedShift& p = row.toCommonFrame;
        records[number - 1] = {number,
                               row.names[0],
                               row.names,
                               row.title,
                               row.ellipsoidName,
                               row.ellipsoid.a,
                               row.ellipsoid.b,
                               {p.shiftX, p.shiftY, p.shiftZ},
                               {p.rotationX, p.rotationY, p.rotationZ},
                               p.scalePpm,
                               row.epsg,
                               row.area.west,
                               row.area.east,
                               row.area.south,
                               row.area.north};
    }
    return records;
}
constexpr std::array<ortula_datum, kBuiltInReferenceSystems> kDatumRecords = datumRecords();

// Converts the booleans to 0 or 1. Any axis order other than northEast becomes
// ORTULA_AXIS_EAST_NORTH.
ortula_epsg epsgRecord(const EpsgCode& row) {
    return {row.code,
            row.name,
            row.system,
            row.reference,
            row.strip,
            row.south ? 1 : 0,
            row.axes == AxisOrder::northEast ? ORTULA_AXIS_NORTH_EAST : ORTULA_AXIS_EAST_NORTH,
            row.plainEasting ? 1 : 0};
}

// The EPSG records, made once on first use (the table rows live in another
// translation unit, so the pointers into them are known only at run time).
const ortula_epsg* epsgRecords(std::size_t& count) {
    // At most 256 rows are copied. The loop stops at the first null from epsgCodeAt or when the
    // array is full, and count records how many were filled.
    struct Records {
        std::array<ortula_epsg, 256> rows{};
        std::size_t count = 0;
        Records() {
            for (const EpsgCode* row; (row = epsgCodeAt(count)) != nullptr && count < rows.size();)
                rows[count++] = epsgRecord(*row);
        }
    };
    // A function-local static, so it is built once on the first call; C++ makes that first
    // initialisation thread-safe.
    static const Records records;
    count = records.count;
    return records.rows.data();
}

// Null becomes an empty view, so the parsers below never receive a null pointer.
std::string_view textOf(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

extern "C" {

const ortula_system* ortula_system_by_number(uint16_t number) {
    return isCoordinateSystem(number) ? &kSystemRecords[number - 1] : nullptr;
}

int ortula_strip_info(uint16_t system, uint16_t strip, ortula_strip* out) {
    // The geographic system has no strips, so it is refused just like an unknown system number.
    if (!isCoordinateSystem(system) || system == kGeographic) return kNotAGrid;
    if (!hasStrip(system, strip)) return kNoSuchStrip;
    // Zero-initialised, and copied to *out only on success, so on an error *out is left untouched.
    ortula_strip info{};
    info.central_meridian = centralMeridian(coordinateSystem(system).grid, strip);
    if (system == kBmn) {
        info.false_easting = kBmnStrips[strip - 1].falseEasting;
        info.false_northing = -kBmnNorthingOffset;
        std::snprintf(info.name, sizeof info.name, "%s", kBmnStripNames[strip - 1]);
    } else {
        // All systems other than BMN use a computed false easting: strip 3 gets 3 * kStripMillions
        // + kFalseEasting. The name is the strip number in decimal, truncated to the buffer by
        // snprintf.
        info.false_easting = strip * kStripMillions + kFalseEasting;
        info.false_northing = 0;
        std::snprintf(info.name, sizeof info.name, "%u", static_cast<unsigned>(strip));
    }
    *out = info;
    return kOk;
}

const ortula_datum* ortula_datum_by_number(uint16_t number) {
    return isBuiltIn(number) ? &kDatumRecords[number - 1] : nullptr;
}

// Linear search over the built records. If a code appears twice, the first row wins; an unknown
// code gives null.
const ortula_epsg* ortula_epsg_by_code(int code) {
    std::size_t count;
    const ortula_epsg* records = epsgRecords(count);
    for (std::size_t i = 0; i < count; ++i)
        if (records[i].code == code) return &records[i];
    return nullptr;
}

const ortula_epsg* ortula_epsg_at(size_t index) {
    std::size_t count;
    const ortula_epsg* records = epsgRecords(count);
    // An index past the end gives null, so a caller can walk the table until null.
    return index < count ? &records[index] : nullptr;
}

// Reads epsgCodeAt directly rather than the capped copy. kDefaultReference is first replaced by
// the system's default datum. Any nonzero south matches southern rows. Returns 0 when no row
// matches.
int ortula_epsg_code(uint16_t system, uint16_t ref, uint16_t strip, int south) {
    if (ref == kDefaultReference) ref = defaultReferenceSystem(system);
    for (std::size_t i = 0; const EpsgCode* row = epsgCodeAt(i); ++i) {
        if (row->system == system && row->reference == ref && row->strip == strip &&
            row->south == (south != 0))
            return row->code;
    }
    return 0;
}

int ortula_parse_crs(const char* text, ortula_crs* out) {
    NamedSystem named;
    // A parser's error is returned unchanged, and *out is written only on success; the same holds
    // for the two parse functions below.
    if (const int error = parseCoordinateSystem(textOf(text), named)) return error;
    *out = {named.system, named.reference, named.strip, named.epsg};
    return kOk;
}

int ortula_parse_datum(const char* text, uint16_t* ref) {
    std::uint16_t number;
    if (const int error = parseReferenceSystem(textOf(text), number)) return error;
    *ref = number;
    return kOk;
}

int ortula_parse_strip(const char* text, uint16_t* strip) {
    std::uint16_t number;
    if (const int error = parseStrip(textOf(text), number)) return error;
    *strip = number;
    return kOk;
}

int ortula_error_at(size_t index) { return errorNumberAt(index); }

}  // extern "C"
