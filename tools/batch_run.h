// The converter's main loop: read point lines from files or standard input,
// compute each point, write one line per input line.
#ifndef ORTULA_TOOLS_BATCH_RUN_H
#define ORTULA_TOOLS_BATCH_RUN_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ortula::cli {

// Exit statuses of the converter.
inline constexpr int exit_success = 0;
inline constexpr int exit_point_failed = 1;  // some point was refused or malformed
inline constexpr int exit_usage = 2;         // bad options, refused user datum, I/O error

// One computation per input line, done by the library.
class PointOperation {
  public:
    virtual ~PointOperation() = default;
    virtual std::size_t input_count() const = 0;   // numbers read per line
    virtual std::size_t output_count() const = 0;  // numbers written per line
    virtual int default_decimals() const = 0;
    // false: the library refused the point; failure_text() then says why.
    virtual bool compute(const double* input, double* output) = 0;
    // The library's text for the last refusal, in UTF-8; reading it clears it.
    virtual std::string failure_text() = 0;
};

enum class ErrorPolicy { skip, mark, stop };

struct BatchSettings {
    std::vector<std::string> inputs;  // empty or "-": standard input
    std::string output;               // empty or "-": standard output
    bool id_column = false;
    bool keep_input = false;
    std::optional<std::string> delimiter;  // else the one of each input line
    std::optional<int> decimals;           // else the operation's default
    ErrorPolicy on_error = ErrorPolicy::mark;
    bool progress = true;  // shown only on a terminal, for file input
};

// Runs the whole conversion and returns the exit status.
int run_batch(const BatchSettings& settings, PointOperation& operation);

}  // namespace ortula::cli

#endif
