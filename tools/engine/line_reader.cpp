#include "line_reader.h"

#include <algorithm>
#include <cstring>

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

LineReader::LineReader(Source source, std::size_t buffer_size, std::size_t max_line)
    : decoder_(std::move(source)),
      buffer_size_(std::max<std::size_t>(buffer_size, 1)),
      max_line_(std::max<std::size_t>(max_line, 1)),
      buffer_(buffer_size_) {}

void LineReader::Buffer::grow(std::size_t size, std::size_t keep) {
    std::unique_ptr<char[]> larger(new char[size]);
    std::memcpy(larger.get(), data_.get(), keep);
    data_ = std::move(larger);
    size_ = size;
}

bool LineReader::fill() {
    if (eof_) return false;
    // Move the unfinished line to the front; grow the buffer only when that
    // line alone fills it (which the line-length limit bounds).
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.grow(buffer_.size() + buffer_size_, end_);
    const long got = decoder_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (got > 0) {
        end_ += static_cast<std::size_t>(got);
        return true;
    }
    if (got < 0) {
        read_error_ = static_cast<int>(-got);
        // The unfinished line goes: the rest of it could not be read.
        while (end_ > begin_ && buffer_[end_ - 1] != '\n') --end_;
        searched_ = std::min(searched_, end_ - begin_);
    }
    eof_ = true;
    return false;
}

bool LineReader::line_ready() {
    const std::size_t waiting = end_ - begin_;
    if (waiting == 0) return false;
    if (eof_ || waiting > max_line_) return true;
    if (searched_ < waiting &&
        std::memchr(buffer_.data() + begin_ + searched_, '\n', waiting - searched_) != nullptr)
        return true;
    searched_ = waiting;
    return false;
}

bool LineReader::wait() {
    for (;;) {
        if (skipping_) {
            // The tail of a cut line.
            const char* data = buffer_.data() + begin_;
            const void* newline = std::memchr(data, '\n', end_ - begin_);
            if (newline == nullptr) {
                consume(end_ - begin_);
                if (!fill()) return false;
                continue;
            }
            consume(static_cast<std::size_t>(static_cast<const char*>(newline) - data) + 1);
            skipping_ = false;
        }
        if (line_ready()) return true;
        if (!fill()) return line_ready();
    }
}

std::size_t LineReader::take(Block& block, std::size_t max_bytes, std::size_t max_lines) {
    block.encoding = decoder_.encoding();
    if (skipping_ || max_lines == 0) return 0;
    std::string& out = block.text;
    const char* p = buffer_.data() + begin_;
    const std::size_t waiting = end_ - begin_;
    const std::size_t room = out.size() < max_bytes ? max_bytes - out.size() : 0;

    // The common case: the lines that end in a window short enough that no
    // line in it is over the limit, counted in bulk and copied at once.
    const std::size_t window = std::min({room, max_line_, waiting});
    std::size_t lines = 0;
    std::size_t cut = 0;  // just after the last line taken
    std::size_t at = 0;
    for (;;) {
        const std::size_t run = std::min<std::size_t>(window - at, 255);
        if (run == 0) {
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
    if (lines > 0) {
        out.append(p, cut);
        block.lineCount += lines;
        consume(cut);
        return lines;
    }

    // One line on its own: longer than the room left, over the limit, or
    // the last one without a line feed.
    if (waiting == 0) return 0;
    const bool blockEmpty = block.lineCount == 0;
    const void* newline = std::memchr(p, '\n', std::min(waiting, max_line_ + 1));
    if (newline != nullptr || (eof_ && waiting <= max_line_)) {
        const std::size_t size =
            newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - p)
                               : waiting;
        if (!blockEmpty && size + 1 > room) return 0;  // the next block's
        out.append(p, size);
        out += '\n';
        consume(newline != nullptr ? size + 1 : size);
    } else if (waiting > max_line_) {
        out.append(p, std::min(cut_keep, max_line_));
        out += '\n';
        block.cut.push_back(static_cast<std::uint32_t>(block.lineCount));
        block.cutLimit = max_line_;
        consume(max_line_);
        skipping_ = true;
    } else {
        return 0;
    }
    ++block.lineCount;
    return 1;
}

}  // namespace ortula::cli
