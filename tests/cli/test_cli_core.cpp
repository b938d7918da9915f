// Unit tests of the converter's text handling: the line reader at block
// boundaries, the line parser and the number formatter.  The end-to-end
// behaviour of the converter is tested by the cases/*.case files.  Expected
// values are written out by hand: the lines and fields a reader or parser
// must hand back, and numbers as to_chars prints them.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "config.h"
#include "text_stream.h"
#include "line_parser.h"
#include "line_reader.h"
#include "point_format.h"
#include "text_encoding.h"

namespace ortula::cli {
namespace {

using namespace std::string_literals;

// Reads `content` back through a line reader with the given buffer size and
// line limit, from a source that hands out at most `chunk` bytes a call
// (as a pipe may); cut lines come back as "!" and their kept bytes.  Lines
// are taken into blocks of at most `bulk` bytes and `bulk_lines` lines
// (0: one block for all).
std::vector<std::string> read_lines(const std::string& content, std::size_t block_size,
                                    std::size_t max_line, std::size_t bulk = 0,
                                    std::size_t bulk_lines = 3, std::size_t chunk = 7) {
    std::size_t offset = 0;
    LineReader reader(
        [&](char* buffer, std::size_t size) -> long {
            const std::size_t n = std::min({size, chunk, content.size() - offset});
            std::memcpy(buffer, content.data() + offset, n);
            offset += n;
            return static_cast<long>(n);
        },
        block_size, max_line);
    std::vector<std::string> lines;
    while (reader.wait()) {
        Block block;
        const std::size_t count =
            reader.take(block, bulk > 0 ? bulk : SIZE_MAX, bulk > 0 ? bulk_lines : SIZE_MAX);
        EXPECT_GT(count, 0u);
        EXPECT_EQ(count, block.lineCount);
        if (bulk > 0) EXPECT_LE(count, bulk_lines);
        std::size_t begin = 0;
        std::size_t cut = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t end = block.text.find('\n', begin);
            const bool wasCut = cut < block.cut.size() && block.cut[cut] == i;
            cut += wasCut ? 1 : 0;
            lines.push_back((wasCut ? "!" : "") + block.text.substr(begin, end - begin));
            begin = end + 1;
        }
        EXPECT_EQ(begin, block.text.size());
    }
    EXPECT_EQ(reader.bytes_consumed(), content.size());
    return lines;
}

// The lines of `content` as a plain split gives them (a last line without
// line feed included).
std::vector<std::string> split_lines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < content.size()) {
        std::size_t end = content.find('\n', begin);
        if (end == std::string::npos) end = content.size();
        lines.push_back(content.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// Lines that straddle block boundaries, empty lines and a last line without
// line feed must come out as a plain split gives them, for any block size.
TEST(LineReader, AgreesWithAPlainSplitForAnyBlockSize) {
    std::mt19937 random(7);
    std::string content;
    for (int i = 0; i < 400; ++i) {
        const int length = static_cast<int>(random() % 40);
        for (int j = 0; j < length; ++j) content += static_cast<char>('a' + random() % 26);
        content += '\n';
    }
    content += "last line without line feed";
    for (const std::size_t block : {1, 2, 3, 7, 64, 4096}) {
        for (const std::size_t bulk : {0, 1, 30, 100, 100000}) {
            SCOPED_TRACE(std::to_string(block) + " " + std::to_string(bulk));
            EXPECT_EQ(read_lines(content, block, 1000, bulk), split_lines(content));
        }
    }
}

// A line over the limit is cut there, flagged, and its tail skipped; the
// next line is read normally.  A line of exactly the limit is whole.
TEST(LineReader, CutsAnOverlongLineAndGoesOn) {
    const std::string content = "short\n" + std::string(50, 'x') + "\nnext\n" +
                                std::string(10, 'z') + "\n" + std::string(11, 'y') + "\n" +
                                std::string(10, 'w');
    for (const std::size_t block : {1, 4, 10, 16, 1024}) {
        SCOPED_TRACE(block);
        const std::vector<std::string> expected = {"short",
                                                   "!" + std::string(10, 'x'),
                                                   "next",
                                                   std::string(10, 'z'),
                                                   "!" + std::string(10, 'y'),
                                                   std::string(10, 'w')};
        for (const std::size_t bulk : {0, 5, 100}) {
            SCOPED_TRACE(bulk);
            EXPECT_EQ(read_lines(content, block, 10, bulk), expected);
        }
    }
}

// Many short and empty lines: the line limit of a run is reached after many
// 255-byte stretches of counting, and a run stops exactly there.
TEST(LineReader, TakesRunsOfManyShortLinesUpToTheLineLimit) {
    std::string content;
    for (int i = 0; i < 5000; ++i) content += i % 3 == 0 ? "\n" : std::to_string(i % 10) + "\n";
    for (const std::size_t lines : {1, 255, 256, 1000, 4096, 100000}) {
        SCOPED_TRACE(lines);
        EXPECT_EQ(read_lines(content, 1 << 16, 1000, 1 << 20, lines), split_lines(content));
    }
}

TEST(LineReader, EmptyInputHasNoLines) { EXPECT_TRUE(read_lines("", 16, 16).empty()); }

struct SplitCase {
    const char* line;
    std::size_t wanted;
    bool decimal_comma;
    LineKind kind;
    const char* error;  // the message of a malformed line
    const char* first;  // text of the first two fields
    const char* second;
    const char* rest;
    Separator separator;
};

// Input, expected kind, and what the splitter hands back.
const SplitCase split_cases[] = {
    {"9 50", 2, false, LineKind::fields, "", "9", "50", "", Separator::blanks},
    {"  +9.5e0,\t-50.25 ,x", 2, false, LineKind::fields, "", "+9.5e0", "-50.25", "x",
     Separator::comma},
    // The separator after the first field is the line's: on a semicolon
    // line a comma belongs to its field (a decimal comma, read later).
    {"P1;3477334,396;5552756,974", 2, false, LineKind::fields, "", "P1", "3477334,396",
     "5552756,974", Separator::semicolon},
    // RFC 4180 quotes keep separators and doubled quotes inside a field.
    {"\"P 1\";\"a;b\"\"c\";9", 2, false, LineKind::fields, "", "P 1", "a;b\"\"c", "9",
     Separator::semicolon},
    {"\"P 1\" 9 50", 2, false, LineKind::fields, "", "P 1", "9", "50", Separator::blanks},
    {"\"P 1 9 50", 2, false, LineKind::malformed, "field 1: the quote is not closed on this line",
     "", "", "", Separator::blanks},
    {"P1,\"a\"b,9", 2, false, LineKind::malformed, "field 2: text after the closing quote", "", "",
     "", Separator::blanks},
    // With --decimal-comma a comma never separates.
    {"9,5 50,25", 2, true, LineKind::fields, "", "9,5", "50,25", "", Separator::blanks},
    {"9,5 50", 2, false, LineKind::fields, "", "9", "5 50", "", Separator::comma},
    // With tabs every tab is a column: an empty one keeps its place.
    {"P1\t9\t50\t\tnote", 3, false, LineKind::fields, "", "P1", "9", "\tnote", Separator::tab},
    {"P1\t\t9\t50", 2, false, LineKind::fields, "", "P1", "", "9\t50", Separator::tab},
    // Old Mac line ends (CR only) made a whole file one line, of which only
    // the first point was converted.
    {"9 50\r10 52\r", 2, false, LineKind::malformed,
     "carriage return inside the line (line ends must be LF or CR LF)", "", "", "",
     Separator::blanks},
    {"P1;9;50;a b;c  ", 3, false, LineKind::fields, "", "P1", "9", "a b;c", Separator::semicolon},
    {"9\t50\r", 2, false, LineKind::fields, "", "9", "50", "", Separator::tab},
    {"   ", 2, false, LineKind::blank, "", "", "", "", Separator::blanks},
    {"\r", 2, false, LineKind::blank, "", "", "", "", Separator::blanks},
    {"  # 9 50", 2, false, LineKind::comment, "", "", "", "", Separator::blanks},
    {",9,50", 2, false, LineKind::fields, "", "", "9", "50", Separator::comma},
    {"9 ,, 50", 2, false, LineKind::fields, "", "9", "", "50", Separator::comma},
};

TEST(LineSplitter, TableOfLines) {
    for (const auto& c : split_cases) {
        SCOPED_TRACE(c.line);
        Field fields[kMaxFields];
        const SplitLine split = split_line(c.line, c.wanted, c.decimal_comma, fields);
        ASSERT_EQ(split.kind, c.kind);
        if (c.kind == LineKind::malformed) {
            EXPECT_EQ(split_error_text(Language::en, split), c.error);
        } else if (c.kind == LineKind::fields) {
            ASSERT_GE(split.count, 2u);
            EXPECT_EQ(fields[0].text, c.first);
            EXPECT_EQ(fields[1].text, c.second);
            EXPECT_EQ(split.rest, c.rest);
            EXPECT_EQ(split.separator, c.separator);
        }
    }
}

struct NumberCase {
    const char* text;
    bool comma_is_decimal;
    NumberStatus status;
    double value;
};

// Numbers as survey files write them; a decimal comma only where allowed.
const NumberCase number_cases[] = {
    {"3477334,396", true, NumberStatus::ok, 3477334.396},
    {"3477334,396", false, NumberStatus::not_a_number, 0},
    {"3.477.334,396", true, NumberStatus::ambiguous_comma, 0},
    {"1,234,5", true, NumberStatus::ambiguous_comma, 0},
    {".5", false, NumberStatus::ok, 0.5},
    {"5.", false, NumberStatus::ok, 5},
    {"-nan", false, NumberStatus::not_finite, 0},
    {"INFINITY", false, NumberStatus::not_finite, 0},
    {"+-5", false, NumberStatus::not_a_number, 0},
    {"0x10", false, NumberStatus::not_a_number, 0},
    {"1e400", false, NumberStatus::out_of_range, 0},
    {"5\x01", false, NumberStatus::not_a_number, 0},
};

TEST(NumberParser, TableOfNumbers) {
    for (const auto& c : number_cases) {
        SCOPED_TRACE(c.text);
        double value = 0;
        bool comma = false;
        ASSERT_EQ(parse_number(c.text, c.comma_is_decimal, value, comma), c.status);
        if (c.status == NumberStatus::ok) EXPECT_EQ(value, c.value);
    }
}

std::string formatted(double value, int decimals) {
    std::string out;
    append_number(out, value, decimals);
    return out;
}

TEST(PointFormat, Numbers) {
    EXPECT_EQ(formatted(5540279.5424, 3), "5540279.542");
    EXPECT_EQ(formatted(-3318785.3534, 3), "-3318785.353");
    EXPECT_EQ(formatted(-0.0004, 3), "0.000");  // no "-0.000"
    EXPECT_EQ(formatted(-0.0, 0), "0");
    EXPECT_EQ(formatted(93000.0, 5), "93000.00000");
    EXPECT_EQ(formatted(1.5, -3), "2");                    // decimals clamped to 0
    EXPECT_EQ(formatted(0.1, 40), "0.10000000000000001");  // and to 17
    EXPECT_EQ(formatted(-1.7976931348623157e308, 17).size(), 1 + 309 + 1 + 17u);
}

// The fast path for short numbers writes exactly what the general algorithm
// (std::to_chars, correctly rounded) writes, near rounding ties included.
TEST(PointFormat, FastPathAgreesWithToChars) {
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> grid(-9e7, 9e7);
    for (int i = 0; i < 200000; ++i) {
        const double value = i % 4 == 0 ? std::nearbyint(grid(random) * 1000) / 1000 + 0.0005
                                        : grid(random) / (1 << (i % 24));
        for (const int decimals : {0, 3, 5, 9}) {
            char buffer[400];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                           std::chars_format::fixed, decimals)
                                 .ptr;
            std::string expected(buffer, end);
            if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-')
                expected.erase(0, 1);
            ASSERT_EQ(formatted(value, decimals), expected) << value << " " << decimals;
        }
    }
}

TEST(PointFormat, MarkedLineStaysOneLine) {
    std::string out;
    append_marked_line(out, "bad\nthing", "9 x\r");
    EXPECT_EQ(out, "# bad thing | 9 x\n");
}

// A configuration as the command line would resolve it.
Config configFor(OptionTexts texts, Config config = {}) {
    config.command = Command::trans;
    std::vector<std::string> notes;
    std::string error;
    EXPECT_TRUE(resolveConfig(texts, config, notes, error)) << error;
    return config;
}

// The start of an input is settled on the first line with fields, however
// many blocks of comments come before it: the byte-order mark goes, the
// header row found by --columns names gets the result names, CR LF stays.
// Values: 9, 50 on the central meridian of strip 3 (trans_geo_to_gk3.case).
TEST(ConvertText, SettlesTheStartAcrossBlocks) {
    OptionTexts texts;
    texts.from = "geo";
    texts.to = "gk3";
    texts.columns = "Lon,Lat";
    const Config config = configFor(texts);
    std::string input = "\xEF\xBB\xBF# first\r\n";
    std::string expected = "\xEF\xBB\xBF# first\r\n";  // the mark stays
    for (std::size_t i = 0; i < kBlockLines + 10; ++i) {
        input += "# comment\n";
        expected += "# comment\n";
    }
    input += "ID;Lon;Lat\r\nP1;9;50\r\n";
    expected += "ID;easting;northing\r\nP1;3500000.000;5540279.542\r\n";
    const EngineResult result = convertText(input, config);
    EXPECT_EQ(result.output, expected);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(result.converted, 1u);
    EXPECT_FALSE(result.unusable);
}

// Regression: a block held for a header row of X and Y (to read its first
// point) met a line that would take it past its size: nothing was taken,
// the block was not full, and the loop came back to that line for ever.
// The block now settles on what it has, as a full block does.
TEST(ConvertText, HeldBlockMeetingALongLineSettles) {
    OptionTexts texts;
    texts.from = "geo";
    texts.to = "gk3";
    const Config config = configFor(texts);
    const std::string input = "X Y\n#" + std::string(kBlockBytes, 'a') + "\n9 50\n";
    const EngineResult result = convertText(input, config, "in.txt");
    EXPECT_TRUE(result.unusable);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_NE(result.messages[0].find("in.txt:1: the header row names the columns X and Y, and "
                                      "the first point is missing"),
              std::string::npos)
        << result.messages[0];
}

// A line over the length limit is cut, marked with an excerpt and reported
// in its place; the lines around it are converted.
TEST(ConvertText, CutsAnOverlongLineInItsPlace) {
    OptionTexts texts;
    texts.from = "geo";
    texts.to = "gk3";
    const Config config = configFor(texts);
    const std::string input = "9 50\n" + std::string(kMaxLineBytes + 10, 'x') + "\n9 50";
    const EngineResult result = convertText(input, config, "in.txt");
    EXPECT_EQ(result.output,
              "3500000.000 5540279.542\n# line longer than 16777216 bytes: cut there "
              "and skipped | " +
                  std::string(80, 'x') + "...\n3500000.000 5540279.542\n");
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0],
              "in.txt:2: line longer than 16777216 bytes: cut there and skipped");
    EXPECT_EQ(result.malformed, 1u);
    EXPECT_EQ(result.converted, 2u);
}

