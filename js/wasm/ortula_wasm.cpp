// The converter's text engine behind a small C interface, for the
// WebAssembly build of the JavaScript package.  The library's own calls
// (ortula.h) are exported as they are; this file adds what JavaScript needs
// to run the converter's text rules on a whole text or on a stream of
// chunks: the options as "name=value" lines (the converter's option names
// without their dashes, in camelCase), resolved as the command line
// resolves them, and the results read back through plain pointers.
//
// Every message comes back as the converter writes it to standard error,
// "ortula: " in front, so that a page and the command line say the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue.h"
#include "config.h"
#include "messages.h"
#include "operations.h"
#include "ortula.h"
#include "point_format.h"
#include "text_stream.h"

#define ORTULA_WASM_EXPORT extern "C" __attribute__((used, visibility("default")))

namespace {

using namespace ortula::cli;

// The text of the last refusal of options, for the caller's exception.
std::string lastError;

std::string stderrLine(std::string_view text) {
    std::string line = "ortula: ";
    line.append(text);
    return line;
}

bool flag(std::string_view value) { return value == "1" || value == "true"; }

bool wholeNumber(std::string_view value, int low, int high, int& out) {
    if (value.empty() || value.size() > 9) return false;
    int n = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return false;
    out = n;
    return true;
}

// One option into the configuration; false with the reason in lastError.
bool applyOption(std::string_view name, std::string_view value, Config& config,
                 OptionTexts& texts) {
    const auto refuse = [&](const std::string& why) {
        lastError = std::string(name) + ": " + why;
        return false;
    };
    const auto datum = [&](std::uint16_t& ref, bool* given) {
        const auto number = datumFromText(value);
        if (!number)
            return refuse("unknown reference system '" + std::string(value) + "' (use " +
                          datumNames() + " or a number)");
        ref = *number;
        if (given != nullptr) *given = true;
        return true;
    };
    // One of the named values; else "must be 'a', 'b' or 'c', got '...'".
    const auto choose =
        [&](auto& out,
            std::initializer_list<std::pair<const char*, std::decay_t<decltype(out)>>> choices) {
            std::string known;
            std::size_t i = 0;
            for (const auto& [text, choice] : choices) {
                if (value == text) {
                    out = choice;
                    return true;
                }
                known += std::string(i == 0                    ? ""
                                     : i + 1 == choices.size() ? " or "
                                                               : ", ") +
                         "'" + text + "'";
                ++i;
            }
            return refuse("must be " + known + ", got '" + std::string(value) + "'");
        };
    const auto axis = [&](AxisOrder& order) {
        return choose(order, {{"en", AxisOrder::eastingFirst}, {"ne", AxisOrder::northingFirst}});
    };
    if (name == "command") {
        return choose(config.command, {{"trans", Command::trans},
                                       {"meritrans", Command::meritrans},
                                       {"distanz", Command::distanz}});
    } else if (name == "from")
        texts.from = value;
    else if (name == "to")
        texts.to = value;
    else if (name == "system")
        texts.system = value;
    else if (name == "refIn")
        return datum(texts.refIn, &texts.refInGiven);
    else if (name == "refOut")
        return datum(texts.refOut, &texts.refOutGiven);
    else if (name == "ref")
        return datum(texts.ref, nullptr);
    else if (name == "strip")
        texts.strip = value;
    else if (name == "dmsIn")
        config.dmsIn = flag(value);
    else if (name == "dmsOut")
        config.dmsOut = flag(value);
    else if (name == "idColumn")
        config.idColumn = flag(value);
    else if (name == "columns")
        texts.columns = value;
    else if (name == "header")
        config.header = flag(value);
    else if (name == "skipLines") {
        if (!wholeNumber(value, 0, 1000000000, config.skipLines))
            return refuse("must be a whole number of at least 0, got '" + std::string(value) + "'");
    } else if (name == "decimalComma")
        config.decimalComma = flag(value);
    else if (name == "axisIn") {
        config.axisInGiven = true;
        return axis(config.axisIn);
    } else if (name == "axisOut")
        return axis(config.axisOut);
    else if (name == "keepInput")
        config.keepInput = flag(value);
    else if (name == "delimiter")
        texts.delimiter = value;
    else if (name == "precision") {
        if (!wholeNumber(value, 0, max_decimals, texts.precision))
            return refuse("must be a whole number from 0 to " + std::to_string(max_decimals) +
                          ", got '" + std::string(value) + "'");
    } else if (name == "onError") {
        return choose(config.onError, {{"skip", ErrorPolicy::skip},
                                       {"mark", ErrorPolicy::mark},
                                       {"stop", ErrorPolicy::stop}});
    } else if (name == "rangeCheck")
        config.noRangeCheck = !flag(value);
    else if (name == "noRangeCheck")
        config.noRangeCheck = flag(value);
    else if (name == "noSanityChecks")
        config.noSanityChecks = flag(value);
    else if (name == "userDatum")
        texts.userDatum = value;
    else if (name == "rotationConvention") {
        return choose(texts.rotationConvention,
                      {{"coordinate-frame", RotationConvention::coordinateFrame},
                       {"position-vector", RotationConvention::positionVector}});
    } else if (name == "gridFormat") {
        return choose(texts.gridFormat, {{"strip-prefixed", GridFormat::stripPrefixed},
                                         {"standard", GridFormat::standard}});
    } else if (name == "lang") {
        return choose(config.language, {{"en", Language::en}, {"de", Language::de}});
    } else if (name == "geodesic") {
        if (flag(value))
            return refuse(
                "distanz --geodesic (GeographicLib) is not part of the WebAssembly "
                "build; use the command-line converter");
    } else {
        return refuse("unknown option");
    }
    return true;
}

// A resolved configuration with the library set up for it, and the notes
// the converter says before it starts (the datum step of the defaults).
struct Run {
    Config config;
    std::unique_ptr<PointOperation> operation;
    std::vector<std::string> notes;
};

// The result of a whole text, or what a stream has made since it was last
// read: output bytes, message lines (each ending in a line feed) and counts.
struct Result {
    std::string output;
    std::string messages;
    double counts[5] = {0, 0, 0, 0, 0};  // converted, refused, malformed, stopped, unreadable

