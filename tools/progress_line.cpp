/*
 * Draws a progress line on standard error that rewrites itself in place. The constructor records
 * the start time. update calls redraw, which throttles itself, then prints the share of bytes, the
 * point count and the rate behind a carriage return and an erase-to-end-of-line escape. erase
 * clears the line only if one is shown. Each write goes through write_to_terminal, which ignores
 * failures.
 */
#include "progress_line.h"

#include <cstdio>

#include "platform.h"

namespace ortula::cli {
namespace {

constexpr auto first_draw_after = std::chrono::milliseconds(500);
constexpr auto redraw_every = std::chrono::milliseconds(200);

void write_to_terminal(const char* text, int length) {
    if (length <= 0) return;
    // Best effort: a progress line that cannot be shown is no failure.
    [[maybe_unused]] const auto ignored =
        platform::write_some(platform::standard_error, text, static_cast<std::size_t>(length));
}

}  // namespace

ProgressLine::ProgressLine(bool enabled, std::uint64_t total_bytes)
    : enabled_(enabled && total_bytes > 0),
      total_bytes_(total_bytes),
      start_(Clock::now()),
      last_draw_(start_) {}

void ProgressLine::redraw(std::uint64_t bytes_done, std::uint64_t points) {
    const auto now = Clock::now();
    // last_draw_ starts equal to start_, so the first draw comes at the first call after 500 ms,
    // and later draws at least 200 ms apart.
    if (now - start_ < first_draw_after || now - last_draw_ < redraw_every) return;
    last_draw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // total_bytes_ is nonzero here because update calls redraw only when enabled_ is set, and
    // enabled_ requires total_bytes > 0.
    const double percent =
        100.0 * static_cast<double>(bytes_done) / static_cast<double>(total_bytes_);
    const double rate = seconds > 0.0 ? static_cast<double>(points) / seconds : 0.0;
    char text[128];
    const int length = std::snprintf(
        text, sizeof text, "\rortula: %5.1f%%  %llu points  %.0f points/s\x1b[K",
        percent > 100.0 ? 100.0 : percent, static_cast<unsigned long long>(points), rate);
    // snprintf returns the full length it wanted to write, so on truncation the length is cut to
    // 127, the characters actually in the buffer. A negative result passes through, and
    // write_to_terminal skips it.
    write_to_terminal(
        text, length < static_cast<int>(sizeof text) ? length : static_cast<int>(sizeof text) - 1);
    shown_ = true;
}

void ProgressLine::erase() {
    if (!shown_) return;
    static constexpr char clear[] = "\r\x1b[K";
    write_to_terminal(clear, static_cast<int>(sizeof clear - 1));
    shown_ = false;
}

}  // namespace ortula::cli
