// Fuzz target for the converter's whole run, in process: the command line
// read by read_command_line(), then convert_inputs() on inputs held in
// memory, once with one thread and once with three through the threaded
// block pipeline.  Any bytes and any option set must neither crash nor hang
// the run nor make a sanitizer complain, and:
//   - both runs give the same output, the same messages and the same exit
//     status, byte for byte;
//   - for a single input, both give what convertText() gives for the text
//     in one go (its messages with the tool's prefix and summary), and so
//     does a TextStream pushed the text in chunks of random sizes;
//   - with --on-error mark every input line gives exactly one output line
//     (header rows, sep= lines, comments and blank lines included; a
//     byte-order mark is part of the first line); with skip or stop at most
//     one, where the output's byte-order mark stays even with no line after it;
//   - a run that converts writes no message without the "ortula: " prefix.
//
// Input (format in the comments of decode() and below): 12 option bytes, then the
// text.  Text mode maps every byte onto an alphabet of digits, separators,
// signs, quotes and a few letters, so that most lines look like points;
// binary mode passes the bytes as they are.  The text is split into up to
// three inputs, read as files (read to their end at once) or as pipes
// (short reads, each answered before the next read), and an input that
// cannot be opened may stand among them.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch_run.h"
#include "command_line.h"
#include "text_stream.h"