    void message(std::string_view line) {
        messages.append(stderrLine(line));
        messages += '\n';
    }
};

// An input that arrives in chunks, with what it made not yet read back.
struct Stream {
    const Run* run;
    TextStream text;
    Result result;

    Stream(const Run& r, std::string_view name) : run(&r), text(r.config, *r.operation, name) {}

    // The messages made since the last call, into `result`.
    void collect() {
        auto& messages = text.result().messages;
        for (const auto& message : messages) result.message(message);
        messages.clear();
    }
};

void counts(Result& result, const EngineResult& r) {
    result.counts[0] = static_cast<double>(r.converted);
    result.counts[1] = static_cast<double>(r.refused);
    result.counts[2] = static_cast<double>(r.malformed);
    result.counts[3] = r.stopped ? 1 : 0;
    result.counts[4] = r.unusable || r.unreadable ? 1 : 0;
}

void summary(Result& result, Language language, const EngineResult& r) {
    if (!r.unusable && r.refused + r.malformed > 0)
        result.message(tr(
            language, Msg::summary,
            {std::to_string(r.refused), std::to_string(r.malformed), std::to_string(r.converted)}));
}

}  // namespace

// Options: "name=value" lines.  Returns a run, or null with the reason in
// ortula_wasm_error(); `bad_option` tells whether the caller named a wrong
// option or value (1) or the converter refused the combination (0).
ORTULA_WASM_EXPORT Run* ortula_wasm_run_new(const char* options, std::size_t size,
                                            int* bad_option) {
    auto run = std::make_unique<Run>();
    OptionTexts texts;
    run->config.command = Command::trans;
    run->config.threads = 1;
    run->config.noProgress = true;
    *bad_option = 1;
    std::string_view rest(options, size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            lastError = std::string(line) + ": no value";
            return nullptr;
        }
        if (!applyOption(line.substr(0, equals), line.substr(equals + 1), run->config, texts))
            return nullptr;
    }
    *bad_option = 0;
    std::string error;
    if (!resolveConfig(texts, run->config, run->notes, error)) {
        lastError = error;
        return nullptr;
    }
    run->operation = makeOperation(run->config, error);
    if (!run->operation) {
        lastError = error;
        return nullptr;
    }
    return run.release();
}

