// Every message of the converter goes through one reporter: English by
// default, German with --lang de.  Library failures are shown by number.
#ifndef ORTULA_TOOLS_MESSAGES_H
#define ORTULA_TOOLS_MESSAGES_H

#include <functional>
#include <string>
#include <string_view>

#include "crs_catalogue.h"

namespace ortula::cli {

// Picks the text of the run's language.
inline const char* say(Language language, const char* english, const char* german) {
    return language == Language::de ? german : english;
}

// The library's German catalogue text for an error number, in UTF-8.
std::string libraryText(int number);
// One English sentence for an error number, from the library.
const char* errorDescription(int number);
// A library failure that is no point's (a refused --user-datum): "102 A
// semi-axis ... [102>ORTULA.TRANSPAR:...]", or in German the library's text
// alone.  Refused points get the library's sentence (see BlockConverter).
std::string libraryFailure(Language language, int number);

// Writes "ortula: " + message + '\n' to standard error.  Before writing, the
// hook (the progress line's eraser) runs, so a message never mixes with it.
class Reporter {
  public:
    explicit Reporter(Language language = Language::en) : language_(language) {}
    Language language() const { return language_; }
    void setLanguage(Language language) { language_ = language; }
    void beforeWrite(std::function<void()> hook) { beforeWrite_ = std::move(hook); }

    void message(std::string_view text) const;
    void message(const char* english, const char* german, std::string_view detail = {}) const {
        std::string text = say(language_, english, german);
        text.append(detail);
        message(text);
    }
    // Several finished lines at once, in their order (each ends in '\n').
    void lines(std::string_view text) const;

  private:
    Language language_;
    std::function<void()> beforeWrite_;
};

// "ortula: " + text + '\n', to be handed to Reporter::lines() later.
void appendMessageLine(std::string& out, std::string_view text);

}  // namespace ortula::cli

#endif
