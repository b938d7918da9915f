// A block of input lines and everything the converter makes of it: the
// lines' text and fields, the points' numbers, the output and the messages.
// Blocks are the unit the converter reads, converts and writes.
#ifndef ORTULA_TOOLS_LINE_BLOCK_H
#define ORTULA_TOOLS_LINE_BLOCK_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library_operations.h"
#include "line_parser.h"

namespace ortula::cli {

// Lines and bytes per block: large enough that the per-block costs vanish,
// small enough that a block stays in the cache.
inline constexpr std::size_t kBlockLines = 4096;
inline constexpr std::size_t kBlockBytes = std::size_t{1} << 17;

// Where the coordinates stand in the lines of one input.
struct FileLayout {
    std::vector<std::size_t> columns;  // 0-based, in the order of the values
    std::size_t wanted = 2;            // fields to split off: the last column + 1
    std::size_t first = 0;             // the leftmost coordinate column
    std::vector<bool> isCoordinate;    // per field split off
    bool byNumberDefault = true;       // not chosen with --columns
};

enum class Outcome : std::uint8_t { pending, verbatim, header, point, malformed };

struct LineEntry {
    std::uint32_t begin = 0;  // in Block::text; the line without its line end
    std::uint32_t size = 0;
    bool crlf = false;
    bool decimalComma = false;  // results written with a decimal comma
    Outcome outcome = Outcome::pending;
    Separator separator = Separator::blanks;
    bool emptyRest = false;   // an empty column after the fields split off
    std::uint32_t point = 0;  // index into the block's points
    std::string_view rest;
    std::string message;  // why the line failed, or the header's output
};

using Clock = std::chrono::steady_clock;

// Time spent in each step, summed over the threads (--stage-times).
struct StageTimes {
    Clock::duration read{}, parse{}, convert{}, format{}, write{};
    StageTimes& operator+=(const StageTimes& other) {
        read += other.read;
        parse += other.parse;
        convert += other.convert;
        format += other.format;
        write += other.write;
        return *this;
    }
};

// A run of lines of one input, with everything the three steps produce.
struct Block {
    std::string_view name;
    std::uint64_t firstLine = 1;
    std::uint64_t bytesEnd = 0;  // input consumed up to the block's end, all files
    std::shared_ptr<const FileLayout> layout;
    std::string text;
    std::vector<LineEntry> lines;
    // Lines the reading thread only copied, each with its line feed, from
    // text[unsplitFrom] to the end: they follow `lines`, and the worker
    // splits them (splitLines), so that the reading thread does no work per
    // line.
    std::size_t unsplitFrom = 0;
    std::size_t unsplitLines = 0;
    std::vector<Field> fields;  // layout->wanted per line
    PointArrays points;
    std::string notes;  // messages that come before the block's own

    // Output of the block.
    std::string output;
    std::string errors;
    std::uint64_t converted = 0, refused = 0, malformed = 0;
    StageTimes times;
    bool stopped = false;

    // In the pipeline.
    bool flushAfter = false;  // hand the output over once the block is written
    bool ready = false;       // converted, waiting to be written

    // Lines in the block, split or not.
    std::size_t lineCount() const { return lines.size() + unsplitLines; }

    // Makes an entry of each line not split yet.
    void splitLines() {
        std::size_t begin = unsplitFrom;
        for (; unsplitLines > 0; --unsplitLines) {
            const std::size_t end = text.find('\n', begin);
            LineEntry& entry = lines.emplace_back();
            entry.begin = static_cast<std::uint32_t>(begin);
            entry.crlf = end > begin && text[end - 1] == '\r';
            entry.size = static_cast<std::uint32_t>(end - begin - (entry.crlf ? 1 : 0));
            begin = end + 1;
        }
    }

    void clear() {
        layout.reset();
        text.clear();
        lines.clear();
        unsplitFrom = unsplitLines = 0;
        notes.clear();
        output.clear();
        errors.clear();
        converted = refused = malformed = 0;
        times = StageTimes{};
        stopped = flushAfter = ready = false;
    }
};

}  // namespace ortula::cli

#endif
