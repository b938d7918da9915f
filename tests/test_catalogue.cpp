// The catalogue of ortula.h: systems, strips, datums, EPSG codes, names and
// error numbers.  Where a record states a number the conversions use (a
// central meridian, the seven parameters of a datum), the test converts a
// point and holds the record against the result, so that the catalogue
// cannot tell one thing while the library computes another.

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ortula.h"

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ------------------------------------------------------------------- systems

TEST(Catalogue, SystemsAreTheFiveOfTheLibrary) {
    // number, name, default datum, strips; from the grids' definitions
    struct Row {
        uint16_t number;
        const char* name;
        uint16_t defaultRef, first, last;
        double scale;
    };
    const Row rows[] = {
        {1, "geo", 1, 0, 0, 1.0},  {2, "gk3", 1, 0, 119, 1.0}, {3, "utm", 2, 1, 60, 0.9996},
        {4, "gk6", 3, 1, 60, 1.0}, {5, "bmn", 5, 1, 3, 1.0},
    };
    for (const Row& row : rows) {
        const ortula_system* s = ortula_system_by_number(row.number);
        ASSERT_NE(s, nullptr) << row.name;
        EXPECT_EQ(s->number, row.number);
        EXPECT_STREQ(s->name, row.name);
        EXPECT_NE(std::string(s->title), "");
        EXPECT_EQ(s->default_ref, row.defaultRef) << row.name;
        EXPECT_EQ(s->first_strip, row.first) << row.name;
        EXPECT_EQ(s->last_strip, row.last) << row.name;
        EXPECT_EQ(s->scale_factor, row.scale) << row.name;
    }
    EXPECT_EQ(ortula_system_by_number(0), nullptr);
    EXPECT_EQ(ortula_system_by_number(6), nullptr);
}

// The default datum of each system is the one a reference number 0 makes
// the conversions use: from ETRS89 into the system on 0 and on its default
// gives the same bits.
TEST(Catalogue, DefaultDatumIsTheOneReferenceZeroMeans) {
    for (uint16_t system = 1; system <= 5; ++system) {
        const uint16_t ref = ortula_system_by_number(system)->default_ref;
        const ortula_trans_spec byZero = {1, ORTULA_REF_ETRS89, 0, system, 0, 0, 0};
        const ortula_trans_spec byNumber = {1, ORTULA_REF_ETRS89, 0, system, ref, 0, 0};
        double x1, y1, x2, y2;
        ASSERT_EQ(ortula_trans(nullptr, &byZero, 13.5, 47.5, &x1, &y1, nullptr), 0);
        ASSERT_EQ(ortula_trans(nullptr, &byNumber, 13.5, 47.5, &x2, &y2, nullptr), 0);
        EXPECT_TRUE(sameBits(x1, x2) && sameBits(y1, y2)) << system;
    }
}

// -------------------------------------------------------------------- strips

// A point on a strip's false easting lies on its central meridian: the
// inverse projection gives back exactly the catalogue's longitude.
TEST(Catalogue, StripsAreWhereTheProjectionPutsThem) {
    for (uint16_t system = 2; system <= 5; ++system) {
        const ortula_system* s = ortula_system_by_number(system);
        for (unsigned strip = s->first_strip; strip <= s->last_strip; ++strip) {
            ortula_strip info;
            ASSERT_EQ(ortula_strip_info(system, static_cast<uint16_t>(strip), &info), 0);
            const ortula_trans_spec request = {system, 99, 0, 1, 99, 0, 0};
            double lon = 0, lat = 0;
            ASSERT_EQ(ortula_trans(nullptr, &request, info.false_easting,
                                   5300000.0 + info.false_northing, &lon, &lat, nullptr),
                      0);
            EXPECT_TRUE(sameBits(lon, info.central_meridian))
                << s->name << " strip " << strip << ": " << lon << " vs " << info.central_meridian;
        }
    }
}

