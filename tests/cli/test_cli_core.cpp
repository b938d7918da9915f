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
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "config.h"
#include "engine.h"
#include "line_parser.h"
#include "line_reader.h"
#include "point_format.h"

namespace ortula::cli {
namespace {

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

}  // namespace
}  // namespace ortula::cli
