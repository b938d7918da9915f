#include "block_writer.h"

#include <cerrno>
#include <utility>

namespace ortula::cli {

BlockWriter::BlockWriter(Sink sink, std::size_t block_size)
    : sink_(std::move(sink)), block_size_(block_size) {
    // No room reserved: a short output needs little, and a long one grows the
    // buffer once to past the block size, which a flush keeps.
}

void BlockWriter::writeAll(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (write_error_ == 0 && done < size) {
        const long put = sink_(data + done, size - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else {
            write_error_ = put < 0 ? static_cast<int>(-put) : EIO;
        }
    }
}

void BlockWriter::append(const std::string& lines) {
    if (lines.size() < block_size_ / 4) {
        block_ += lines;
        written();
        return;
    }
    flush();
    writeAll(lines.data(), lines.size());
}

bool BlockWriter::flush() {
    writeAll(block_.data(), block_.size());
    // After a failure the output is lost anyway; drop it rather than grow.
    block_.clear();
    return write_error_ == 0;
}

}  // namespace ortula::cli