namespace {

using namespace ortula::cli;

[[noreturn]] void violation(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "ortula fuzz (converter): %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Inputs in memory: "in0" to "in2" and standard input; "missing" cannot be
// opened.  A pipe hands out at most `chunk` bytes a read.
class MemoryStreams : public RunStreams {
  public:
    std::vector<std::string> files;  // in0, in1, in2
    std::string standardInput;
    bool pipes = false;
    std::size_t chunk = 1;
    std::string output;

    int open(const std::string& path) override {
        for (std::size_t i = 0; i < files.size(); ++i)
            if (path == "in" + std::to_string(i)) {
                offsets_[first_file + i] = 0;
                return static_cast<int>(first_file + i);
            }
        errno = ENOENT;
        return -1;
    }
    void close(int) override {}
    bool info(int, platform::FileInfo& info) override {
        info = platform::FileInfo{};
        info.regular = !pipes;
        return true;
    }
    long read(int handle, char* buffer, std::size_t size) override {
        const std::string& text = handle == platform::standard_input
                                      ? standardInput
                                      : files.at(static_cast<std::size_t>(handle) - first_file);
        std::size_t& offset = offsets_[static_cast<std::size_t>(handle)];
        std::size_t n = std::min(size, text.size() - offset);
        if (pipes) n = std::min(n, chunk);
        std::memcpy(buffer, text.data() + offset, n);
        offset += n;
        return static_cast<long>(n);
    }
    long write(const char* data, std::size_t size) override {
        output.append(data, size);
        return static_cast<long>(size);
    }
    void rewind() {
        output.clear();
        for (auto& offset : offsets_) offset = 0;
    }

  private:
    static constexpr std::size_t first_file = 10;
    std::size_t offsets_[first_file + 3] = {};
};

struct RunResult {
    std::string output, messages;
    int status = 0;
};

RunResult run(const Config& config, const PointOperation& operation, MemoryStreams& streams) {
    RunResult result;
    Reporter reporter;
    reporter.sendTo([&result](std::string_view lines) { result.messages.append(lines); });
    streams.rewind();
    result.status = convert_inputs(config, operation, reporter, streams);
    result.output = streams.output;
    return result;
}

std::size_t count_lines(std::string_view text) {
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    if (!text.empty() && text.back() != '\n') ++lines;
    return lines;
}

// Whether a text begins with a UTF-16 byte-order mark (as the converter
// decides an input's encoding).
bool utf16_marked(std::string_view text) {
    return text.size() >= 2 &&
           ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'));
}

// A UTF-16 text (in the byte order of its mark) as UTF-8 would hold its
// lines: the code unit 000A a line feed, FEFF the UTF-8 mark, any other unit
// one byte.  Other texts as they stand.
std::string as_utf8_lines(std::string_view text, bool utf16) {
    if (!utf16 || !utf16_marked(text)) return std::string(text);
    const bool little = text[0] == '\xFF';
    std::string lines;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto first = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        const unsigned unit = little ? first | second << 8 : first << 8 | second;
        lines += unit == 0x000A ? "\n" : unit == 0xFEFF ? "\xEF\xBB\xBF" : "x";
    }
    return lines;
}

// Digits, the separators, signs, decimal points and commas, quotes, line
// ends, comment marks, exponents, a few header letters and UTF-8 bytes.
constexpr char text_alphabet[64] = {
    '0',  '1',    '2',    '3',    '4',    '5',    '6', '7', '8', '9', '0', '1',  '5',
    '9',  '.',    '.',    '.',    ',',    ',',    ';', ';', ' ', ' ', ' ', '\t', '\n',
    '\n', '\n',   '\r',   '-',    '+',    '#',    '"', 'e', 'E', 'x', 'X', 'Y',  'N',
    'R',  'H',    'P',    'l',    'a',    't',    'o', 'n', 's', 'e', 'p', '=',  '\'',
    '\0', '\xc3', '\xa4', '\xef', '\xbb', '\xbf', '3', '4', '5', '6', '2', '\n'};

constexpr const char* systems[] = {"geo",       "gk3",        "utm",        "gk6",
                                   "bmn",       "EPSG:31467", "EPSG:25832", "EPSG:4326",
                                   "EPSG:4258", "EPSG:31257", "EPSG:2166",  "EPSG:32633",
                                   "EPSG:4314", "1",          "3",          "EPSG:32760"};
constexpr const char* grids[] = {"gk3",        "utm",        "gk6", "bmn",
                                 "EPSG:31467", "EPSG:25833", "4",   "EPSG:31258"};
constexpr const char* datums[] = {"dhdn",       "etrs89", "wgs84",   "mgi",    "none",  "0",
                                  "krassowsky", "user",   "hayford", "clarke", "wgs72", "2"};
constexpr const char* strips[] = {"0", "3", "4", "32", "M31", "1", "60", "2"};
constexpr const char* column_choices[] = {
    "1,2", "2,1", "2,3", "3,2", "1,2,3,4", "Rechtswert,Hochwert", "lon,lat", "X,Y"};
constexpr const char* delimiters[] = {"space", "tab", "comma", "semicolon", "|", ";;"};
constexpr const char* user_datum =
    "6377397.155,6356078.9628,6378137,6356752.31414,582,105,414,1.04,0.35,-3.08,1.0000083";

// The command line the option bytes describe.
std::vector<std::string> decode(const std::uint8_t* o) {
    std::vector<std::string> args{"ortula"};
    const auto add = [&args](std::initializer_list<const char*> items) {
        for (const char* item : items) args.emplace_back(item);
    };
    // o[0]: bits 0-1 the command, bits 2-3 --on-error (none, skip, mark, stop),
    //       bits 4-5 --range-check / --no-range-check, bit 6 --no-sanity-checks,
    //       bit 7 --lang de.
    const unsigned command = o[0] & 3u;
    if (command == 0 || command == 3) {
        args.emplace_back("trans");
        add({"--from", systems[o[1] & 15u], "--to", systems[o[2] & 15u]});
        // o[1] bits 4-7, o[2] bits 4-7: --ref-in, --ref-out (0: none given).
        if (o[1] >> 4) add({"--ref-in", datums[((o[1] >> 4) - 1) % 12]});
        if (o[2] >> 4) add({"--ref-out", datums[((o[2] >> 4) - 1) % 12]});
        // o[3] bits 0-2: --strip; bits 3-4 --grid-format; bit 5 --dms-in; bit 6 --dms-out.
        if (o[3] & 4u) add({"--strip", strips[o[3] & 7u]});
        if ((o[3] >> 3) & 3u) {
            add({"--grid-format", ((o[3] >> 3) & 3u) == 1 ? "strip-prefixed" : "standard"});
        }
        if (o[3] & 0x20u) add({"--dms-in"});
        if (o[3] & 0x40u) add({"--dms-out"});
        if (o[3] & 0x80u) add({"--user-datum", user_datum});
    } else if (command == 1) {
        add({"meritrans", "--system", grids[o[1] & 7u]});
        if (o[3] & 4u) add({"--strip", strips[o[3] & 7u]});
        if (o[1] >> 4) add({"--ref", datums[((o[1] >> 4) - 1) % 12]});
    } else {
        args.emplace_back("distanz");
        if (o[1] >> 4) add({"--ref", datums[((o[1] >> 4) - 1) % 12]});
        if (o[3] & 0x20u) add({"--dms-in"});
    }
    static constexpr const char* policies[] = {nullptr, "skip", "mark", "stop"};
    if (const char* policy = policies[(o[0] >> 2) & 3u]) add({"--on-error", policy});
    if (((o[0] >> 4) & 3u) == 1) add({"--range-check"});
    if (((o[0] >> 4) & 3u) == 2) add({"--no-range-check"});
    if (o[0] & 0x40u) add({"--no-sanity-checks"});
    if (o[0] & 0x80u) add({"--lang", "de"});
    // o[4]: bit 0 --id-column, bit 1 --header, bit 2 --decimal-comma, bit 3
    //       --keep-input, bits 4-5 --skip-lines 0 to 3, bits 6-7 --columns (by
    //       o[5] bits 0-2).
    if (o[4] & 1u) add({"--id-column"});
    if (o[4] & 2u) add({"--header"});
    if (o[4] & 4u) add({"--decimal-comma"});
    if (o[4] & 8u) add({"--keep-input"});
    if ((o[4] >> 4) & 3u) args.push_back("--skip-lines=" + std::to_string((o[4] >> 4) & 3u));
    if (o[4] & 0xc0u) add({"--columns", column_choices[o[5] & 7u]});
    // o[5]: bits 3-4 --axis-in (none, en, ne), bits 5-6 --axis-out, bit 7 --precision.
    static constexpr const char* axes[] = {nullptr, "en", "ne", nullptr};
    if (const char* axis = axes[(o[5] >> 3) & 3u]) add({"--axis-in", axis});
    if (const char* axis = axes[(o[5] >> 5) & 3u]) add({"--axis-out", axis});
    if (o[5] & 0x80u) args.push_back("--precision=" + std::to_string(o[6] % 13));
    // o[6] bits 4-7: --delimiter (0 to 9: none).
    if ((o[6] >> 4) >= 10) add({"--delimiter", delimiters[(o[6] >> 4) - 10]});
    add({"--no-progress", "--threads", "1"});
    return args;
}

// The command line read and its operation made, once for each option set:
// reading it takes half the time of a small input, and the option bytes
// describe a few thousand sets only.  Null for a set the tool refuses.
struct ParsedOptions {
    Config config;
    std::unique_ptr<PointOperation> operation;
};

const ParsedOptions* parse(std::vector<std::string> argv_text) {
    static std::map<std::vector<std::string>, std::unique_ptr<ParsedOptions>> cache;
    const auto found = cache.find(argv_text);
    if (found != cache.end()) return found->second.get();
    if (cache.size() >= 20000) cache.clear();
    std::vector<char*> argv;
    for (auto& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    auto parsed = std::make_unique<ParsedOptions>();
    Reporter reporter;
    reporter.sendTo([](std::string_view) {});
    std::string error;
    // Nothing returned: the conversion is to run.
    if (!read_command_line(static_cast<int>(argv_text.size()), argv.data(), parsed->config,
                           reporter))
        parsed->operation = makeOperation(parsed->config, error);
    if (!parsed->operation) parsed.reset();
    auto& slot = cache[std::move(argv_text)];
    slot = std::move(parsed);
    return slot.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t option_bytes = 12;
    if (size < option_bytes) return 0;
    const std::uint8_t* o = data;
    std::string text(reinterpret_cast<const char*>(data + option_bytes), size - option_bytes);
    // o[7]: bit 0 text mode; bit 1 pipes; bits 2-3 inputs less one; bit 4 a
    //       missing input first, bit 5 standard input as the last input;
    //       bits 6-7 and o[8] where the text is split; o[9] the pipe's chunk.
    if (o[7] & 1u)
        for (char& c : text) c = text_alphabet[static_cast<std::uint8_t>(c) % 64];
    // o[10] from 0xf8: the text, ended by a line feed, repeated until it
    // fills more than four blocks (of 64 lines in this build: block.h), so
    // that a file read in one go also keeps three workers busy; at most
    // 256 kB.
    if (o[10] >= 0xf8) {
        std::string unit = text;
        if (unit.empty() || unit.back() != '\n') unit += '\n';
        const std::size_t unitLines = count_lines(unit);
        std::string repeated;
        for (std::size_t lines = 0; lines <= 4 * kBlockLines && repeated.size() < (1u << 18);
             lines += unitLines)
            repeated += unit;
        text = std::move(repeated);
    }

    const ParsedOptions* parsed = parse(decode(o));
    if (parsed == nullptr) return 0;  // a refused option set, reported
    Config config = parsed->config;
    const PointOperation* operation = parsed->operation.get();

    MemoryStreams streams;
    streams.pipes = (o[7] & 2u) != 0;
    streams.chunk = 1 + o[9] % 64;
    // A repeated text through a pipe in reads of a block or more.
    if (o[10] >= 0xf8) streams.chunk += kBlockBytes;
    const std::size_t count = 1 + ((o[7] >> 2) & 3u) % 3;
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::size_t cut = std::min(text.size(), begin + o[8 + i % 2] % 64 * 8);
        pieces.push_back(text.substr(begin, cut - begin));
        begin = cut;
    }
    pieces.push_back(text.substr(begin));
    const bool standardLast = (o[7] & 0x20u) != 0;
    if (o[7] & 0x10u) config.inputs.emplace_back("missing");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (standardLast && i + 1 == pieces.size()) {
            streams.standardInput = pieces[i];
            config.inputs.emplace_back("-");
        } else {
            streams.files.push_back(pieces[i]);
            config.inputs.push_back("in" + std::to_string(i));
        }
    }

