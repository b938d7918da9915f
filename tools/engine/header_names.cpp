/*
 * Maps a header cell to the kind of column it names. The cell is first folded into a lower-case
 * ASCII key, so that case, punctuation and either umlaut encoding all lead to one spelling. The
 * key is then compared whole against a fixed table of folded keys, and a miss gives none. For
 * example, "Länge" in UTF-8 folds to "laenge", a longitude.
 */
#include "header_names.h"

#include <string>

namespace ortula::cli {
namespace {

// The name folded: ASCII letters in lower case, umlauts as ae, oe, ue and
// ss, blanks and punctuation dropped; Greek lambda and phi as "lambda" and
// "phi".
std::string folded(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // At the last byte, next is 0. A lead byte at the end of a name then skips the UTF-8
        // branches and goes through the Windows-1252 switch below.
        const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && next != 0) {  // UTF-8 Latin-1 letters
            // Consumes the second byte of the pair so that the loop never reads it again as a byte
            // of its own.
            ++i;
            switch (next) {
                case 0xA4:
                case 0x84:
                    out += "ae";
                    break;
                case 0xB6:
                case 0x96:
                    out += "oe";
                    break;
                case 0xBC:
                case 0x9C:
                    out += "ue";
                    break;
                case 0x9F:
                    out += "ss";
                    break;
                default:
                    // No table key holds '?', so a name with an unknown letter never matches any
                    // kind.
                    out += '?';
                    break;
            }
        } else if (c == 0xCE && (next == 0xBB || next == 0x9B)) {  // λ, Λ
            ++i;
            out += "lambda";
        } else if ((c == 0xCF && (next == 0x86 || next == 0x95)) || (c == 0xCE && next == 0xA6)) {
            ++i;  // φ, ϕ, Φ
            out += "phi";
        } else if (c >= 0x80) {  // Windows-1252
            switch (c) {
                case 0xE4:
                case 0xC4:
                    out += "ae";
                    break;
                case 0xF6:
                case 0xD6:
                    out += "oe";
                    break;
                case 0xFC:
                case 0xDC:
                    out += "ue";
                    break;
                case 0xDF:
                    out += "ss";
                    break;
                default:
                    out += '?';
                    break;
            }
        }
        // blanks, '-', '_', '.', quotes and the like are dropped
    }
    return out;
}

struct KnownName {
    std::string_view name;
    NameKind kind;
};

// Keys are already folded and all are distinct, so their order does not matter. One-letter keys
// match only names that fold to just that letter, such as "R." or "e_".
constexpr KnownName kNames[] = {
    {"rechtswert", NameKind::easting},
    {"rw", NameKind::easting},
    {"r", NameKind::easting},
    {"ostwert", NameKind::easting},
    {"easting", NameKind::easting},
    {"east", NameKind::easting},
    {"e", NameKind::easting},
    {"hochwert", NameKind::northing},
    {"hw", NameKind::northing},
    {"h", NameKind::northing},
    {"nordwert", NameKind::northing},
    {"northing", NameKind::northing},
    {"north", NameKind::northing},
    {"n", NameKind::northing},
    {"laenge", NameKind::longitude},
    {"lon", NameKind::longitude},
    {"long", NameKind::longitude},
    {"longitude", NameKind::longitude},
    {"lng", NameKind::longitude},
    {"lambda", NameKind::longitude},
    {"breite", NameKind::latitude},
    {"lat", NameKind::latitude},
    {"latitude", NameKind::latitude},
    {"phi", NameKind::latitude},
    {"x", NameKind::x},
    {"y", NameKind::y},
    {"punkt", NameKind::pointId},
    {"punktnummer", NameKind::pointId},
    {"pnr", NameKind::pointId},
    {"nr", NameKind::pointId},
    {"id", NameKind::pointId},
    {"name", NameKind::pointId},
    {"point", NameKind::pointId},
};

}  // namespace

NameKind headerNameKind(std::string_view name) {
    // Names over 32 bytes are refused before folding, so they are never scanned.
    if (name.size() > 32) return NameKind::none;
    const std::string key = folded(name);
    for (const KnownName& known : kNames)
        if (known.name == key) return known.kind;
    return NameKind::none;
}

}  // namespace ortula::cli