// A text in chunks: the stream keeps only the bytes of an overlong line
// that the reader looks at (memory stays bounded) and gives what the whole
// text gives.  Cases: a line twice the limit between points; more than the
// limit of whole lines and then an overlong last line without a line feed,
// pushed whole too.  Regressions: kept whole, an overlong line grew the
// stream's memory until its line feed came; and once its rest was dropped,
// the stream's view of the text kept its old length, so the lines handed
// before it were read a second time at the end (two points and a second
// "line longer" message too many).
TEST(TextStream, KeepsLittleOfAnOverlongLine) {
    OptionTexts texts;
    texts.from = "geo";
    texts.to = "gk3";
    const Config config = configFor(texts);
    std::string error;
    const auto operation = makeOperation(config, error);
    ASSERT_TRUE(operation) << error;
    std::string lines;
    while (lines.size() <= kMaxLineBytes + 1) lines += "9 50\n# " + std::string(990, 'c') + "\n";
    const std::string inputs[] = {
        "9 50\n" + std::string(2 * kMaxLineBytes, 'x') + "\r\n9 50",
        lines + std::string(kMaxLineBytes + 50, 'x'),
    };
    for (const std::string& input : inputs) {
        const EngineResult whole = convertText(input, config, *operation, "in.txt");
        EXPECT_EQ(whole.malformed, 1u);
        for (const std::size_t chunk : {std::size_t{1} << 20, kMaxLineBytes + 3, input.size()}) {
            TextStream stream(config, *operation, "in.txt");
            std::size_t most = 0;
            for (std::size_t at = 0; at < input.size(); at += chunk) {
                stream.push(std::string_view(input).substr(at, chunk));
                most = std::max(most, stream.held());
            }
            stream.finish();
            EXPECT_LE(most, kMaxLineBytes + 1 + chunk);
            // Megabytes of text: compared without printing them.
            EXPECT_TRUE(stream.result().output == whole.output) << "chunks of " << chunk;
            EXPECT_EQ(stream.result().messages, whole.messages);
            EXPECT_EQ(stream.result().converted, whole.converted);
            EXPECT_EQ(stream.result().malformed, whole.malformed);
        }
    }
}