TEST(Catalogue, StripRecordsAndRefusals) {
    ortula_strip info;
    ASSERT_EQ(ortula_strip_info(ORTULA_GK3, 3, &info), 0);
    EXPECT_EQ(info.central_meridian, 9.0);
    EXPECT_EQ(info.false_easting, 3500000.0);
    EXPECT_EQ(info.false_northing, 0.0);
    EXPECT_STREQ(info.name, "3");
    ASSERT_EQ(ortula_strip_info(ORTULA_BMN, 2, &info), 0);
    EXPECT_EQ(info.false_easting, 450000.0);
    EXPECT_EQ(info.false_northing, -5000000.0);
    EXPECT_STREQ(info.name, "M31");
    // 13d20' as the stored meridian zero gives it, not 40/3
    EXPECT_NEAR(info.central_meridian, 40.0 / 3.0, 1e-13);

    struct Refusal {
        uint16_t system, strip;
        int error;
    };
    const Refusal refusals[] = {
        {ORTULA_GEOGRAPHIC, 0, ORTULA_E_NOT_A_GRID}, {6, 1, ORTULA_E_NOT_A_GRID},
        {ORTULA_GK3, 120, ORTULA_E_NO_SUCH_STRIP},   {ORTULA_UTM, 0, ORTULA_E_NO_SUCH_STRIP},
        {ORTULA_UTM, 61, ORTULA_E_NO_SUCH_STRIP},    {ORTULA_BMN, 4, ORTULA_E_NO_SUCH_STRIP},
    };
    for (const Refusal& r : refusals) {
        ortula_strip untouched;
        std::memset(&untouched, 0x5A, sizeof untouched);
        ortula_strip out = untouched;
        EXPECT_EQ(ortula_strip_info(r.system, r.strip, &out), r.error)
            << r.system << "/" << r.strip;
        EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);
    }
}

// -------------------------------------------------------------------- datums

// A user datum made of the catalogue's record of datum k (its axes, its
// seven parameters with scale 1 + ppm * 1e-6) and the axes of GRS 80 gives
// the same bits as the built-in step from k into ETRS89: the record holds
// the numbers the library computes with, in the convention it states.
TEST(Catalogue, DatumRecordsAreTheParametersTheShiftUses) {
    const ortula_datum* grs80 = ortula_datum_by_number(ORTULA_REF_ETRS89);
    for (uint16_t k = 1; k <= 11; ++k) {
        const ortula_datum* d = ortula_datum_by_number(k);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->number, k);
        if (k == ORTULA_REF_ETRS89 || k == ORTULA_REF_WGS84) continue;  // the common frame
        const double values[11] = {d->a,
                                   d->b,
                                   grs80->a,
                                   grs80->b,
                                   d->translation[0],
                                   d->translation[1],
                                   d->translation[2],
                                   d->rotation[0],
                                   d->rotation[1],
                                   d->rotation[2],
                                   1 + d->scale_ppm * 0.000001};
        ortula_ctx* ctx = ortula_ctx_new();
        ASSERT_EQ(ortula_ctx_set_user_datum(ctx, values), 0) << d->name;
        const ortula_trans_spec builtIn = {1, k, 0, 1, ORTULA_REF_ETRS89, 0, 0};
        const ortula_trans_spec user = {1, ORTULA_REF_USER, 0, 1, ORTULA_REF_USER, 0, 0};
        double x1, y1, x2, y2;
        ASSERT_EQ(ortula_trans(ctx, &builtIn, 11.5, 48.5, &x1, &y1, nullptr), 0);
        ASSERT_EQ(ortula_trans(ctx, &user, 11.5, 48.5, &x2, &y2, nullptr), 0);
        EXPECT_TRUE(sameBits(x1, x2) && sameBits(y1, y2)) << d->name;
        ortula_ctx_free(ctx);
    }
    EXPECT_EQ(ortula_datum_by_number(0), nullptr);
    EXPECT_EQ(ortula_datum_by_number(12), nullptr);
    EXPECT_EQ(ortula_datum_by_number(100), nullptr);
}

TEST(Catalogue, DatumNamesAndAreas) {
    // number, short name, EPSG code of its geographic system; areas from
    // EPSG's extents (DHDN: Germany as a whole, EPSG area 3339)
    struct Row {
        uint16_t number;
        const char* name;
        int epsg;
        double west, east, south, north;
    };
    const Row rows[] = {
        {ORTULA_REF_DHDN, "dhdn", 4314, 5.86, 15.04, 47.27, 55.09},
        {ORTULA_REF_ED50, "ed50", 4230, -16.1, 48.61, 25.71, 84.73},
        {ORTULA_REF_PULKOVO, "pulkovo", 4178, 9.92, 28.68, 41.24, 54.74},
        {ORTULA_REF_ETRS89, "etrs89", 4258, -16.1, 40.18, 32.88, 84.73},
        {ORTULA_REF_MGI, "mgi", 4312, 9.53, 17.17, 46.4, 49.02},
        {ORTULA_REF_WGS84, "wgs84", 4326, -180, 180, -90, 90},
        {ORTULA_REF_WGS72, "wgs72", 4322, -180, 180, -90, 90},
    };
    for (const Row& row : rows) {
        const ortula_datum* d = ortula_datum_by_number(row.number);
        EXPECT_STREQ(d->name, row.name);
        EXPECT_EQ(d->epsg, row.epsg) << row.name;
        EXPECT_EQ(d->west, row.west) << row.name;
        EXPECT_EQ(d->east, row.east) << row.name;
        EXPECT_EQ(d->south, row.south) << row.name;
        EXPECT_EQ(d->north, row.north) << row.name;
    }
    // Every alias reads back as its datum, and no two datums share one.
    for (uint16_t k = 1; k <= 11; ++k) {
        const ortula_datum* d = ortula_datum_by_number(k);
        EXPECT_STREQ(d->aliases[0], d->name);
        for (const char* const* alias = d->aliases; *alias != nullptr; ++alias) {
            uint16_t ref = 0;
            EXPECT_EQ(ortula_parse_datum(*alias, &ref), 0) << *alias;
            EXPECT_EQ(ref, k) << *alias;
        }
    }
}

