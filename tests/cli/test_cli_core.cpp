// Unit tests of the converter's text handling: the line reader at block
// boundaries, the line parser and the number formatter.  The end-to-end
// behaviour of the converter is tested by the cases/*.case files.  Expected
// values are written out by hand: the lines and fields a reader or parser
// must hand back, and numbers as to_chars prints them.
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "line_parser.h"
#include "line_reader.h"
#include "point_format.h"
#include "text_encoding.h"

namespace ortula::cli {
namespace {

// Writes `content` to a temporary file and reads it back with the given
// block size and line limit; overlong lines come back with a "!" prefix.
std::vector<std::string> read_lines(const std::string& content, std::size_t block_size,
                                    std::size_t max_line) {
    std::FILE* file = std::tmpfile();
    std::fwrite(content.data(), 1, content.size(), file);
    std::fflush(file);
    std::rewind(file);
    ::lseek(fileno(file), 0, SEEK_SET);
    LineReader reader(fileno(file), block_size, max_line);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) lines.push_back((reader.overlong() ? "!" : "") + std::string(line));
    EXPECT_EQ(reader.bytes_consumed(), content.size());
    std::fclose(file);
    return lines;
}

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
        SCOPED_TRACE(block);
        EXPECT_EQ(read_lines(content, block, 1000), split_lines(content));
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
        EXPECT_EQ(read_lines(content, block, 10), expected);
    }
}

TEST(LineReader, EmptyInputHasNoLines) { EXPECT_TRUE(read_lines("", 16, 16).empty()); }

struct ParseCase {
    const char* line;
    bool id_column;
    std::size_t values;
    LineKind kind;
    const char* id_or_error;  // the ID of a point, the message of a malformed line
    double first;
    double second;
    const char* rest;
    char delimiter;
};

// Input, expected kind, and what the parser hands back.
const ParseCase parse_cases[] = {
    {"9 50", false, 2, LineKind::point, "", 9, 50, "", ' '},
    {"  +9.5e0,\t-50.25 ,x", false, 2, LineKind::point, "", 9.5, -50.25, "x", ','},
    // The separator after the first field is the line's: on a semicolon
    // line a comma belongs to its field, so a decimal comma is refused, not
    // read as a separator (it gave northings of 7590 km before).
    {"P1;3477334,396;5552756,974", true, 2, LineKind::malformed,
     "field 2 '3477334,396' is not a number (decimal commas are not read: write a point)", 0, 0, "",
     ' '},
    {"9,5 50", false, 2, LineKind::malformed, "field 2 '5 50' is not a number", 0, 0, "", ' '},
    // With tabs every tab is a column: an empty one is an error among the
    // numbers and keeps its place among the columns after them.
    {"P1\t9\t50\t\tnote", true, 2, LineKind::point, "P1", 9, 50, "\tnote", '\t'},
    {"P1\t\t9\t50", true, 2, LineKind::malformed, "field 2 is empty", 0, 0, "", ' '},
    // Old Mac line ends (CR only) made a whole file one line, of which only
    // the first point was converted.
    {"9 50\r10 52\r", false, 2, LineKind::malformed,
     "carriage return inside the line (line ends must be LF or CR LF)", 0, 0, "", ' '},
    {"P1;9;50;a b;c  ", true, 2, LineKind::point, "P1", 9, 50, "a b;c", ';'},
    {"9\t50\r", false, 2, LineKind::point, "", 9, 50, "", '\t'},
    {".5 5.", false, 2, LineKind::point, "", 0.5, 5, "", ' '},
    {"   ", false, 2, LineKind::blank, "", 0, 0, "", ' '},
    {"\r", false, 2, LineKind::blank, "", 0, 0, "", ' '},
    {"  # 9 50", false, 2, LineKind::comment, "", 0, 0, "", ' '},
    {"9", false, 2, LineKind::malformed, "too few fields: expected 2 numbers, found 1 number", 0, 0,
     "", ' '},
    {",9,50", false, 2, LineKind::malformed, "field 1 is empty", 0, 0, "", ' '},
    {"9 ,, 50", false, 2, LineKind::malformed, "field 2 is empty", 0, 0, "", ' '},
    {"9 -nan", false, 2, LineKind::malformed, "field 2 '-nan' is not a finite number", 0, 0, "",
     ' '},
    {"9 INFINITY", false, 2, LineKind::malformed, "field 2 'INFINITY' is not a finite number", 0, 0,
     "", ' '},
    {"9 +-5", false, 2, LineKind::malformed, "field 2 '+-5' is not a number", 0, 0, "", ' '},
    {"9 0x10", false, 2, LineKind::malformed, "field 2 '0x10' is not a number", 0, 0, "", ' '},
    {"9 1e400", false, 2, LineKind::malformed, "field 2 '1e400' is beyond the range of a double", 0,
     0, "", ' '},
    {"9 5\x01", false, 2, LineKind::malformed, "field 2 '5?' is not a number", 0, 0, "", ' '},
};

TEST(LineParser, TableOfLines) {
    for (const auto& c : parse_cases) {
        SCOPED_TRACE(c.line);
        LineLayout layout;
        layout.id_column = c.id_column;
        layout.value_count = c.values;
        const ParsedLine parsed = parse_line(c.line, layout);
        ASSERT_EQ(parsed.kind, c.kind);
        if (c.kind == LineKind::malformed) {
            EXPECT_EQ(parsed.error, c.id_or_error);
        } else if (c.kind == LineKind::point) {
            EXPECT_EQ(parsed.id, c.id_or_error);
            EXPECT_EQ(parsed.values[0], c.first);
            EXPECT_EQ(parsed.values[1], c.second);
            EXPECT_EQ(parsed.rest, c.rest);
            EXPECT_EQ(parsed.delimiter, c.delimiter);
        }
    }
}

// A long field is shortened in the message, and the message stays one line.
TEST(LineParser, MessagesShowAShortenedField) {
    const ParsedLine parsed = parse_line("9 " + std::string(100, 'z'), LineLayout{});
    ASSERT_EQ(parsed.kind, LineKind::malformed);
    EXPECT_EQ(parsed.error, "field 2 '" + std::string(32, 'z') + "...' is not a number");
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

TEST(PointFormat, MarkedLineStaysOneLine) {
    std::string out;
    append_marked_line(out, "bad\nthing", "9 x\r");
    EXPECT_EQ(out, "# bad thing | 9 x\n");
}

// The library's texts: ä, ö, ü, ß and the euro sign of Windows-1252.
TEST(TextEncoding, Windows1252ToUtf8) {
    EXPECT_EQ(windows1252_to_utf8("L\xE4nge gro\xDF ung\xFCltig \x80"),
              "L\xC3\xA4nge gro\xC3\x9F ung\xC3\xBCltig \xE2\x82\xAC");
    EXPECT_EQ(windows1252_to_utf8("\x81"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace ortula::cli