// A header row without the column --columns names: the lines before it are
// written, the run ends with the names the header has (in German here).
TEST(ConvertText, RefusesAHeaderWithoutTheNamedColumn) {
    OptionTexts texts;
    texts.from = "gk3";
    texts.to = "geo";
    texts.columns = "Rechtswert,Hochwert";
    Config german;
    german.language = Language::de;
    const Config config = configFor(texts, german);
    const EngineResult result =
        convertText("# Kopf\nPunkt;RW;HW\nP1;3500000;5540279,542\n", config);
    EXPECT_EQ(result.output, "# Kopf\n");
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(
        result.messages[0],
        "<stdin>: --columns: keine Spalte 'Rechtswert' in der Kopfzeile (Spalten: Punkt, RW, HW)");
    EXPECT_TRUE(result.unusable);
}

// UTF-16 for the tests: `text` (UTF-8) in `encoding`, with its mark.
std::string utf16(std::string text, Encoding encoding) {
    text.insert(0, "\xEF\xBB\xBF");
    encodeText(text, encoding);
    return text;
}

struct Decoded {
    std::string text;
    DecodeError error;
    long end = 0;  // what the last read gave
};

// Decodes `input` from a source that hands out at most `chunk` bytes a
// call, into reads of at most `room` bytes.
Decoded decode(const std::string& input, std::size_t chunk, std::size_t room = 5) {
    std::size_t offset = 0;
    Utf16Decoder decoder([&](char* buffer, std::size_t size) -> long {
        const std::size_t n = std::min({size, chunk, input.size() - offset});
        std::memcpy(buffer, input.data() + offset, n);
        offset += n;
        return static_cast<long>(n);
    });
    Decoded decoded;
    std::vector<char> buffer(room);
    for (long got; (got = decoder.read(buffer.data(), room)) > 0;)
        decoded.text.append(buffer.data(), static_cast<std::size_t>(got));
    decoded.end = decoder.read(buffer.data(), room);
    decoded.error = decoder.error();
    return decoded;
}

