// The converter's main loop: read point lines from files or standard input
// in blocks, convert each block with one call, write one line per input line.
//
// The reading thread only copies whole lines into a block.  A block then
// goes through three steps: its lines are split and read, its points
// converted (the library tests them first), and its output and messages
// formatted.  The steps run on --threads worker threads, block by block in
// any order; one worker at a time writes the blocks, with their messages,
// in input order.  A fixed number of blocks is in flight, so memory does not grow
// with the input.  On a pipe the blocks read so far are converted and
// written before the converter waits for more input.
#ifndef ORTULA_TOOLS_BATCH_RUN_H
#define ORTULA_TOOLS_BATCH_RUN_H

#include "library_operations.h"
#include "messages.h"
#include "options.h"

namespace ortula::cli {

// Exit statuses of the converter.
inline constexpr int exit_success = 0;
inline constexpr int exit_point_failed = 1;  // some point was refused or malformed
inline constexpr int exit_usage = 2;         // bad options, refused user datum
inline constexpr int exit_io_failed = 2;     // an input or the output could not be used

// Runs the whole conversion and returns the exit status.
int run_batch(const ConverterOptions& options, const RunPlan& plan, const PointOperation& operation,
              Reporter& reporter);

}  // namespace ortula::cli

#endif