// ---------------------------------------------------------------------- EPSG

TEST(Catalogue, EpsgCodesRoundTrip) {
    size_t count = 0;
    int previous = 0;
    for (const ortula_epsg* e; (e = ortula_epsg_at(count)) != nullptr; ++count) {
        EXPECT_GT(e->code, previous) << "ascending";
        previous = e->code;
        EXPECT_EQ(ortula_epsg_by_code(e->code), e);
        EXPECT_EQ(ortula_epsg_code(e->system, e->ref, e->strip, e->south), e->code);
        ortula_crs crs;
        const std::string text = "EPSG:" + std::to_string(e->code);
        ASSERT_EQ(ortula_parse_crs(text.c_str(), &crs), 0);
        EXPECT_EQ(crs.system, e->system);
        EXPECT_EQ(crs.ref, e->ref);
        EXPECT_EQ(crs.strip, e->strip);
        EXPECT_EQ(crs.epsg, e->code);
    }
    EXPECT_EQ(count, 15u + 2u + 120u);
    EXPECT_EQ(ortula_epsg_by_code(31470), nullptr);
    EXPECT_EQ(ortula_epsg_code(ORTULA_GK3, ORTULA_REF_WGS84, 3, 0), 0);
    // reference 0 stands for the system's default
    EXPECT_EQ(ortula_epsg_code(ORTULA_GK3, 0, 3, 0), 31467);
}

TEST(Catalogue, EpsgRecordsAsEpsgDefinesThem) {
    // code, system, datum, strip, south, axis order, plain easting; from
    // EPSG's definitions (projinfo EPSG:code)
    struct Row {
        int code;
        uint16_t system, ref, strip;
        int south, axes, plain;
        const char* name;
    };
    const Row rows[] = {
        {4326, 1, 10, 0, 0, ORTULA_AXIS_NORTH_EAST, 0, "WGS 84"},
        {31467, 2, 1, 3, 0, ORTULA_AXIS_NORTH_EAST, 0, "DHDN / 3-degree Gauss-Kruger zone 3"},
        {2167, 2, 3, 4, 0, ORTULA_AXIS_NORTH_EAST, 0, "Pulkovo 1942(83) / Gauss Kruger zone 4"},
        {25832, 3, 4, 32, 0, ORTULA_AXIS_EAST_NORTH, 1, "ETRS89 / UTM zone 32N"},
        {32733, 3, 10, 33, 1, ORTULA_AXIS_EAST_NORTH, 1, "WGS 84 / UTM zone 33S"},
        {31258, 5, 5, 2, 0, ORTULA_AXIS_NORTH_EAST, 0, "MGI / Austria GK M31"},
    };
    for (const Row& row : rows) {
        const ortula_epsg* e = ortula_epsg_by_code(row.code);
        ASSERT_NE(e, nullptr) << row.code;
        EXPECT_EQ(e->system, row.system) << row.code;
        EXPECT_EQ(e->ref, row.ref) << row.code;
        EXPECT_EQ(e->strip, row.strip) << row.code;
        EXPECT_EQ(e->south, row.south) << row.code;
        EXPECT_EQ(e->axis_order, row.axes) << row.code;
        EXPECT_EQ(e->plain_easting, row.plain) << row.code;
        EXPECT_STREQ(e->name, row.name);
    }
}

// --------------------------------------------------------------------- names