// Text with one-, two- and three-byte UTF-8 characters and a surrogate pair
// (U+1D11E, D834 DD1E), CR LF and a last line without line feed.
const std::string kMixedText = "Punkt;Höhe\r\n€ 5;\xF0\x9D\x84\x9E\r\nP1;9,5";

// Either byte order, whatever the source and the reader split the units
// and pairs into, decodes to the same UTF-8, the mark included, and
// encodes back to the same bytes.
TEST(Utf16, DecodesEitherByteOrderAcrossAnySplit) {
    const std::string le = utf16(kMixedText, Encoding::utf16le);
    ASSERT_EQ(le.substr(0, 6), std::string("\xFF\xFE"
                                           "P\0u\0",
                                           6));
    const std::string be = utf16(kMixedText, Encoding::utf16be);
    ASSERT_EQ(be.substr(0, 6), std::string("\xFE\xFF\0P\0u", 6));
    // The pair in both byte orders, written out by hand.
    EXPECT_NE(le.find(std::string("\x34\xD8\x1E\xDD", 4)), std::string::npos);
    EXPECT_NE(be.find(std::string("\xD8\x34\xDD\x1E", 4)), std::string::npos);
    for (const std::string* input : {&le, &be}) {
        for (std::size_t chunk = 1; chunk <= 9; ++chunk) {
            for (std::size_t room : {1, 3, 4096}) {
                const Decoded decoded = decode(*input, chunk, room);
                EXPECT_EQ(decoded.text, "\xEF\xBB\xBF" + kMixedText) << chunk << " " << room;
                EXPECT_EQ(decoded.end, 0);
                EXPECT_EQ(decoded.error.kind, DecodeError::Kind::none);
            }
        }
    }
}

