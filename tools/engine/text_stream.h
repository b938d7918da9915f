// A text through the engine as the command-line tool runs one input, in one
// go or in chunks as they arrive (a page reading a file in slices, a
// socket).  Either way the blocks are cut where the tool cuts them, so the
// output and the messages are the tool's, byte for byte.
#ifndef ORTULA_TOOLS_ENGINE_TEXT_STREAM_H
#define ORTULA_TOOLS_ENGINE_TEXT_STREAM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "block.h"
#include "config.h"
#include "engine.h"
#include "line_reader.h"
#include "operations.h"

namespace ortula::cli {

// What a text gave: UTF-8, or UTF-16 with its byte-order mark, which the
// output comes back in.
struct EngineResult {
    std::string output;
    std::vector<std::string> messages;  // without the "ortula: " of the tool
    std::uint64_t converted = 0, refused = 0, malformed = 0;
    bool stopped = false;   // --on-error stop ended the run
    bool unusable = false;  // the input could not be read (messages say why)
    // A UTF-16 input could not be decoded to its end: the lines before the
    // failure are converted, the last message says where it failed.
    bool unreadable = false;
};

// The reader is handed whole lines only, so that it never takes a gap
// between chunks for the end of the input.  A line ends in a line feed in
// UTF-8 and in the code unit 000A in UTF-16, whose bytes 0A 00 (or 00 0A)
// stand at an even offset; a byte 0A alone says nothing there.  An
// unfinished line waits for its line end or the end of the input; of a
// UTF-8 line longer than the reader's limit only the bytes the reader looks
// at are kept (it cuts the line there and skips the rest), so memory stays
// bounded however long a line is.  UTF-16 lines are kept whole, as a fault
// in their rest must still be found.
class TextStream {
  public:
    // `config` and `operation` must outlive the stream; `name` stands for the
    // input in messages.
    TextStream(const Config& config, const PointOperation& operation, std::string_view name);
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    // The next bytes of the input (copied).  Converts the blocks they
    // complete.
    void push(std::string_view chunk);
    // The end of the input, with its last bytes: converts the rest.  A text
    // given whole here, with nothing pushed before, is read in place.
    void finish(std::string_view last = {});

    // Output and messages made so far (a caller may take them out as they
    // come); the counts and flags are the totals.
    EngineResult& result() { return result_; }
    // Bytes received and kept until their line ends (none once finished).
    std::size_t held() const { return finished_ ? 0 : pending_.size() - at_; }

  private:
    enum class Units { unknown, utf8, utf16le, utf16be };

    std::size_t handable() const;
    long hand(char* buffer, std::size_t size);
    void dropHanded();
    void append(std::string_view chunk);
    void findLineEnds();
    bool mayWait() const;
    void pump();
    void convertBlock(bool atEnd);

    const Config& config_;
    Engine engine_;
    LineReader reader_;
    InputStart start_;
    Block block_;
    std::string name_;
    Units units_ = Units::unknown;  // from the first two bytes, as the reader decides
    // Received bytes from `at_` on are not yet handed to the reader.
    // `pending_` drops what was handed when the next chunk comes, not at
    // every read (one large chunk would be moved once per read).  `text_`
    // is `pending_`, or a whole text given to finish().
    std::string pending_;
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t searched_ = 0;  // `text_` searched for line ends up to here
    std::size_t lineEnd_ = 0;   // the end of its last whole line
    std::uint64_t handed_ = 0;  // bytes handed to the reader
    std::uint64_t linesHanded_ = 0, linesTaken_ = 0;
    std::uint64_t nextLine_ = 1;
    bool finished_ = false;  // the input ends after `text_`
    bool dropping_ = false;  // the rest of an overlong UTF-8 line until its line feed
    bool over_ = false;      // stopped, unusable, damaged or at its end: chunks are ignored
    EngineResult result_;
};

// A whole text in one go.  With `name` standing for the input in messages.
// Options that the library refuses (a --user-datum) come back as an
// unusable input.
EngineResult convertText(std::string_view input, const Config& config,
                         std::string_view name = "<stdin>");
EngineResult convertText(std::string_view input, const Config& config,
                         const PointOperation& operation, std::string_view name = "<stdin>");

}  // namespace ortula::cli

#endif
