// The converter's run: read point lines from files or standard input in
// blocks, convert the blocks on worker threads with the text engine, write
// one line per input line.
//
// The reading thread only copies whole lines into a block (and settles the
// start of each input on its first block).  The workers take the blocks
// through the engine's steps in any order; one worker at a time writes the
// blocks, with their messages, in input order.  A fixed number of blocks is
// in flight, so memory does not grow with the input.  On a pipe the blocks
// read so far are converted and written before the converter waits for
// more input.
#ifndef ORTULA_TOOLS_BATCH_RUN_H
#define ORTULA_TOOLS_BATCH_RUN_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config.h"
#include "operations.h"
#include "platform.h"

namespace ortula::cli {

// Exit statuses of the converter.
inline constexpr int exit_success = 0;
inline constexpr int exit_point_failed = 1;  // some point was refused or malformed
inline constexpr int exit_usage = 2;         // bad options, refused user datum
inline constexpr int exit_io_failed = 2;     // an input or the output could not be used
// A signal stopped the run: 128 + its number, as a shell shows a process
// the signal ended (130 for SIGINT, 143 for SIGTERM).  The output pipe closed
// by its reader ends the run quietly with 141, as SIGPIPE would.
inline constexpr int exit_signal_base = 128;
inline constexpr int exit_broken_pipe = exit_signal_base + 13;

// Writes "ortula: " + message + '\n' to standard error (or to a sink a test
// gives).  Before writing, the hook (the progress line's eraser) runs, so a
// message never mixes with it.
class Reporter {
  public:
    void beforeWrite(std::function<void()> hook) { beforeWrite_ = std::move(hook); }
    void sendTo(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }
    void message(std::string_view text) const;
    // Several messages at once, in their order.
    template <typename Messages>
    void messages(const Messages& texts) const {
        std::string lines;
        for (const auto& text : texts) append(lines, text);
        write(lines);
    }

  private:
    static void append(std::string& lines, std::string_view text);
    void write(std::string_view lines) const;
    std::function<void()> beforeWrite_;
    std::function<void(std::string_view)> sink_;
};

// Where a run's bytes come from and go to: the system's files and standard
// streams for the command-line tool, memory for tests and the fuzz target.
class RunStreams {
  public:
    virtual ~RunStreams() = default;
    // An input named on the command line (never "-", which is
    // platform::standard_input): a handle, or -1 with errno set.
    virtual int open(const std::string& path) = 0;
    virtual void close(int handle) = 0;
    // What an input is: a regular file is read to its end without waiting;
    // anything else may wait for its writer, so what has come is converted
    // and written first.  False when unknown.
    virtual bool info(int handle, platform::FileInfo& info) = 0;
    // As platform::read_some() and write_some(): bytes, 0 at the end of an
    // input, or -errno.
    virtual long read(int handle, char* buffer, std::size_t size) = 0;
    virtual long write(const char* data, std::size_t size) = 0;
    // The number of a signal that asked the run to stop, or 0.
    virtual int interrupted() const { return 0; }
};

// Converts config.inputs (none or "-": standard input) to the output of
// `streams`, with the messages through `reporter`, and returns the exit
// status.  With `progressBytes` (the inputs' total size) a progress line is
// drawn on standard error.  run_batch() runs it on the system's files.
int convert_inputs(const Config& config, const PointOperation& operation, Reporter& reporter,
                   RunStreams& streams, std::optional<std::uint64_t> progressBytes = {});

// Runs the whole conversion on the system's files and returns the exit
// status.  The --output file is replaced only by a run that ends with 0 or
// 1; any other end leaves an existing file as it was.
int run_batch(const Config& config, const PointOperation& operation, Reporter& reporter);

}  // namespace ortula::cli

#endif
