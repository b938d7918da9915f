#include "line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace ortula::cli {
namespace {

// Line feeds in n bytes.  Counted in runs of at most 255 bytes into a byte,
// which the compiler turns into whole vectors of bytes compared at once.
std::size_t count_line_feeds(const char* p, std::size_t n) {
    std::size_t total = 0;
    while (n > 0) {
        const std::size_t run = std::min<std::size_t>(n, 255);
        unsigned char count = 0;
        for (std::size_t i = 0; i < run; ++i) count += p[i] == '\n' ? 1 : 0;
        total += count;
        p += run;
        n -= run;
    }
    return total;
}

}  // namespace

LineReader::LineReader(int fd, std::size_t block_size, std::size_t max_line)
    : fd_(fd),
      block_size_(std::max<std::size_t>(block_size, 1)),
      max_line_(std::max<std::size_t>(max_line, 1)),
      buffer_(block_size_) {}

bool LineReader::fill() {
    if (eof_) return false;
    // Move the unfinished line to the front; grow the buffer only when that
    // line alone fills it (which the line-length limit bounds).
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() + block_size_);
    if (before_read_ && !before_read_()) {
        eof_ = true;
        return false;
    }
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) read_error_ = errno;
        eof_ = true;
        return false;
    }
}

void LineReader::skip_rest_of_line() {
    for (;;) {
        const char* data = buffer_.data();
        const void* newline = std::memchr(data + begin_, '\n', end_ - begin_);
        if (newline != nullptr) {
            const auto stop =
                static_cast<std::size_t>(static_cast<const char*>(newline) - data) + 1;
            consumed_ += stop - begin_;
            begin_ = stop;
            return;
        }
        consumed_ += end_ - begin_;
        begin_ = end_ = 0;
        if (!fill()) return;
    }
}

std::size_t LineReader::take_lines(std::string& out, std::size_t max_bytes, std::size_t max_lines) {
    // After a cut line, next() must first drop the rest of it.
    if (tail_pending_ || max_lines == 0) return 0;
    overlong_ = false;
    const char* p = buffer_.data() + begin_;
    // No line in a run of at most max_line_ bytes is over the limit.
    const std::size_t window = std::min({max_bytes, max_line_, end_ - begin_});
    std::size_t lines = 0;
    std::size_t cut = 0;  // just after the last line taken
    std::size_t at = 0;
    for (;;) {
        const std::size_t run = std::min<std::size_t>(window - at, 255);
        if (run == 0) {
            // The window is used up: take the lines that end in it.
            cut = window;
            while (cut > 0 && p[cut - 1] != '\n') --cut;
            break;
        }
        const std::size_t count = count_line_feeds(p + at, run);
        if (lines + count >= max_lines) {
            // The last line allowed ends in this run.
            for (cut = at; lines < max_lines; ++cut) lines += p[cut] == '\n' ? 1 : 0;
            break;
        }
        lines += count;
        at += run;
    }
    out.append(p, cut);
    consumed_ += cut;
    begin_ += cut;
    return lines;
}

bool LineReader::next(std::string_view& line) {
    overlong_ = false;
    if (tail_pending_) {
        // The cut line handed out last time is no longer needed: drop its tail.
        tail_pending_ = false;
        skip_rest_of_line();
    }
    std::size_t scanned = 0;  // bytes after begin_ known to hold no line feed
    for (;;) {
        const char* data = buffer_.data();
        const void* newline = std::memchr(data + begin_ + scanned, '\n', end_ - begin_ - scanned);
        if (newline != nullptr) {
            const auto stop = static_cast<std::size_t>(static_cast<const char*>(newline) - data);
            overlong_ = stop - begin_ > max_line_;
            line = std::string_view(data + begin_, overlong_ ? max_line_ : stop - begin_);
            consumed_ += stop + 1 - begin_;
            begin_ = stop + 1;
            return true;
        }
        if (end_ - begin_ > max_line_) {
            line = std::string_view(data + begin_, max_line_);
            consumed_ += max_line_;
            begin_ += max_line_;
            overlong_ = true;
            tail_pending_ = true;
            return true;
        }
        scanned = end_ - begin_;
        if (!fill()) {
            if (end_ == begin_) return false;
            // The last line has no line feed (and is within the limit, as tested
            // above).
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);
            consumed_ += end_ - begin_;
            begin_ = end_;
            return true;
        }
    }
}

}  // namespace ortula::cli
