// Writing output in large blocks.
//
// Lines are appended to an in-memory block, which goes to the sink (a file
// descriptor's writes) in one write once it exceeds the block size.
#ifndef ORTULA_TOOLS_BLOCK_WRITER_H
#define ORTULA_TOOLS_BLOCK_WRITER_H

#include <cstddef>
#include <functional>
#include <string>

namespace ortula::cli {

class BlockWriter {
  public:
    static constexpr std::size_t default_block_size = std::size_t{1} << 20;

    // Writes up to `size` bytes: how many it wrote, or -errno.
    using Sink = std::function<long(const char* data, std::size_t size)>;

    explicit BlockWriter(Sink sink, std::size_t block_size = default_block_size);
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // The block to append to; call written() after each line.
    std::string& block() { return block_; }
    void written() {
        if (block_.size() >= block_size_) flush();
    }
    // Appends a finished run of lines; a large one is written as it stands,
    // without a copy.
    void append(const std::string& lines);
    // Writes what is pending; false once any write has failed.
    bool flush();
    // errno of the first failed write, 0 when none failed.
    int write_error() const { return write_error_; }

  private:
    void writeAll(const char* data, std::size_t size);

    Sink sink_;
    std::size_t block_size_;
    std::string block_;
    int write_error_ = 0;
};

}  // namespace ortula::cli

#endif
