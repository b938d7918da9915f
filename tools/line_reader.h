// Reading a file line by line in large blocks.
//
// The reader keeps one buffer of a fixed size and hands out lines as views
// into it, so memory stays constant however long the file is.  A line longer
// than the limit is cut there and reported as overlong; the rest of it is
// skipped.
#ifndef ORTULA_TOOLS_LINE_READER_H
#define ORTULA_TOOLS_LINE_READER_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ortula::cli {

class LineReader {
  public:
    static constexpr std::size_t default_block_size = std::size_t{1} << 20;
    static constexpr std::size_t default_max_line = std::size_t{16} << 20;

    explicit LineReader(int fd, std::size_t block_size = default_block_size,
                        std::size_t max_line = default_max_line);

    // The next line without its line feed; false at the end of the input or
    // after a read error.  The view is valid until the next call.
    bool next(std::string_view& line);

    // Whole lines that are already read, appended to `out` with their line
    // feeds: at most `max_bytes` bytes and `max_lines` lines.  Never reads
    // from the input; returns the number of lines, 0 when no whole line is
    // waiting (next() then reads more).
    std::size_t take_lines(std::string& out, std::size_t max_bytes, std::size_t max_lines);

    // The line last returned was longer than the limit and has been cut.
    bool overlong() const { return overlong_; }
    // Bytes of the input consumed so far, for progress reports.
    std::uint64_t bytes_consumed() const { return consumed_; }
    // errno of a failed read, 0 when none failed.
    int read_error() const { return read_error_; }

    // Called before each read from the input.  On a pipe or terminal a read
    // waits for the writer, who may be waiting for our answers: the caller
    // hands its output over here.  A hook that returns false ends the input
    // there (the run stops), rather than waiting for more.
    void before_read(std::function<bool()> hook) { before_read_ = std::move(hook); }

  private:
    bool fill();               // reads more; false when nothing more came
    void skip_rest_of_line();  // after an overlong line

    int fd_;
    std::size_t block_size_;
    std::size_t max_line_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // start of unread data
    std::size_t end_ = 0;    // end of valid data
    bool eof_ = false;
    bool overlong_ = false;      // the line last handed out was cut
    bool tail_pending_ = false;  // ... and the rest of it is still to be skipped
    int read_error_ = 0;
    std::uint64_t consumed_ = 0;
    std::function<bool()> before_read_;
};

}  // namespace ortula::cli

#endif
