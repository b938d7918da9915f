/*
 * Turns a message identifier into text. The table in messages.h is expanded here into an array of
 * English and German wordings, indexed by the Msg value. tr fills a wording's {1} to {9} slots
 * from its arguments, and libraryFailure builds a line from the library's own error texts.
 */
#include "messages.h"

#include <cstddef>
#include <cstdio>

#include "ortula.h"

namespace ortula::cli {
namespace {

struct Wording {
    const char* en;
    const char* de;
};

// Expanded from the same table as Msg and in the same order, so a Msg value is its row here.
constexpr Wording kWordings[] = {
#define ORTULA_MESSAGE_WORDING(id, en, de) {en, de},
    ORTULA_CLI_MESSAGES(ORTULA_MESSAGE_WORDING)
#undef ORTULA_MESSAGE_WORDING
};

}  // namespace

std::string tr(Language language, Msg id, std::initializer_list<std::string_view> args) {
    const Wording& wording = kWordings[static_cast<std::size_t>(id)];
    const std::string_view format = language == Language::de ? wording.de : wording.en;
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Only one digit from 1 to 9 between braces is a slot. With args {"3", "x"}, "field {1}
        // {2}" gives "field 3 x", while "{0}", "{12}" and a lone brace are copied as written.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 1] >= '1' &&
            format[i + 1] <= '9' && format[i + 2] == '}') {
            const auto n = static_cast<std::size_t>(format[i + 1] - '1');
            if (n < args.size()) out.append(*(args.begin() + n));
            i += 2;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string libraryFailure(Language language, int number) {
    if (language == Language::de) return ortula_error_text(number);
    char code[8];
    // The number is clamped to 0..999, so "%03d " writes at most four characters plus the
    // terminator into the eight bytes. For example, 7 gives "007 ".
    std::snprintf(code, sizeof code, "%03d ", number < 0 || number > 999 ? 999 : number);
    return code + std::string(ortula_error_description(number)) + " [" + ortula_error_text(number) +
           "]";
}

}  // namespace ortula::cli
