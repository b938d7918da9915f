#include "batch_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "block_converter.h"
#include "block_pipeline.h"
#include "block_writer.h"
#include "line_parser.h"
#include "line_reader.h"
#include "ortula.h"
#include "point_format.h"
#include "progress_line.h"

namespace ortula::cli {
namespace {

constexpr std::string_view standard_input_name = "<stdin>";
// How much of an overlong line is repeated in its marked output line.
constexpr std::size_t overlong_excerpt = 80;

bool is_standard_stream(const std::string& path) { return path.empty() || path == "-"; }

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

// What is left of `limit` after `used`.
std::size_t room(std::size_t used, std::size_t limit) { return used < limit ? limit - used : 0; }

bool hasLetter(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') return true;
        if (u >= 0x80) return true;
    }
    return false;
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lowerTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::shared_ptr<FileLayout> defaultLayout(const ConverterOptions& options, const RunPlan& plan);

// Reads the inputs into blocks, writes the blocks' output in order.
class BatchRunner {
  public:
    BatchRunner(const ConverterOptions& options, const RunPlan& plan,
                const PointOperation& operation, Reporter& reporter, BlockWriter& writer,
                ProgressLine& progress)
        : options_(options),
          plan_(plan),
          converter_(options, plan, operation),
          reporter_(reporter),
          writer_(writer),
          progress_(progress),
          pipeline_(
              static_cast<unsigned>(std::max(options.threads, 1)),
              [this](Block& block) { converter_.process(block); },
              [this](Block& block) { emit(block); }, [this] { writer_.flush(); }) {
        block_ = pipeline_.acquire();
    }

    // Converts one input; false when the run is to stop.
    bool process(int fd, std::string_view name);

    std::uint64_t points() const { return converted_; }
    std::uint64_t refused() const { return refused_; }
    std::uint64_t malformed() const { return malformed_; }
    bool readFailed() const { return readFailed_; }
    bool layoutFailed() const { return layoutFailed_; }
    const StageTimes& times() const { return times_; }
    // Waits until everything read so far is written, so that a message of
    // the reading thread comes after the messages of earlier lines.
    void drain() { pipeline_.drain(); }
    void finish() {
        if (!block_->layout) block_->layout = defaultLayout(options_, plan_);
        pipeline_.submit(block_, false);
        block_ = nullptr;
        pipeline_.finish();
    }

  private:
    void finishBlock(bool flush = false);
    bool blockFull() const {
        return block_->lineCount() >= kBlockLines || block_->text.size() >= kBlockBytes;
    }
    void emit(Block& block);
    void settleLayout(std::string_view line, LineEntry& entry);

    const ConverterOptions& options_;
    const RunPlan& plan_;
    BlockConverter converter_;
    Reporter& reporter_;
    BlockWriter& writer_;
    ProgressLine& progress_;

    BlockPipeline pipeline_;
    Block* block_ = nullptr;                    // the block being filled
    std::shared_ptr<const FileLayout> layout_;  // of the current input, once settled
    std::string_view name_;
    std::uint64_t lineNumber_ = 0;
    std::uint64_t bytesBefore_ = 0;
    const LineReader* reader_ = nullptr;
    bool hintGiven_ = false;
    bool northingHintGiven_ = false;

