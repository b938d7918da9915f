// Reading an input in blocks of whole lines.
//
// The reader keeps one buffer of a fixed size and copies whole lines out of
// it into blocks, so memory stays constant however long the input is.  A
// line longer than the limit is cut there: its first bytes stand for it in
// the block, the block notes its index, and the rest of it is skipped.  The
// bytes come from a source the caller gives -- a file, a pipe, a string --
// so that the reader itself touches no file.  An input with a UTF-16
// byte-order mark is decoded to UTF-8 on the way in (text_encoding.h); its
// blocks are marked, so that their output is encoded back.
#ifndef ORTULA_TOOLS_ENGINE_LINE_READER_H
#define ORTULA_TOOLS_ENGINE_LINE_READER_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "block.h"
#include "text_encoding.h"

namespace ortula::cli {

class LineReader {
  public:
    // Fills `buffer` with up to `size` bytes: returns how many, 0 at the end
    // of the input, or -errno when reading failed.  On a pipe a read may
    // wait for the writer, who may be waiting for our answers: the source is
    // where the caller hands its output over first.
    using Source = std::function<long(char* buffer, std::size_t size)>;

#ifdef ORTULA_SMALL_BLOCKS  // the fuzz build (block.h): less than a line may hold
    static constexpr std::size_t default_buffer_size = 2048;
#else
    static constexpr std::size_t default_buffer_size = std::size_t{1} << 20;
#endif
    // Bytes of a cut line that stand for it: enough for the excerpt a
    // message shows, after a byte-order mark.
    static constexpr std::size_t cut_keep = 128;

    explicit LineReader(Source source, std::size_t buffer_size = default_buffer_size,
                        std::size_t max_line = kMaxLineBytes);

    // Waits until a line can be taken; false at the end of the input (or
    // after a read error).
    bool wait();

    // Appends the whole lines already read to `block` (its text, line count
    // and cut lines), each with a line feed (a last line without one gets
    // it): at most `max_bytes` bytes of text in the block, unless it is
    // empty, and `max_lines` lines.  Never reads; returns the number of lines.
    // The block takes the input's encoding.
    std::size_t take(Block& block, std::size_t max_bytes, std::size_t max_lines);

    // Bytes of the input consumed so far, for progress reports.
    std::uint64_t bytes_consumed() const { return decoder_.inputBytes(consumed_); }
    // errno of a failed read, 0 when none failed (EILSEQ: see decode_error()).
    // The lines before a failed read are handed out, the unfinished line at
    // the failure is not: it would be a piece of a line.
    int read_error() const { return read_error_; }
    // The input's encoding, known once wait() has returned.
    Encoding encoding() const { return decoder_.encoding(); }
    // Where a UTF-16 input could not be decoded.
    const DecodeError& decode_error() const { return decoder_.error(); }

  private:
    bool fill();        // reads more; false when nothing more came
    bool line_ready();  // a line can be taken from the buffer
    void consume(std::size_t bytes) {
        begin_ += bytes;
        consumed_ += bytes;
        searched_ = searched_ > bytes ? searched_ - bytes : 0;
    }

    // Bytes that are not set until read into: a short input touches only
    // the pages it fills of the megabyte.
    class Buffer {
      public:
        explicit Buffer(std::size_t size) : data_(new char[size]), size_(size) {}
        char* data() { return data_.get(); }
        const char* data() const { return data_.get(); }
        std::size_t size() const { return size_; }
        char& operator[](std::size_t i) { return data_[i]; }
        void grow(std::size_t size, std::size_t keep);  // keeps the first `keep` bytes

      private:
        std::unique_ptr<char[]> data_;
        std::size_t size_;
    };

    Utf16Decoder decoder_;
    std::size_t buffer_size_;
    std::size_t max_line_;
    Buffer buffer_;
    std::size_t begin_ = 0;  // start of unread data
    std::size_t end_ = 0;    // end of valid data
    // Bytes from begin_ on known to hold no line feed: a long line that comes
    // in many reads is searched once, not again from its start at each read.
    std::size_t searched_ = 0;
    bool eof_ = false;
    bool skipping_ = false;  // the rest of a cut line is still to be skipped
    int read_error_ = 0;
    std::uint64_t consumed_ = 0;
};

}  // namespace ortula::cli

#endif
