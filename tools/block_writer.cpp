#include "block_writer.h"

#include <cerrno>

#include <unistd.h>

namespace ortula::cli {

BlockWriter::BlockWriter(int fd, std::size_t block_size) : fd_(fd), block_size_(block_size) {
    // Room for one more line beyond the block size, so that appending a line
    // before the flush rarely reallocates.
    block_.reserve(block_size_ + 4096);
}

bool BlockWriter::flush() {
    std::size_t done = 0;
    while (write_error_ == 0 && done < block_.size()) {
        const ssize_t put = ::write(fd_, block_.data() + done, block_.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            write_error_ = put < 0 ? errno : EIO;
        }
    }
    // After a failure the output is lost anyway; drop it rather than grow.
    block_.clear();
    return write_error_ == 0;
}

}  // namespace ortula::cli
