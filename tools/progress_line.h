// A one-line progress report on the terminal for long conversions.
//
// Shows the share of the input read and the points per second, redrawn at
// most a few times a second, and erased when the run ends.  It appears only
// after the first half second, so short runs never flicker.
#ifndef ORTULA_TOOLS_PROGRESS_LINE_H
#define ORTULA_TOOLS_PROGRESS_LINE_H

#include <chrono>
#include <cstdint>

namespace ortula::cli {

class ProgressLine {
  public:
    // total_bytes: size of all input; 0 disables the report.
    ProgressLine(bool enabled, std::uint64_t total_bytes);
    ~ProgressLine() { erase(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool enabled() const { return enabled_; }
    // Called once per block of lines written, from the thread that writes
    // them, so the counts it shows are those of the output in input order.
    void update(std::uint64_t bytes_done, std::uint64_t points) {
        if (enabled_) redraw(bytes_done, points);
    }
    // Removes the line from the terminal (before a message, and at the end).
    void erase();

  private:
    using Clock = std::chrono::steady_clock;

    void redraw(std::uint64_t bytes_done, std::uint64_t points);

    bool enabled_;
    std::uint64_t total_bytes_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point last_draw_;
};

}  // namespace ortula::cli

#endif