    std::uint64_t converted_ = 0, refused_ = 0, malformed_ = 0;
    bool readFailed_ = false;
    bool layoutFailed_ = false;
    Clock::time_point filling_ = Clock::now();  // when the block being filled was begun
    StageTimes times_;
};

std::shared_ptr<FileLayout> defaultLayout(const ConverterOptions& options, const RunPlan& plan) {
    auto layout = std::make_shared<FileLayout>();
    if (!plan.columnNumbers.empty()) {
        layout->columns = plan.columnNumbers;
        layout->byNumberDefault = false;
    } else {
        const std::size_t first = options.idColumn ? 1 : 0;
        for (std::size_t j = 0; j < plan.inputCount; ++j) layout->columns.push_back(first + j);
    }
    layout->wanted = *std::max_element(layout->columns.begin(), layout->columns.end()) + 1;
    layout->first = *std::min_element(layout->columns.begin(), layout->columns.end());
    layout->isCoordinate.assign(layout->wanted, false);
    for (const std::size_t column : layout->columns) layout->isCoordinate[column] = true;
    return layout;
}

// The first line of an input that is neither blank nor a comment decides
// whether the input has a header row, and with it where the columns named by
// --columns stand.
void BatchRunner::settleLayout(std::string_view line, LineEntry& entry) {
    const Language l = options_.language;
    auto layout = defaultLayout(options_, plan_);
    std::vector<Field> fields(kMaxFields);
    const SplitLine split = split_line(line, kMaxFields, options_.decimalComma, fields.data());
    bool header = options_.header || !plan_.columnNames.empty();
    if (!header && split.kind == LineKind::fields && split.count >= layout->wanted) {
        // A line whose coordinate fields are all words is a header row.
        header = std::all_of(layout->columns.begin(), layout->columns.end(), [&](std::size_t c) {
            double value = 0;
            bool comma = false;
            return hasLetter(fields[c].text) &&
                   parse_number(fields[c].text, true, value, comma) != NumberStatus::ok;
        });
    }
    if (header && split.kind == LineKind::fields && !plan_.columnNames.empty()) {
        layout->columns.clear();
        for (const auto& name : plan_.columnNames) {
            const std::string wantedName = lowerTrimmed(name);
            std::size_t found = kMaxFields;
            for (std::size_t i = 0; i < split.count && found == kMaxFields; ++i)
                if (lowerTrimmed(unquoted(fields[i])) == wantedName) found = i;
            if (found == kMaxFields) {
                pipeline_.drain();
                std::string known;
                for (std::size_t i = 0; i < split.count; ++i)
                    known += (i ? ", " : "") + unquoted(fields[i]);
                reporter_.message(
                    std::string(name_) + ": --columns: " + say(l, "no column '", "keine Spalte '") +
                    name +
                    say(l, "' in the header row (columns: ", "' in der Kopfzeile (Spalten: ") +
                    known + ")");
                layoutFailed_ = true;
                return;
            }
            layout->columns.push_back(found);
        }
        layout->byNumberDefault = false;
        layout->wanted = *std::max_element(layout->columns.begin(), layout->columns.end()) + 1;
        layout->first = *std::min_element(layout->columns.begin(), layout->columns.end());
        layout->isCoordinate.assign(layout->wanted, false);
        for (const std::size_t column : layout->columns) layout->isCoordinate[column] = true;
    }
    if (header && split.kind == LineKind::fields) {
        const SplitLine again =
            split_line(line, layout->wanted, options_.decimalComma, fields.data());
        entry.outcome = Outcome::header;
        entry.message = converter_.headerLine(fields.data(), again.count, again.rest,
                                              again.separator_before_rest && again.rest.empty(),
                                              again.separator, *layout);
        if (again.count < layout->wanted) entry.outcome = Outcome::verbatim;
    } else if (!hintGiven_ && split.kind == LineKind::fields && !options_.idColumn &&
               layout->byNumberDefault && split.count > plan_.inputCount &&
               allDigits(fields[0].text) &&
               fields[1].text.find_first_of(".,") != std::string_view::npos) {
        // A point number in front is read as the first coordinate.
        bool numbers = true;
        for (std::size_t i = 0; i <= plan_.inputCount; ++i) {
            double value = 0;
            bool comma = false;
            numbers &= parse_number(fields[i].text, true, value, comma) == NumberStatus::ok;
        }
        if (numbers) {
            hintGiven_ = true;
            std::string hint = say(l, "hint: ", "Hinweis: ") + std::string(name_) + ":" +
                               std::to_string(lineNumber_) +
                               say(l, ": the first column ", ": die erste Spalte ") +
                               shown(fields[0].text) +
                               say(l,
                                   " looks like a point number but is read as a coordinate; "
                                   "use --id-column, or choose the coordinate columns with "
                                   "--columns",
                                   " sieht wie eine Punktnummer aus, wird aber als Koordinate "
                                   "gelesen; --id-column angeben oder die Koordinatenspalten "
                                   "mit --columns wählen");
            appendMessageLine(block_->notes, hint);
        }
    }
    // A line in the EPSG axis order (northing first) read as easting first:
    // a Gauss-Krueger point lands far south in the strip its northing's
    // millions name, a geographic one (latitude first) far east, e.g. 50 9
    // at 50 E 9 N.  In the grids' and datums' area the northing (latitude)
    // is the larger of the two, so the first line that has it smaller gets
    // a one-time hint.
    const bool gridIn = plan_.in.system == ORTULA_GK3 || plan_.in.system == ORTULA_GK6;
    const bool geographicIn = plan_.in.system == ORTULA_GEOGRAPHIC;
    if (!header && !northingHintGiven_ && split.kind == LineKind::fields &&
        split.count >= layout->wanted && options_.axisIn == AxisOrder::eastingFirst &&
        (gridIn || geographicIn) && options_.command != Command::distanz) {
        double easting = 0, northing = 0;
        bool comma = false;
        if (parse_number(fields[layout->columns[0]].text, true, easting, comma) ==
                NumberStatus::ok &&
            parse_number(fields[layout->columns[1]].text, true, northing, comma) ==
                NumberStatus::ok &&
            (gridIn ? easting > northing && northing > 0 && northing < 5e6
                    : std::fabs(northing) < std::fabs(easting))) {
            northingHintGiven_ = true;
            const std::string what =
                gridIn ? say(l,
                             ": the northing is smaller than the easting; if the file gives the "
                             "northing first (the EPSG axis order of Gauss-Krueger), use "
                             "--axis-in ne",
                             ": der Hochwert ist kleiner als der Rechtswert; steht der Hochwert "
                             "zuerst (die EPSG-Achsenfolge von Gauß-Krüger), --axis-in ne angeben")
                       : say(l,
                             ": the latitude is smaller than the longitude; if the file gives "
                             "the latitude first (the EPSG axis order of geographic systems), "
                             "use --axis-in ne",
                             ": die Breite ist kleiner als die Länge; steht die Breite zuerst "
                             "(die EPSG-Achsenfolge geographischer Systeme), --axis-in ne "
                             "angeben");
            appendMessageLine(block_->notes, say(l, "hint: ", "Hinweis: ") + std::string(name_) +
                                                 ":" + std::to_string(lineNumber_) + what);
        }
    }
    layout_ = std::move(layout);
    block_->layout = layout_;
}

// By one thread at a time, in input order.
void BatchRunner::emit(Block& block) {
    const auto start = Clock::now();
    if (!block.notes.empty() || !block.errors.empty()) {
        progress_.erase();
        reporter_.lines(block.notes);
        reporter_.lines(block.errors);
    }
    writer_.append(block.output);
    converted_ += block.converted;
    refused_ += block.refused;
    malformed_ += block.malformed;
    progress_.update(block.bytesEnd, converted_);
    times_ += block.times;
    times_.write += Clock::now() - start;
}

void BatchRunner::finishBlock(bool flush) {
    if (block_->lineCount() == 0 && block_->notes.empty() && !flush) return;
    block_->times.read = Clock::now() - filling_;
    if (!block_->layout) block_->layout = layout_ ? layout_ : defaultLayout(options_, plan_);
    block_->name = name_;
    block_->bytesEnd = bytesBefore_ + (reader_ ? reader_->bytes_consumed() : 0);
    const std::uint64_t next = block_->firstLine + block_->lineCount();
    pipeline_.submit(block_, flush);
    block_ = pipeline_.acquire();
    filling_ = Clock::now();
    block_->firstLine = next;
    block_->layout = layout_;
}

bool BatchRunner::process(int fd, std::string_view name) {
    LineReader reader(fd);
    reader_ = &reader;
    name_ = name;
    layout_.reset();
    block_->clear();
    block_->firstLine = 1;
    lineNumber_ = 0;
    // A program that writes a point into a pipe and waits for its answer
    // would wait for ever on a block that is not full yet: before waiting for
    // more input, convert and hand over what has come.  Files never wait.
    // A run that has stopped (--on-error stop) waits for nothing more.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        reader.before_read([this] {
            finishBlock(true);
            pipeline_.drain();
            return !pipeline_.stopped();
        });
    std::string_view line;
    const std::uint64_t skip = static_cast<std::uint64_t>(std::max(options_.skipLines, 0));
    while (!pipeline_.stopped()) {
        // Once the layout is settled and the lines to skip are behind, lines
        // are copied in bulk and split by the workers.
        if (layout_ && lineNumber_ >= skip) {
            if (block_->unsplitLines == 0) block_->unsplitFrom = block_->text.size();
            const std::size_t taken =
                reader.take_lines(block_->text, room(block_->text.size(), kBlockBytes),
                                  room(block_->lineCount(), kBlockLines));
            block_->unsplitLines += taken;
            lineNumber_ += taken;
            if (taken > 0) {
                if (blockFull()) finishBlock();
                continue;
            }
        }
        if (!reader.next(line)) break;
        ++lineNumber_;
        if (block_->unsplitLines > 0) {
            // Behind lines not split yet, a line joins them as they are.
            if (!reader.overlong()) {
                block_->text.append(line);
                block_->text.push_back('\n');
                ++block_->unsplitLines;
                if (blockFull()) finishBlock();
                continue;
            }
            finishBlock();
        }
        // A UTF-8 byte-order mark, as some Windows editors write, is no part of
        // the first line.
        constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
        if (lineNumber_ == 1 && line.substr(0, byte_order_mark.size()) == byte_order_mark)
            line.remove_prefix(byte_order_mark.size());
        LineEntry& entry = block_->lines.emplace_back();
        if (reader.overlong()) {
            std::string excerpt(line.substr(0, overlong_excerpt));
            excerpt += "...";
            line = excerpt;
            entry.outcome = Outcome::malformed;
            entry.message = say(options_.language, "line longer than ", "Zeile länger als ") +
                            std::to_string(LineReader::default_max_line) +
                            say(options_.language, " bytes: cut there and skipped",
                                " Bytes: dort abgeschnitten und übersprungen");
            entry.begin = static_cast<std::uint32_t>(block_->text.size());
            block_->text.append(excerpt);
            entry.size = static_cast<std::uint32_t>(excerpt.size());
        } else {
            if (!line.empty() && line.back() == '\r') {
                entry.crlf = true;
                line.remove_suffix(1);
            }
            entry.begin = static_cast<std::uint32_t>(block_->text.size());
            entry.size = static_cast<std::uint32_t>(line.size());
            block_->text.append(line);
            if (lineNumber_ <= skip) {
                entry.outcome = Outcome::verbatim;
            } else if (!layout_) {
                // Not settled before the first line with fields.
                std::size_t p = 0;
                while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
                if (p < line.size() && line[p] != '#') settleLayout(line, entry);
                if (layoutFailed_) {
                    // The header row that named no such column gives no line.
                    block_->lines.pop_back();
                    break;
                }
            }
        }
        if (blockFull()) finishBlock();
    }
    finishBlock();
    bytesBefore_ += reader.bytes_consumed();
    reader_ = nullptr;
    if (reader.read_error() != 0) {
        pipeline_.drain();
        progress_.erase();
        reporter_.message(say(options_.language, "cannot read ", "kann nicht lesen: ") +
                          std::string(name) + ": " + std::strerror(reader.read_error()));
        readFailed_ = true;
    }
    return !pipeline_.stopped() && !layoutFailed_;
}

}  // namespace