// Without a UTF-16 mark the bytes pass as they stand: UTF-8, a UTF-8 mark,
// a one-byte input, and UTF-16 without a mark (which is not recognised).
TEST(Utf16, PassesOtherInputAsItStands) {
    for (const std::string input : {std::string("9 50\n"),
                                    std::string("\xEF\xBB\xBF"
                                                "9 50"),
                                    std::string("\xFF"), std::string("9\0 \0", 4), std::string()})
        for (std::size_t chunk : {1, 2, 4096}) EXPECT_EQ(decode(input, chunk).text, input);
}

// A damaged text is read up to the damage: an odd byte or half a pair at
// the end (the file cut short), a surrogate without its other half inside
// it.  The error names the line it is on.
TEST(Utf16, RefusesDamagedText) {
    struct Case {
        std::string input;
        DecodeError::Kind kind;
        std::uint64_t line;
        std::uint16_t unit;
        std::string decoded;  // without the mark
    };
    const std::string lines = utf16("a\r\nb\n", Encoding::utf16le);
    const Case cases[] = {
        {lines + "c", DecodeError::Kind::cutShort, 3, 0, "a\r\nb\n"},
        {lines + "c\0x"s, DecodeError::Kind::cutShort, 3, 0, "a\r\nb\nc"},
        {lines + "\x34\xD8"s, DecodeError::Kind::cutShort, 3, 0, "a\r\nb\n"},
        {lines + "\x34\xD8\x1E"s, DecodeError::Kind::cutShort, 3, 0, "a\r\nb\n"},
        {lines + "x\0\x1E\xDDy\0"s, DecodeError::Kind::loneSurrogate, 3, 0xDD1E, "a\r\nb\nx"},
        {lines + "\x34\xD8y\0"s, DecodeError::Kind::loneSurrogate, 3, 0xD834, "a\r\nb\n"},
        {"\xFE\xFF\xD8\x34\xD8\x34"s, DecodeError::Kind::loneSurrogate, 1, 0xD834, ""},
        {"\xFF\xFE\x00"s, DecodeError::Kind::cutShort, 1, 0, ""},
    };
    for (const Case& c : cases) {
        for (std::size_t chunk : {1, 3, 4096}) {
            const Decoded decoded = decode(c.input, chunk);
            EXPECT_EQ(decoded.text, "\xEF\xBB\xBF" + c.decoded) << c.decoded << " " << chunk;
            EXPECT_EQ(decoded.end, -EILSEQ);
            EXPECT_EQ(decoded.error.kind, c.kind) << c.decoded << " " << chunk;
            EXPECT_EQ(decoded.error.line, c.line) << c.decoded << " " << chunk;
            EXPECT_EQ(decoded.error.unit, c.unit) << c.decoded << " " << chunk;
        }
    }
}

