// The converter's text engine: blocks of whole lines in, output lines and
// messages out, with the points converted by the library (ortula.h).
//
// A block goes through three steps: its lines are split and read (parse),
// its points converted with one call (convert; the library makes the
// plausibility tests), and its output and messages formatted (format).
// The steps touch nothing but the block and the constant configuration, so
// blocks can go through them on any thread, in any order.  Before that, the
// first block of an input settles what concerns the start of the input:
// the byte-order mark, the lines to skip, the header row and where the
// coordinates stand (settle).
//
// The engine touches no file, thread, clock or environment: the
// command-line tool adds those on top, and a TextStream (text_stream.h)
// runs a text through the same steps in one go or in chunks.
#ifndef ORTULA_TOOLS_ENGINE_ENGINE_H
#define ORTULA_TOOLS_ENGINE_ENGINE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "block.h"
#include "config.h"
#include "operations.h"

namespace ortula::cli {

// How the lines of one input are read, settled on its first block (or its
// first blocks, while they hold only skipped, blank and comment lines).
struct InputStart {
    std::shared_ptr<const FileLayout> layout;  // once settled
    std::string error;                   // why the input cannot be read (a --columns name missing)
    bool begun = false;                  // the byte-order mark has been looked for
    std::string byteOrderMark;           // of the input; its output begins with it,
    bool markOutput = true;              // unless it is not the first input of one output (false),
                                         // where a mark would stand in the middle of the text
    std::optional<Separator> separator;  // from a "sep=" line
    // A header row of X and Y waits in its block for the first point
    // (needMore): the lines and bytes of the block before that row.  The
    // block may then hold a block's worth from the header row on, wherever
    // the block began (a pipe's reads may begin a block at any line).
    bool holding = false;
    std::size_t heldLines = 0, heldBytes = 0;
};

// How many lines and bytes the block being filled may take.
inline std::size_t blockLineLimit(const InputStart& start) { return kBlockLines + start.heldLines; }
inline std::size_t blockByteLimit(const InputStart& start) { return kBlockBytes + start.heldBytes; }
inline bool blockFull(const Block& block, const InputStart& start) {
    return block.lineCount >= blockLineLimit(start) || block.text.size() >= blockByteLimit(start);
}

enum class Settled {
    ready,     // convert the block (its start may still be open: only skipped lines so far)
    unusable,  // the input cannot be read: `start.error` says why
    needMore,  // a header row waits for the first point (X and Y): add lines, settle again
};

// A field as it may be shown in a message: at most a few dozen bytes, and
// no control characters.
std::string shown(std::string_view field);

class Engine {
  public:
    Engine(const Config& config, const PointOperation& operation);

    // Settles the start of an input on `block` before it is converted.
    // Called for the input's blocks in order, by one thread, until the
    // layout is settled.  On `unusable` the block ends before the header
    // row.  On `needMore` the caller adds the next lines to the same block,
    // up to blockFull(block, start), and calls again (with `last` when no
    // more will come: the input ends, or the block is full while holding).
    Settled settle(Block& block, InputStart& start, bool last = false);

    void parse(Block& block) const;
    void convert(Block& block) const { operation_.convert(block.points); }
    void format(Block& block) const;
    void process(Block& block) const {
        parse(block);
        convert(block);
        format(block);
    }

  private:
    Settled settleStart(Block& block, InputStart& start, bool last);
    void index(Block& block) const;
    bool readPoint(Block& block, LineEntry& entry, const Field* fields, std::size_t count) const;
    std::string refusal(const PointArrays& points, std::size_t k) const;
    std::string headerLine(const Field* fields, std::size_t count, std::string_view rest,
                           bool emptyRest, Separator separator, const FileLayout& layout) const;
    // The columns a header row names, into `layout`: false with the
    // reason in `error`; `xy` gets the columns of X and Y while the first
    // point has to decide between them.
    bool layoutFromNames(std::string_view name, const Field* fields, std::size_t count,
                         FileLayout& layout, std::size_t xy[2], std::string& error) const;
    void nameResults(const Field* fields, std::size_t count, FileLayout& layout) const;
    void adjustInput(double* values) const;
    std::string splitDecimals(const Block& block, const LineEntry& entry, const Field* fields,
                              const FileLayout& layout) const;
    void hints(Block& block, std::uint64_t lineNumber, const Field* fields, std::size_t count,
               const FileLayout& layout);
    enum class Failure { refused, malformed };
    // Reports a line that gave no result, counts it, and applies --on-error.
    void fail(Block& block, Failure failure, const LineEntry& entry, std::uint64_t lineNumber,
              std::string_view message, std::string_view line) const;
    std::string_view delimiterOf(Separator separator) const;
    template <typename Slot>
    void appendRebuilt(std::string& out, const Field* fields, std::size_t count,
                       std::string_view rest, bool emptyRest, Separator separator,
                       std::string_view delimiter, const FileLayout& layout, Slot slot) const;

    const Config& config_;
    const PointOperation& operation_;
    std::shared_ptr<const FileLayout> defaultLayout_;
    // One-time hints of the run, given while settling.
    bool pointNumberHintGiven_ = false;
};

}  // namespace ortula::cli

#endif