TEST(Catalogue, NamesToNumbers) {
    // text, expected error, system, ref, strip, epsg
    struct Row {
        const char* text;
        int error;
        uint16_t system, ref, strip;
        int epsg;
    };
    const Row rows[] = {
        {"gk3", 0, 2, 0, 0, 0},
        {"Geographic", 0, 1, 0, 0, 0},
        {" B-M_N ", 0, 5, 0, 0, 0},
        {"EPSG:31467", 0, 2, 1, 3, 31467},
        {"epsg25832", 0, 3, 4, 32, 25832},
        {"31467", 0, 2, 1, 3, 31467},  // a bare number that is a code of the table
        {"3", 0, 3, 0, 0, 0},          // any other number is a system number
        {"7", 0, 7, 0, 0, 0},
        {"EPSG:31470", ORTULA_E_UNKNOWN_CRS, 0, 0, 0, 0},
        {"70000", ORTULA_E_UNKNOWN_CRS, 0, 0, 0, 0},
        {"-3", ORTULA_E_UNKNOWN_CRS, 0, 0, 0, 0},
        {"gk", ORTULA_E_UNKNOWN_CRS, 0, 0, 0, 0},
        {"", ORTULA_E_UNKNOWN_CRS, 0, 0, 0, 0},
        {nullptr, ORTULA_E_UNKNOWN_CRS, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        ortula_crs crs = {11, 11, 11, 11};
        const char* shown = row.text != nullptr ? row.text : "(null)";
        EXPECT_EQ(ortula_parse_crs(row.text, &crs), row.error) << shown;
        if (row.error != 0) {
            EXPECT_EQ(crs.system, 11) << shown << ": written on failure";
            continue;
        }
        EXPECT_EQ(crs.system, row.system) << shown;
        EXPECT_EQ(crs.ref, row.ref) << shown;
        EXPECT_EQ(crs.strip, row.strip) << shown;
        EXPECT_EQ(crs.epsg, row.epsg) << shown;
    }

    struct Named {
        const char* text;
        int error;
        uint16_t number;
    };
    const Named datums[] = {
        {"DHDN", 0, 1},
        {"ED-50", 0, 2},
        {"Krassowsky", 0, 3},
        {"grs 80", 0, 4},
        {"default", 0, 0},
        {"none", 0, 99},
        {"user", 0, 100},
        {"12", 0, 12},
        {"nad83", ORTULA_E_UNKNOWN_DATUM, 0},
        {"-1", ORTULA_E_UNKNOWN_DATUM, 0},
        {"65536", ORTULA_E_UNKNOWN_DATUM, 0},
    };
    for (const Named& row : datums) {
        uint16_t ref = 777;
        EXPECT_EQ(ortula_parse_datum(row.text, &ref), row.error) << row.text;
        EXPECT_EQ(ref, row.error ? 777 : row.number) << row.text;
    }
    const Named strips[] = {
        {"M28", 0, 1},
        {"m34", 0, 3},
        {"0", 0, 0},
        {"65535", 0, 65535},
        {"M29", ORTULA_E_UNKNOWN_STRIP, 0},
        {"3.5", ORTULA_E_UNKNOWN_STRIP, 0},
    };
    for (const Named& row : strips) {
        uint16_t strip = 777;
        EXPECT_EQ(ortula_parse_strip(row.text, &strip), row.error) << row.text;
        EXPECT_EQ(strip, row.error ? 777 : row.number) << row.text;
    }
}

// -------------------------------------------------------------------- errors

TEST(Catalogue, ErrorNumbersHaveTextsAndDescriptions) {
    int previous = -1;
    size_t count = 0;
    for (int number; (number = ortula_error_at(count)) >= 0; ++count) {
        EXPECT_GT(number, previous);
        previous = number;
        if (number != ORTULA_E_UNKNOWN) {
            EXPECT_STRNE(ortula_error_description(number), ortula_error_description(998)) << number;
        }
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%03d>", number);
        // 050 and 060 have no text of their own and read as 999
        const bool own = number != ORTULA_E_REF_SPECIAL && number != ORTULA_E_NO_USER_TARGET;
        EXPECT_EQ(std::strncmp(ortula_error_text(number), own ? prefix : "999>", 4), 0) << number;
    }
    EXPECT_EQ(ortula_error_at(0), ORTULA_OK);
    EXPECT_EQ(previous, ORTULA_E_UNKNOWN);
    EXPECT_EQ(ortula_error_at(count + 1000), -1);
}

TEST(Catalogue, VersionAndRightsNotice) {
    EXPECT_STREQ(ortula_version(), ORTULA_VERSION_STRING);
    EXPECT_EQ(std::to_string(ORTULA_VERSION_MAJOR) + "." + std::to_string(ORTULA_VERSION_MINOR),
              ORTULA_VERSION_STRING);
    EXPECT_STREQ(ortula_rights_notice(),
                 "ORTULA32.DLL 4.21 (c) 2026 Ortula Vermessungssoftware GmbH\n"
                 "Ortula Vermessungssoftware GmbH\nPostfach 12 34 56\n99999 Musterstadt");
}

}  // namespace