    config.threads = 1;
    const RunResult one = run(config, *operation, streams);
    config.threads = 3;
    const RunResult three = run(config, *operation, streams);
    if (one.output != three.output) violation("the output differs between 1 and 3 threads");
    if (one.messages != three.messages)
        violation("the messages differ between 1 and 3 threads",
                  one.messages + "--\n" + three.messages);
    if (one.status != three.status) violation("the exit status differs between 1 and 3 threads");

    // Every message line carries the tool's prefix.
    for (std::size_t at = 0; at < one.messages.size();) {
        if (one.messages.compare(at, 8, "ortula: ") != 0)
            violation("a message without the prefix", one.messages);
        const std::size_t end = one.messages.find('\n', at);
        if (end == std::string::npos) violation("a message without a line end", one.messages);
        at = end + 1;
    }

    // A single input (after the missing one, if any) against convertText()
    // in one go.
    const bool missingFirst = (o[7] & 0x10u) != 0;
    bool linesWhole = one.status != exit_usage;  // every line read: see below
    if (config.inputs.size() == (missingFirst ? 2u : 1u)) {
        const std::string name = config.inputs.back() == "-" ? "<stdin>" : config.inputs.back();
        const EngineResult whole = convertText(text, config, *operation, name);
        // The missing input's message comes first, and the run goes on.
        std::string messages;
        if (missingFirst) {
            const std::size_t end = one.messages.find('\n');
            if (end == std::string::npos || one.messages.find("missing") > end)
                violation("no message for the missing input", one.messages);
            messages = one.messages.substr(0, end + 1);
        }
        for (const auto& message : whole.messages) messages += "ortula: " + message + "\n";
        const std::uint64_t failed = whole.refused + whole.malformed;
        if (failed > 0)
            messages += "ortula: " +
                        tr(config.language, Msg::summary,
                           {std::to_string(whole.refused), std::to_string(whole.malformed),
                            std::to_string(whole.converted)}) +
                        "\n";
        // A damaged UTF-16 text is a read failure, as an unreadable file is.
        const int status = whole.unusable                     ? exit_usage
                           : whole.unreadable || missingFirst ? exit_io_failed
                           : failed > 0                       ? exit_point_failed
                                                              : exit_success;
        linesWhole = !whole.unusable && !whole.unreadable;
        if (whole.output != one.output)
            violation("the output differs from convertText()", whole.output + "--\n" + one.output);
        if (messages != one.messages)
            violation("the messages differ from convertText()", messages + "--\n" + one.messages);
        if (status != one.status) violation("the exit status differs from convertText()");

        // The same text in chunks, as a page's worker pushes a file's
        // slices: the same bytes as in one go.  o[11] seeds the chunk sizes:
        // bits 6-7 1 to 8 bytes (0, 1), 1 to 300 (2), or up to three times
        // the line limit (3), so that chunks end inside lines, UTF-16 code
        // units and byte-order marks, and carry whole lines followed by more
        // than a line may hold; bit 5 hands the last chunk to finish().
        TextStream stream(config, *operation, name);
        std::uint32_t state = o[11];
        const std::size_t widest = o[11] < 0x80 ? 8 : o[11] < 0xc0 ? 300 : 3 * (kMaxLineBytes + 1);
        const bool lastToFinish = (o[11] & 0x20u) != 0;
        std::size_t at = 0;
        for (;;) {
            state = state * 1103515245u + 12345u;
            const std::size_t n =
                std::min<std::size_t>(text.size() - at, 1 + (state >> 8) % widest);
            if (lastToFinish && at + n == text.size()) {
                stream.finish(std::string_view(text).substr(at));
                break;
            }
            if (at == text.size()) {
                stream.finish();
                break;
            }
            stream.push(std::string_view(text).substr(at, n));
            at += n;
        }
        const EngineResult& parts = stream.result();
        if (parts.output != whole.output)
            violation("the output differs between chunks and one go",
                      parts.output + "--\n" + whole.output);
        if (parts.messages != whole.messages)
            violation("the messages differ between chunks and one go");
        if (parts.converted != whole.converted || parts.refused != whole.refused ||
            parts.malformed != whole.malformed || parts.stopped != whole.stopped ||
            parts.unusable != whole.unusable || parts.unreadable != whole.unreadable)
            violation("the counts differ between chunks and one go");
    }

