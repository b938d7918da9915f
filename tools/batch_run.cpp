#include "batch_run.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "block_writer.h"
#include "line_parser.h"
#include "line_reader.h"
#include "point_format.h"
#include "progress_line.h"

namespace ortula::cli {
namespace {

constexpr std::string_view standard_input_name = "<stdin>";
// How much of an overlong line is repeated in its marked output line.
constexpr std::size_t overlong_excerpt = 80;

bool is_standard_stream(const std::string& path) { return path.empty() || path == "-"; }

void write_error_output(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void report(std::string_view message) {
    std::string text = "ortula: ";
    text.append(message);
    text += '\n';
    write_error_output(text);
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// stat() of an input as named on the command line ("-" is standard input).
int stat_input(const std::string& path, struct stat& info) {
    return is_standard_stream(path) ? ::fstat(STDIN_FILENO, &info) : ::stat(path.c_str(), &info);
}

struct InputSurvey {
    std::uint64_t total_bytes = 0;
    bool all_regular = true;  // sizes known, so progress can be shown
};

InputSurvey survey_inputs(const std::vector<std::string>& inputs) {
    InputSurvey survey;
    for (const auto& path : inputs) {
        struct stat info {};
        if (stat_input(path, info) != 0 || !S_ISREG(info.st_mode)) {
            survey.all_regular = false;
            continue;
        }
        survey.total_bytes += static_cast<std::uint64_t>(info.st_size);
    }
    return survey;
}

// Refuses to write over one of the inputs: the output is truncated before
// the input would be read.
bool output_is_an_input(const std::string& output, const std::vector<std::string>& inputs) {
    struct stat out_info {};
    if (::stat(output.c_str(), &out_info) != 0 || !S_ISREG(out_info.st_mode)) return false;
    for (const auto& path : inputs) {
        struct stat in_info {};
        if (stat_input(path, in_info) == 0 && same_file(in_info, out_info)) return true;
    }
    return false;
}

class BatchRunner {
  public:
    BatchRunner(const BatchSettings& settings, PointOperation& operation, BlockWriter& writer,
                ProgressLine& progress)
        : settings_(settings), operation_(operation), writer_(writer), progress_(progress) {
        layout_.id_column = settings.id_column;
        layout_.value_count = operation.input_count();
        decimals_ = settings.decimals.value_or(operation.default_decimals());
    }

    // Converts one input; false when the run is to stop.
    bool process(int fd, std::string_view name);

    std::uint64_t lines() const { return lines_; }
    std::uint64_t points() const { return points_; }
    std::uint64_t refused() const { return refused_; }
    std::uint64_t malformed() const { return malformed_; }
    bool read_failed() const { return read_failed_; }

  private:
    void convert_point(const ParsedLine& parsed, std::string_view line, std::string_view name,
                       std::uint64_t line_number);
    void fail(std::string_view name, std::uint64_t line_number, std::string_view message,
              std::string_view line);

    const BatchSettings& settings_;
    PointOperation& operation_;
    BlockWriter& writer_;
    ProgressLine& progress_;
    LineLayout layout_;
    int decimals_ = grid_decimals;
    std::uint64_t bytes_before_ = 0;  // input consumed in earlier files
    std::uint64_t lines_ = 0;
    std::uint64_t points_ = 0;
    std::uint64_t refused_ = 0;
    std::uint64_t malformed_ = 0;
    bool read_failed_ = false;
    bool stop_ = false;
};

void BatchRunner::fail(std::string_view name, std::uint64_t line_number, std::string_view message,
                       std::string_view line) {
    progress_.erase();
    std::string text(name);
    text += ':';
    text += std::to_string(line_number);
    text += ": ";
    text.append(message);
    report(text);
    switch (settings_.on_error) {
        case ErrorPolicy::mark:
            append_marked_line(writer_.block(), message, line);
            writer_.written();
            break;
        case ErrorPolicy::skip:
            break;
        case ErrorPolicy::stop:
            stop_ = true;
            break;
    }
}

void BatchRunner::convert_point(const ParsedLine& parsed, std::string_view line,
                                std::string_view name, std::uint64_t line_number) {
    std::array<double, 4> results{};
    if (!operation_.compute(parsed.values.data(), results.data())) {
        ++refused_;
        fail(name, line_number, operation_.failure_text(), line);
        return;
    }
    const std::size_t count = operation_.output_count();
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(results[i])) {
            ++refused_;
            fail(name, line_number,
                 "no finite result: the point lies beyond the reach of the formulas "
                 "(--range-check refuses such points)",
                 line);
            return;
        }
    }
    ++points_;
    const char own_delimiter = parsed.delimiter;
    OutputLine out;
    out.delimiter = settings_.delimiter ? std::string_view(*settings_.delimiter)
                                        : std::string_view(&own_delimiter, 1);
    out.has_id = settings_.id_column;
    out.id = parsed.id;
    if (settings_.keep_input) {
        out.kept_input = parsed.value_text.data();
        out.kept_input_count = layout_.value_count;
    }
    out.values = results.data();
    out.value_count = count;
    out.decimals = decimals_;
    out.rest = parsed.rest;
    append_result_line(writer_.block(), out);
    writer_.written();
}

bool BatchRunner::process(int fd, std::string_view name) {
    LineReader reader(fd);
    // A program that writes a point into a pipe and waits for its answer
    // would wait for ever on a block that is not full yet: before waiting for
    // more input, hand over what is converted.  Files never wait.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        reader.before_read([this] { writer_.flush(); });
    std::string_view line;
    std::uint64_t line_number = 0;
    while (!stop_ && reader.next(line)) {
        ++line_number;
        ++lines_;
        // A UTF-8 byte-order mark, as some Windows editors write, is no part of
        // the first line.
        constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
        if (line_number == 1 && line.substr(0, byte_order_mark.size()) == byte_order_mark)
            line.remove_prefix(byte_order_mark.size());
        if (reader.overlong()) {
            ++malformed_;
            std::string excerpt(line.substr(0, overlong_excerpt));
            excerpt += "...";
            fail(name, line_number,
                 "line longer than " + std::to_string(LineReader::default_max_line) +
                     " bytes: cut there and skipped",
                 excerpt);
            continue;
        }
        const ParsedLine parsed = parse_line(line, layout_);
        switch (parsed.kind) {
            case LineKind::blank:
            case LineKind::comment: {
                auto& block = writer_.block();
                block.append(without_line_end(line));
                block += '\n';
                writer_.written();
                break;
            }
            case LineKind::malformed:
                ++malformed_;
                fail(name, line_number, parsed.error, line);
                break;
            case LineKind::point:
                convert_point(parsed, line, name, line_number);
                break;
        }
        progress_.update(bytes_before_ + reader.bytes_consumed(), points_);
    }
    bytes_before_ += reader.bytes_consumed();
    if (reader.read_error() != 0) {
        progress_.erase();
        report(std::string("cannot read ") + std::string(name) + ": " +
               std::strerror(reader.read_error()));
        read_failed_ = true;
    }
    return !stop_;
}

}  // namespace

int run_batch(const BatchSettings& settings, PointOperation& operation) {
    std::vector<std::string> inputs = settings.inputs;
    if (inputs.empty()) inputs.emplace_back("-");

    int out_fd = STDOUT_FILENO;
    const bool to_file = !is_standard_stream(settings.output);
    if (to_file) {
        if (output_is_an_input(settings.output, inputs)) {
            report("the output file " + settings.output + " is also an input");
            return exit_usage;
        }
        out_fd = ::open(settings.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out_fd < 0) {
            report("cannot create " + settings.output + ": " + std::strerror(errno));
            return exit_usage;
        }
    }

    const InputSurvey survey = survey_inputs(inputs);
    // A progress line needs a terminal of its own: not one the output goes to.
    const bool show_progress = settings.progress && survey.all_regular &&
                               ::isatty(STDERR_FILENO) == 1 && ::isatty(out_fd) != 1;
    ProgressLine progress(show_progress, survey.total_bytes);
    BlockWriter writer(out_fd);
    BatchRunner runner(settings, operation, writer, progress);

    bool io_failed = false;
    for (const auto& path : inputs) {
        bool go_on = true;
        if (is_standard_stream(path)) {
            go_on = runner.process(STDIN_FILENO, standard_input_name);
        } else {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                progress.erase();
                report("cannot open " + path + ": " + std::strerror(errno));
                io_failed = true;
                continue;
            }
            go_on = runner.process(fd, path);
            ::close(fd);
        }
        if (!go_on) break;
    }
    progress.erase();

    if (!writer.flush()) {
        report(std::string("cannot write the output: ") + std::strerror(writer.write_error()));
        io_failed = true;
    }
    if (to_file && ::close(out_fd) != 0) {
        report("cannot write " + settings.output + ": " + std::strerror(errno));
        io_failed = true;
    }

    const std::uint64_t failed = runner.refused() + runner.malformed();
    if (failed > 0) {
        report(std::to_string(runner.refused()) + " point(s) refused, " +
               std::to_string(runner.malformed()) + " malformed line(s), " +
               std::to_string(runner.points()) + " point(s) converted");
    }
    if (io_failed || runner.read_failed()) return exit_usage;
    return failed > 0 ? exit_point_failed : exit_success;
}

}  // namespace ortula::cli
