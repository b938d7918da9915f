#include "library_operations.h"

#include "point_format.h"
#include "text_encoding.h"

namespace ortula::cli {
namespace {

// The library's text for its last failure.  fehler() also forgets the
// failure, so the next refusal is reported on its own.
std::string last_failure_text() { return windows1252_to_utf8(fehler()); }

}  // namespace

std::string LibraryOperation::failure_text() { return last_failure_text(); }

int TransOperation::default_decimals() const {
    if (arguments_.system_out != ORTULA_GEOGRAPHIC) return grid_decimals;
    return arguments_.angle_format_out != ORTULA_DECIMAL_DEGREES ? packed_dms_decimals
                                                                 : degree_decimals;
}

bool TransOperation::compute(const double* input, double* output) {
    return trans(input[0], input[1], arguments_.system_in, arguments_.reference_in,
                 arguments_.angle_format_in, &output[0], &output[1], arguments_.system_out,
                 arguments_.reference_out, arguments_.angle_format_out,
                 arguments_.strip) == ORTULA_TRUE;
}

int MeritransOperation::default_decimals() const { return grid_decimals; }

bool MeritransOperation::compute(const double* input, double* output) {
    return meritrans(input[0], input[1], &output[0], &output[1], arguments_.system,
                     arguments_.reference, arguments_.strip) == ORTULA_TRUE;
}

int DistanzOperation::default_decimals() const { return metre_decimals; }

bool DistanzOperation::compute(const double* input, double* output) {
    return distanz(input[0], input[1], input[2], input[3], &output[0], arguments_.reference,
                   arguments_.angle_format) == ORTULA_TRUE;
}

void switch_range_tests_on() { bereich(1); }

bool store_user_datum(const UserDatum& datum, std::string& message) {
    if (transpar(datum[0], datum[1], datum[2], datum[3], datum[4], datum[5], datum[6], datum[7],
                 datum[8], datum[9], datum[10]) == ORTULA_TRUE)
        return true;
    message = last_failure_text();
    return false;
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