    // One output line per input line; at most one when an input was not
    // read to its end (status 2 for another reason than a missing input:
    // an input not read, or read up to a damaged line or a header row
    // without the columns asked for).
    {
        const bool whole = linesWhole;
        // UTF-16 inputs give UTF-16 output: their lines are counted in code
        // units (a run with inputs in both encodings does not convert).
        std::size_t inputLines = 0;
        for (const auto& piece : pieces)
            inputLines += count_lines(as_utf8_lines(piece, utf16_marked(piece)));
        // The output is in the encoding of the first input with any text: a
        // UTF-8 output may begin with the bytes of a mark all the same (a
        // line passed through as it stands).
        const auto firstText = std::find_if(pieces.begin(), pieces.end(),
                                            [](const std::string& p) { return !p.empty(); });
        const bool utf16Output = firstText != pieces.end() && utf16_marked(*firstText);
        // The output begins with the byte-order mark of the first input with
        // text even when --on-error skip or stop leaves no line after it;
        // later inputs' marks are dropped, so one mark at most stands alone.
        const std::string outputText = as_utf8_lines(one.output, utf16Output);
        std::string_view output = outputText;
        constexpr std::string_view mark = "\xEF\xBB\xBF";
        if ((config.onError != ErrorPolicy::mark || !whole) && output.size() >= mark.size() &&
            output.substr(output.size() - mark.size()) == mark)
            output.remove_suffix(mark.size());
        const std::size_t outputLines = count_lines(output);
        if (!output.empty() && output.back() != '\n')
            violation("the output does not end with a line end",
                      one.output.substr(one.output.size() -
                                        std::min<std::size_t>(one.output.size(), 120)));
        if (config.onError == ErrorPolicy::mark && whole ? outputLines != inputLines
                                                         : outputLines > inputLines)
            violation("output lines do not match input lines",
                      std::to_string(inputLines) + " in, " + std::to_string(outputLines) + " out");
    }
    return 0;
}