// UTF-8 the engine cut inside a character (an excerpt of a long line)
// encodes as U+FFFD for each stray byte; valid characters as they are.
TEST(Utf16, EncodesStrayBytesAsReplacementCharacters) {
    std::string text = "\xC3\xB6\xC3|\xE2\x82\n\xED\xA0\x80";  // ö, ö cut, € cut, a surrogate
    encodeText(text, Encoding::utf16be);
    EXPECT_EQ(text,
              std::string("\0\xF6\xFF\xFD\0|\xFF\xFD\xFF\xFD\0\n\xFF\xFD\xFF\xFD\xFF\xFD", 18));
}

// A read that fails hands out the whole lines before it, not the piece of
// the line it broke off.
TEST(LineReader, DropsTheLineAReadErrorBrokeOff) {
    int calls = 0;
    LineReader reader([&](char* buffer, std::size_t) -> long {
        if (calls++ > 0) return -EIO;
        std::memcpy(buffer, "9 50\n10 5", 9);
        return 9;
    });
    Block block;
    std::size_t lines = 0;
    while (reader.wait()) lines += reader.take(block, SIZE_MAX, SIZE_MAX);
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(block.text, "9 50\n");
    EXPECT_EQ(reader.read_error(), EIO);
}

// A German spreadsheet saved as Unicode Text: read like its UTF-8, written
// back in its byte order with its mark and CR LF; messages stay UTF-8.
// Values: 9, 50 on the central meridian of strip 3 (trans_geo_to_gk3.case).
TEST(ConvertText, WritesUtf16BackInItsByteOrder) {
    OptionTexts texts;
    texts.from = "geo";
    texts.to = "gk3";
    const Config config = configFor(texts);
    const std::string in = "Punkt;Länge;Breite;Höhe\r\nP1;9;50;101,5\r\nP2;9;x;0\r\n";
    const std::string out =
        "Punkt;easting;northing;Höhe\r\nP1;3500000.000;5540279.542;101,5\r\n"
        "# field 3 'x' is not a number | P2;9;x;0\r\n";
    for (const Encoding encoding : {Encoding::utf16le, Encoding::utf16be}) {
        const EngineResult result = convertText(utf16(in, encoding), config, "p.txt");
        EXPECT_EQ(result.output, utf16(out, encoding));
        EXPECT_EQ(result.messages,
                  std::vector<std::string>{"p.txt:3: field 3 'x' is not a number"});
        EXPECT_EQ(result.converted, 1u);
        EXPECT_FALSE(result.unreadable);
    }
}

// A file cut short at an odd byte: the whole lines before its last one are
// converted, the last message says where reading stopped.
TEST(ConvertText, StopsBeforeTheLineOfAnOddByte) {
    OptionTexts texts;
    texts.from = "geo";
    texts.to = "gk3";
    const Config config = configFor(texts);
    std::string input = utf16("9 50\r\n9 5", Encoding::utf16le);
    input.pop_back();
    const EngineResult result = convertText(input, config, "cut.txt");
    EXPECT_EQ(result.output, utf16("3500000.000 5540279.542\r\n", Encoding::utf16le));
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0],
              "cut.txt:2: the UTF-16 text ends in the middle of a character (an odd number of "
              "bytes, or half a surrogate pair): the file is cut short; reading stopped before "
              "this line");
    EXPECT_TRUE(result.unreadable);
    EXPECT_EQ(result.converted, 1u);
}

}  // namespace
}  // namespace ortula::cli