int run_batch(const ConverterOptions& options, const RunPlan& plan, const PointOperation& operation,
              Reporter& reporter) {
    const Language l = options.language;
    const auto started = Clock::now();
    std::vector<std::string> inputs = options.inputs;
    if (inputs.empty()) inputs.emplace_back("-");

    int out_fd = STDOUT_FILENO;
    const bool to_file = !is_standard_stream(options.output);
    if (to_file) {
        if (output_is_an_input(options.output, inputs)) {
            reporter.message(say(l, "the output file ", "die Ausgabedatei ") + options.output +
                             say(l, " is also an input", " ist auch eine Eingabe"));
            return exit_io_failed;
        }
        out_fd = ::open(options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out_fd < 0) {
            reporter.message(say(l, "cannot create ", "kann nicht anlegen: ") + options.output +
                             ": " + std::strerror(errno));
            return exit_io_failed;
        }
    }

    const InputSurvey survey = survey_inputs(inputs);
    // A progress line needs a terminal of its own: not one the output goes to.
    const bool show_progress = !options.noProgress && survey.all_regular &&
                               ::isatty(STDERR_FILENO) == 1 && ::isatty(out_fd) != 1;
    ProgressLine progress(show_progress, survey.total_bytes);
    reporter.beforeWrite([&progress] { progress.erase(); });
    BlockWriter writer(out_fd);
    BatchRunner runner(options, plan, operation, reporter, writer, progress);

    bool io_failed = false;
    for (const auto& path : inputs) {
        bool go_on = true;
        if (is_standard_stream(path)) {
            go_on = runner.process(STDIN_FILENO, standard_input_name);
        } else {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                runner.drain();
                reporter.message(say(l, "cannot open ", "kann nicht öffnen: ") + path + ": " +
                                 std::strerror(errno));
                io_failed = true;
                continue;
            }
            go_on = runner.process(fd, path);
            ::close(fd);
        }
        if (!go_on) break;
    }
    runner.finish();
    progress.erase();

    if (!writer.flush()) {
        reporter.message(
            std::string(say(l, "cannot write the output: ", "kann die Ausgabe nicht schreiben: ")) +
            std::strerror(writer.write_error()));
        io_failed = true;
    }
    if (to_file && ::close(out_fd) != 0) {
        reporter.message(say(l, "cannot write ", "kann nicht schreiben: ") + options.output + ": " +
                         std::strerror(errno));
        io_failed = true;
    }
    reporter.beforeWrite(nullptr);

    const std::uint64_t failed = runner.refused() + runner.malformed();
    if (failed > 0) {
        reporter.message(std::to_string(runner.refused()) +
                         say(l, " point(s) refused, ", " Punkt(e) abgewiesen, ") +
                         std::to_string(runner.malformed()) +
                         say(l, " malformed line(s), ", " fehlerhafte Zeile(n), ") +
                         std::to_string(runner.points()) +
                         say(l, " point(s) converted", " Punkt(e) umgerechnet"));
    }
    if (options.stageTimes) {
        const StageTimes& t = runner.times();
        const auto seconds = [](Clock::duration d) {
            char text[32];
            std::snprintf(text, sizeof text, "%.3f s", std::chrono::duration<double>(d).count());
            return std::string(text);
        };
        reporter.message("stage times, summed over " + std::to_string(options.threads) +
                         " thread(s): read " + seconds(t.read) + ", split and parse " +
                         seconds(t.parse) + ", convert " + seconds(t.convert) + ", format " +
                         seconds(t.format) + ", write " + seconds(t.write) + "; wall " +
                         seconds(Clock::now() - started));
    }
    if (runner.layoutFailed()) return exit_usage;
    if (io_failed || runner.readFailed()) return exit_io_failed;
    return failed > 0 ? exit_point_failed : exit_success;
}

}  // namespace ortula::cli
