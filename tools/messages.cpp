#include "messages.h"

#include <cstdio>
#include <cstdint>

#include "interface/error_catalogue.h"
#include "text_encoding.h"

namespace ortula::cli {

std::string libraryText(int number) {
    const auto code = static_cast<std::uint16_t>(number < 0 || number > 65535 ? 999 : number);
    return windows1252_to_utf8(ortula::errorText(code));
}

const char* errorDescription(int number) {
    switch (number) {
        case 0:
            return "no error";
        case 1:
            return "BMN easting not above 0";
        case 2:
            return "BMN easting above 900000";
        case 31:
            return "datum step gives a point far from the ellipsoid (coordinates too large or "
                   "too small)";
        case 41:
            return "BMN strip does not exist (use 1 to 3: M28, M31, M34)";
        case 50:
            return "reference system number not known";
        case 51:
            return "reference system number not known (1 to 11, 99, 100)";
        case 52:
        case 60:
        case 61:
            return "reference system 100 (user) used before --user-datum defined it";
        case 62:
            return "ellipsoid number not known";
        case 71:
        case 82:
        case 92:
            return "coordinate system number not known (1 to 5)";
        case 102:
            return "user datum: a semi-axis outside 6330000 to 6400000 m";
        case 103:
            return "user datum: a shift outside -10000 to 10000 m";
        case 104:
            return "user datum: a rotation outside -20 to 20 arc seconds";
        case 105:
            return "user datum: the scale outside 0.9 to 1.1";
        case 501:
            return "easting or longitude west of the Gauss-Krueger area (longitude 0 to 20 "
                   "degrees)";
        case 502:
            return "easting or longitude east of the Gauss-Krueger area (longitude 0 to 20 "
                   "degrees)";
        case 503:
            return "northing or latitude south of the Gauss-Krueger area (latitude 35 to 65 "
                   "degrees)";
        case 504:
            return "northing or latitude north of the Gauss-Krueger area (latitude 35 to 65 "
                   "degrees)";
        case 505:
            return "packed longitude with minutes or seconds of 60 or more";
        case 506:
            return "packed latitude with minutes or seconds of 60 or more";
        case 507:
            return "easting or longitude below the whole-globe area (longitude -180 to 180 "
                   "degrees)";
        case 508:
            return "easting or longitude above the whole-globe area (longitude -180 to 180 "
                   "degrees)";
        case 509:
            return "northing or latitude below the whole-globe area (latitude -89 to 89 degrees)";
        case 510:
            return "northing or latitude above the whole-globe area (latitude -89 to 89 degrees)";
        case 511:
            return "easting or longitude west of the BMN area (longitude 9 to 18 degrees)";
        case 512:
            return "easting or longitude east of the BMN area (longitude 9 to 18 degrees)";
        case 513:
            return "northing or latitude south of the BMN area (latitude 46 to 50 degrees)";
        case 514:
            return "northing or latitude north of the BMN area (latitude 46 to 50 degrees)";
        default:
            return "unknown error";
    }
}

std::string libraryFailure(Language language, int number) {
    if (language == Language::de) return libraryText(number);
    char code[8];
    std::snprintf(code, sizeof code, "%03d ", number < 0 || number > 999 ? 999 : number);
    std::string text = code;
    text += errorDescription(number);
    text += " [";
    text += libraryText(number);
    text += ']';
    return text;
}

void appendMessageLine(std::string& out, std::string_view text) {
    out += "ortula: ";
    out.append(text);
    out += '\n';
}

void Reporter::message(std::string_view text) const {
    std::string line;
    appendMessageLine(line, text);
    lines(line);
}

void Reporter::lines(std::string_view text) const {
    if (text.empty()) return;
    if (beforeWrite_) beforeWrite_();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace ortula::cli