ORTULA_WASM_EXPORT void ortula_wasm_run_free(Run* run) { delete run; }

ORTULA_WASM_EXPORT const char* ortula_wasm_error() { return lastError.c_str(); }

// The converter's notes before it starts, as lines.
ORTULA_WASM_EXPORT Result* ortula_wasm_notes(const Run* run) {
    auto* result = new Result;
    for (const auto& note : run->notes) result->message(note);
    return result;
}

// A whole text through the engine, as `ortula trans` converts one input.
ORTULA_WASM_EXPORT Result* ortula_wasm_convert_text(const Run* run, const char* input,
                                                    std::size_t size, const char* name) {
    auto* result = new Result;
    for (const auto& note : run->notes) result->message(note);
    EngineResult r = convertText(std::string_view(input, size), run->config, *run->operation, name);
    result->output = std::move(r.output);
    for (const auto& message : r.messages) result->message(message);
    summary(*result, run->config.language, r);
    counts(*result, r);
    return result;
}

ORTULA_WASM_EXPORT const char* ortula_wasm_result_output(const Result* r) {
    return r->output.data();
}
ORTULA_WASM_EXPORT std::size_t ortula_wasm_result_output_size(const Result* r) {
    return r->output.size();
}
ORTULA_WASM_EXPORT const char* ortula_wasm_result_messages(const Result* r) {
    return r->messages.data();
}
ORTULA_WASM_EXPORT std::size_t ortula_wasm_result_messages_size(const Result* r) {
    return r->messages.size();
}
ORTULA_WASM_EXPORT const double* ortula_wasm_result_counts(const Result* r) { return r->counts; }
ORTULA_WASM_EXPORT void ortula_wasm_result_free(Result* r) { delete r; }

// Streams: chunks in, whatever output and messages they complete out.
ORTULA_WASM_EXPORT Stream* ortula_wasm_stream_new(const Run* run, const char* name) {
    auto* stream = new Stream(*run, name);
    for (const auto& note : run->notes) stream->result.message(note);
    return stream;
}

ORTULA_WASM_EXPORT void ortula_wasm_stream_push(Stream* s, const char* chunk, std::size_t size) {
    s->text.push(std::string_view(chunk, size));
    s->collect();
}

ORTULA_WASM_EXPORT void ortula_wasm_stream_finish(Stream* s) {
    s->text.finish();
    s->collect();
    summary(s->result, s->run->config.language, s->text.result());
}

// What the stream made since the last call; its counts are the totals so far.
ORTULA_WASM_EXPORT Result* ortula_wasm_stream_result(Stream* s) {
    auto* result = new Result;
    EngineResult& r = s->text.result();
    std::swap(result->output, r.output);
    std::swap(result->messages, s->result.messages);
    counts(*result, r);
    return result;
}

ORTULA_WASM_EXPORT void ortula_wasm_stream_free(Stream* s) { delete s; }

// The systems and datums of the catalogue as the converter names them, for
// messages and choice lists: "geo=1, gk3=2, ..." and "default=0, dhdn=1, ...".
ORTULA_WASM_EXPORT Result* ortula_wasm_names() {
    auto* result = new Result;
    result->output = systemNames() + "\n" + datumNames() + "\n" + epsgCodeList();
    return result;
}
