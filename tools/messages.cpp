/*
 * Wraps the library's error texts and writes the converter's messages to standard error. For
 * German, libraryFailure gives the catalogue text alone; otherwise it gives a three-digit code,
 * the English description and the catalogue text in brackets. message adds the prefix and line
 * feed and then hands over to lines.
 */
#include "messages.h"

#include <cstdio>
#include <cstdint>

#include "ortula.h"

namespace ortula::cli {

std::string libraryText(int number) { return ortula_error_text(number); }

const char* errorDescription(int number) { return ortula_error_description(number); }

std::string libraryFailure(Language language, int number) {
    if (language == Language::de) return libraryText(number);
    char code[8];
    // Numbers outside 0 to 999 print as 999, so the code always has three digits.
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
    // Empty text writes nothing and does not run the hook.
    if (text.empty()) return;
    if (beforeWrite_) beforeWrite_();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace ortula::cli
