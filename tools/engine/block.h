// A block of whole input lines and everything the engine makes of it: the
// lines' fields, the points' numbers, the output and the messages.  Blocks
// are the unit that is read, converted and written.
#ifndef ORTULA_TOOLS_ENGINE_BLOCK_H
#define ORTULA_TOOLS_ENGINE_BLOCK_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config.h"
#include "line_parser.h"
#include "operations.h"
#include "text_encoding.h"

namespace ortula::cli {

// Lines and bytes per block: large enough that the per-block costs vanish,
// small enough that a block stays in the cache.
// A longer line is cut there, reported and skipped; memory stays bounded
// however long a line is.
// The fuzz build makes all three small (ORTULA_SMALL_BLOCKS), so that short
// inputs cross block boundaries and reach the line limit, keeping their
// order: a line may be longer than a block, a block holds many lines.
#ifdef ORTULA_SMALL_BLOCKS
inline constexpr std::size_t kBlockLines = 64;
inline constexpr std::size_t kBlockBytes = 1024;
inline constexpr std::size_t kMaxLineBytes = 4096;
#else
inline constexpr std::size_t kBlockLines = 4096;
inline constexpr std::size_t kBlockBytes = std::size_t{1} << 17;
inline constexpr std::size_t kMaxLineBytes = std::size_t{16} << 20;
#endif

enum class Outcome : std::uint8_t { pending, verbatim, header, point, malformed };

struct LineEntry {
    std::uint32_t begin = 0;  // in Block::text; the line without its line end
    std::uint32_t size = 0;
    bool crlf = false;
    bool cut = false;           // over the length limit: its first bytes only
    bool decimalComma = false;  // results written with a decimal comma
    Outcome outcome = Outcome::pending;
    Separator separator = Separator::blanks;
    bool emptyRest = false;   // an empty column after the fields split off
    std::uint32_t point = 0;  // index into the block's points
    std::string_view rest;
    std::string message;  // why the line failed, or the header's output
};

struct Block {
    std::string_view name;        // of the input, for messages
    std::uint64_t firstLine = 1;  // the input's number of the block's first line
    std::uint64_t bytesEnd = 0;   // input consumed up to the block's end, all files
    std::shared_ptr<const FileLayout> layout;

    // Whole lines, each with its line feed, as the reader hands them out:
    // UTF-8, or decoded from `encoding`, which the output is encoded back to.
    std::string text;
    Encoding encoding = Encoding::utf8;
    std::size_t lineCount = 0;
    std::vector<std::uint32_t> cut;  // lines cut at cutLimit bytes
    std::size_t cutLimit = kMaxLineBytes;

    // What the engine makes of them.
    std::vector<LineEntry> lines;  // one per line, once indexed
    std::vector<Field> fields;     // layout->wanted per line
    PointArrays points;
    std::vector<std::string> messages;  // each failed line's, and a hint, in line order
    // A hint about the input found while settling, given among the messages
    // where its line comes (however the lines are cut into blocks).
    std::string hint;
    std::size_t hintAt = 0;  // its line in the block
    std::string head;        // written before the output: a byte-order mark
    std::string output;
    std::uint64_t converted = 0, refused = 0, malformed = 0;
    bool stopped = false;  // --on-error stop: nothing after this block

    void clear() {
        layout.reset();
        text.clear();
        encoding = Encoding::utf8;
        lineCount = 0;
        cut.clear();
        lines.clear();
        messages.clear();
        hint.clear();
        head.clear();
        output.clear();
        converted = refused = malformed = 0;
        stopped = false;
    }
};

}  // namespace ortula::cli

#endif
