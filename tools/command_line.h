// The converter's command line (CLI11): commands, options, help and
// examples, read into one resolved configuration.
#ifndef ORTULA_TOOLS_COMMAND_LINE_H
#define ORTULA_TOOLS_COMMAND_LINE_H

#include <optional>

#include "batch_run.h"
#include "config.h"

namespace ortula::cli {

// Reads the command line into `config`, resolved.  Returns the exit status
// when nothing is left to convert (help, version, list, a refused option,
// each reported already); nothing when the conversion is to run.
std::optional<int> read_command_line(int argc, char** argv, Config& config, Reporter& reporter);

}  // namespace ortula::cli

#endif
