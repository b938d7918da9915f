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

#include <functional>
#include <string>
#include <string_view>

#include "config.h"
#include "operations.h"

namespace ortula::cli {

// Exit statuses of the converter.
inline constexpr int exit_success = 0;
inline constexpr int exit_point_failed = 1;  // some point was refused or malformed
inline constexpr int exit_usage = 2;         // bad options, refused user datum
inline constexpr int exit_io_failed = 2;     // an input or the output could not be used

// Writes "ortula: " + message + '\n' to standard error.  Before writing,
// the hook (the progress line's eraser) runs, so a message never mixes with
// it.
class Reporter {
  public:
    void beforeWrite(std::function<void()> hook) { beforeWrite_ = std::move(hook); }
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
};

// Runs the whole conversion and returns the exit status.
int run_batch(const Config& config, const PointOperation& operation, Reporter& reporter);

}  // namespace ortula::cli

#endif
