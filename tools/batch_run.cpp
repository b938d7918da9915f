#include "batch_run.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "block_pipeline.h"
#include "block_writer.h"
#include "engine.h"
#include "line_reader.h"
#include "platform.h"
#include "progress_line.h"
#include "text_encoding.h"

namespace ortula::cli {

void Reporter::append(std::string& lines, std::string_view text) {
    lines += "ortula: ";
    lines.append(text);
    lines += '\n';
}

void Reporter::message(std::string_view text) const {
    std::string line;
    append(line, text);
    write(line);
}

void Reporter::write(std::string_view lines) const {
    if (lines.empty()) return;
    if (beforeWrite_) beforeWrite_();
    if (sink_) {
        sink_(lines);
        return;
    }
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
}

namespace {

constexpr std::string_view standard_input_name = "<stdin>";

bool is_standard_stream(const std::string& path) { return path.empty() || path == "-"; }

// What an input named on the command line is ("-" is standard input).
bool input_info(const std::string& path, platform::FileInfo& info) {
    return is_standard_stream(path) ? platform::file_info(platform::standard_input, info)
                                    : platform::file_info(path, info);
}

struct InputSurvey {
    std::uint64_t total_bytes = 0;
    bool all_regular = true;  // sizes known, so progress can be shown
};

InputSurvey survey_inputs(const std::vector<std::string>& inputs) {
    InputSurvey survey;
    for (const auto& path : inputs) {
        platform::FileInfo info;
        if (!input_info(path, info) || !info.regular) {
            survey.all_regular = false;
            continue;
        }
        survey.total_bytes += info.size;
    }
    return survey;
}

// Refuses to write over one of the inputs: the output is truncated before
// the input would be read.
bool output_is_an_input(const std::string& output, const std::vector<std::string>& inputs) {
    platform::FileInfo out_info;
    if (!platform::file_info(output, out_info) || !out_info.regular) return false;
    for (const auto& path : inputs) {
        platform::FileInfo in_info;
        if (input_info(path, in_info) && platform::same_file(in_info, out_info)) return true;
    }
    return false;
}

// The system's files and standard streams.
class SystemStreams : public RunStreams {
  public:
    explicit SystemStreams(int out_fd) : out_fd_(out_fd) {}
    int open(const std::string& path) override { return platform::open_input(path); }
    void close(int handle) override { platform::close_file(handle); }
    bool info(int handle, platform::FileInfo& info) override {
        return platform::file_info(handle, info);
    }
    long read(int handle, char* buffer, std::size_t size) override {
        return platform::read_some(handle, buffer, size);
    }
    long write(const char* data, std::size_t size) override {
        return platform::write_some(out_fd_, data, size);
    }
    int interrupted() const override { return platform::interrupted(); }

  private:
    int out_fd_;
};

// What is left of `limit` after `used`.
std::size_t room(std::size_t used, std::size_t limit) { return used < limit ? limit - used : 0; }

// Reads the inputs into blocks, writes the blocks' output in order.
class BatchRunner {
  public:
    BatchRunner(const Config& config, const PointOperation& operation, Reporter& reporter,
                RunStreams& streams, BlockWriter& writer, ProgressLine& progress)
        : config_(config),
          engine_(config, operation),
          reporter_(reporter),
          streams_(streams),
          writer_(writer),
          progress_(progress),
          pipeline_(
              static_cast<unsigned>(std::max(config.threads, 1)),
              [this](Job& job) { convert(job); }, [this](Job& job) { emit(job); },
              [this] { writer_.flush(); }) {
        job_ = pipeline_.acquire();
    }

    // Converts one input; false when the run is to stop.
    bool process(int fd, std::string_view name);
    // A signal asked the run to stop, or the output cannot be written: read
    // no more.
    bool stopping() const {
        return outputFailed_.load(std::memory_order_acquire) || streams_.interrupted() != 0;
    }

    std::uint64_t points() const { return converted_; }
    std::uint64_t refused() const { return refused_; }
    std::uint64_t malformed() const { return malformed_; }
    bool readFailed() const { return readFailed_; }
    bool unusable() const { return unusable_; }
    const StageTimes& times() const { return times_; }
    // Waits until everything read so far is written, so that a message of
    // the reading thread comes after the messages of earlier lines.
    void drain() { pipeline_.drain(); }
    // The run has ended (--on-error stop, an unusable input): an input after
    // that is not the run's concern.  Meaningful after drain(): with threads,
    // the blocks of the input before may still be in flight when the next
    // one is opened.
    bool ended() const { return pipeline_.stopped() || unusable_; }
    void finish() { pipeline_.finish(); }

  private:
    // `full`: the block can take no more lines, so its start is settled on
    // the lines it has.
    void finishBlock(bool flush = false, bool last = false, bool full = false);
    // The output's encoding is the first input's; false for an input in
    // another.
    bool acceptEncoding(Encoding encoding, std::string_view name);
    void convert(Job& job) const;
    void emit(Job& job);

    const Config& config_;
    Engine engine_;
    Reporter& reporter_;
    RunStreams& streams_;
    BlockWriter& writer_;
    ProgressLine& progress_;

    BlockPipeline pipeline_;
    Job* job_ = nullptr;  // the block being filled
    InputStart start_;    // of the current input
    std::string_view name_;
    std::uint64_t nextLine_ = 1;  // of the block being filled
    std::uint64_t bytesBefore_ = 0;
    const LineReader* reader_ = nullptr;

    std::uint64_t converted_ = 0, refused_ = 0, malformed_ = 0;
    bool readFailed_ = false;
    bool unusable_ = false;                     // an input could not be read (no such column)
    std::optional<Encoding> outputEncoding_;    // of the first input with any text
    std::string outputFrom_;                    // that input's name
    std::atomic<bool> outputFailed_{false};     // a write failed (set by the writing worker)
    Clock::time_point filling_ = Clock::now();  // when the block being filled was begun
    StageTimes times_;
};

// On the workers, block by block in any order.
void BatchRunner::convert(Job& job) const {
    Block& block = job.block;
    const auto start = Clock::now();
    engine_.parse(block);
    const auto parsed = Clock::now();
    engine_.convert(block);
    const auto converted = Clock::now();
    engine_.format(block);
    job.times.parse = parsed - start;
    job.times.convert = converted - parsed;
    job.times.format = Clock::now() - converted;
}

// By one thread at a time, in input order.
void BatchRunner::emit(Job& job) {
    const auto start = Clock::now();
    const Block& block = job.block;
    if (!block.messages.empty()) {
        progress_.erase();
        reporter_.messages(block.messages);
    }
    writer_.append(block.output);
    if (writer_.write_error() != 0) outputFailed_.store(true, std::memory_order_release);
    converted_ += block.converted;
    refused_ += block.refused;
    malformed_ += block.malformed;
    progress_.update(block.bytesEnd, converted_);
    times_ += job.times;
    times_.write += Clock::now() - start;
}

// Settles the start of the input on the block where needed and hands the
// block on.
void BatchRunner::finishBlock(bool flush, bool last, bool full) {
    Block& block = job_->block;
    // Nothing is settled once the run has ended (an unusable input, or
    // --on-error stop): a later line would be taken for a header row and
    // reported.  The reading of a pipe finishes a block before each read, and
    // the read that found the end still hands on the lines it has; with
    // threads the reading runs ahead of the block that stops the run.
    if (ended() || (block.lineCount == 0 && !flush)) return;
    block.name = name_;
    block.firstLine = nextLine_;
    block.bytesEnd = bytesBefore_ + (reader_ ? reader_->bytes_consumed() : 0);
    // A full block settles on the lines it has, unless a header row in it
    // may wait for its point now: it gets a block's worth from that row on.
    const Settled settled = engine_.settle(
        block, start_, last || ((full || blockFull(block, start_)) && start_.holding));
    // A header row of X and Y waits in its block for the first point; what
    // came before the block is handed over before a pipe is waited on.
    if (settled == Settled::needMore) {
        if (flush) pipeline_.handOver();
        return;
    }
    job_->times.read = Clock::now() - filling_;
    nextLine_ += block.lineCount;
    pipeline_.submit(job_, flush);
    if (settled == Settled::unusable) {
        // The lines before the header row go out with their messages, then
        // the reason the input cannot be read, in the order of the lines;
        // unless the run has stopped (--on-error stop): by one of those
        // lines, which ends it there as in a block of its own, or, with
        // threads, by a block before, past which one thread never reads.
        pipeline_.drain();
        if (!pipeline_.stopped()) {
            reporter_.message(start_.error);
            unusable_ = true;
        }
    }
    job_ = pipeline_.acquire();
    filling_ = Clock::now();
}

bool BatchRunner::acceptEncoding(Encoding encoding, std::string_view name) {
    if (!outputEncoding_) {
        outputEncoding_ = encoding;
        outputFrom_ = name;
    }
    return encoding == *outputEncoding_;
}

bool BatchRunner::process(int fd, std::string_view name) {
    // A program that writes a point into a pipe and waits for its answer
    // would wait for ever on a block that is not full yet: before waiting for
    // more input, convert and hand over what has come.  Files never wait.
    // A run that has stopped (--on-error stop) waits for nothing more.
    // A signal or a failed write stops the run between reads.
    platform::FileInfo info;
    const bool mayWait = !streams_.info(fd, info) || !info.regular;
    LineReader reader([this, fd, mayWait](char* buffer, std::size_t size) -> long {
        // A signal or a failed write first: the block read before it is
        // not handed on, from a pipe as from a file.
        if (stopping()) return 0;
        if (mayWait) {
            finishBlock(true);
            pipeline_.drain();
            if (ended()) return 0;
        }
        return streams_.read(fd, buffer, size);
    });
    reader_ = &reader;
    name_ = name;
    start_ = InputStart{};
    nextLine_ = 1;
    bool first = true;
    bool otherEncoding = false;
    while (!pipeline_.stopped() && !unusable_ && reader.wait() && !stopping()) {
        // One output, one encoding: an input in another than the inputs
        // before it would leave a text that no program reads.
        // Its byte-order mark begins the output only when it is the first
        // input with any text: a mark in the middle of the output would
        // stand before that input's first line as a character.
        if (first) {
            start_.markOutput = !outputEncoding_;
            if (!acceptEncoding(reader.encoding(), name)) {
                otherEncoding = true;
                break;
            }
        }
        first = false;
        Block& block = job_->block;
        const std::size_t taken = reader.take(block, blockByteLimit(start_),
                                              room(block.lineCount, blockLineLimit(start_)));
        // Nothing taken while a line waits: the block is full, by its lines or
        // because the next line would take it past its size.  A block held
        // for a header row's first point must settle now, or the loop would
        // come back to the same line for ever.
        if (taken == 0 || blockFull(block, start_)) finishBlock(false, false, true);
    }
    // A stopped run hands on nothing more: its last lines may be cut short.
    if (stopping()) {
        reader_ = nullptr;
        return false;
    }
    if (!unusable_) finishBlock(false, true);
    bytesBefore_ += reader.bytes_consumed();
    reader_ = nullptr;
    // A read failure is reported after the messages of the lines before it,
    // and not at all when the run has ended before them: with threads, the
    // reading may have gone past a line that stopped the run, which one
    // thread would not have read.
    const bool failed = otherEncoding || reader.decode_error().kind != DecodeError::Kind::none ||
                        reader.read_error() != 0;
    if (failed) pipeline_.drain();
    if (failed && !ended()) {
        progress_.erase();
        if (otherEncoding)
            reporter_.message(tr(config_.language, Msg::encodingMix,
                                 {name, encodingName(reader.encoding()),
                                  encodingName(*outputEncoding_), outputFrom_}));
        else if (reader.decode_error().kind != DecodeError::Kind::none)
            reporter_.message(decodeErrorText(config_.language, name, reader.decode_error()));
        else
            reporter_.message(tr(config_.language, Msg::cannotRead,
                                 {name, platform::error_text(reader.read_error())}));
        readFailed_ = true;
    }
    return !ended();
}

}  // namespace

int convert_inputs(const Config& config, const PointOperation& operation, Reporter& reporter,
                   RunStreams& streams, std::optional<std::uint64_t> progressBytes) {
    const Language l = config.language;
    const auto started = Clock::now();
    std::vector<std::string> inputs = config.inputs;
    if (inputs.empty()) inputs.emplace_back("-");

    ProgressLine progress(progressBytes.has_value(), progressBytes.value_or(0));
    reporter.beforeWrite([&progress] { progress.erase(); });
    BlockWriter writer(
        [&streams](const char* data, std::size_t size) { return streams.write(data, size); });
    const platform::InterruptibleThread reading;
    BatchRunner runner(config, operation, reporter, streams, writer, progress);

    bool io_failed = false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& path = inputs[i];
        // With --on-error stop, an input is opened only once the blocks of
        // the one before are written: a stop there ends the run before it,
        // as with one thread (opening a FIFO would wait for its writer).
        if (i > 0 && config.onError == ErrorPolicy::stop) {
            runner.drain();
            if (runner.ended()) break;
        }
        bool go_on = true;
        if (is_standard_stream(path)) {
            go_on = runner.process(platform::standard_input, standard_input_name);
        } else {
            const int fd = streams.open(path);
            if (fd < 0) {
                const int error = errno;
                runner.drain();
                reporter.message(tr(l, Msg::cannotOpen, {path, platform::error_text(error)}));
                io_failed = true;
                continue;
            }
            go_on = runner.process(fd, path);
            streams.close(fd);
        }
        if (!go_on) break;
    }
    runner.finish();
    progress.erase();

    const bool written = writer.flush();
    if (const int signal = streams.interrupted()) {
        reporter.beforeWrite(nullptr);
        reporter.message(tr(l, Msg::stoppedBySignal, {platform::signal_name(signal)}));
        return exit_signal_base + signal;
    }
    // The reader of the output has gone (head, a closed pager): nobody is
    // left to tell.
    if (!written && writer.write_error() == EPIPE) return exit_broken_pipe;
    if (!written) {
        reporter.message(
            tr(l, Msg::cannotWriteOutput, {platform::error_text(writer.write_error())}));
        io_failed = true;
    }
    reporter.beforeWrite(nullptr);

    const std::uint64_t failed = runner.refused() + runner.malformed();
    if (failed > 0)
        reporter.message(tr(l, Msg::summary,
                            {std::to_string(runner.refused()), std::to_string(runner.malformed()),
                             std::to_string(runner.points())}));
    if (config.stageTimes) {
        const StageTimes& t = runner.times();
        const auto seconds = [](Clock::duration d) {
            char text[32];
            std::snprintf(text, sizeof text, "%.3f s", std::chrono::duration<double>(d).count());
            return std::string(text);
        };
        reporter.message(tr(
            l, Msg::stageTimes,
            {std::to_string(config.threads), seconds(t.read), seconds(t.parse), seconds(t.convert),
             seconds(t.format), seconds(t.write), seconds(Clock::now() - started)}));
    }
    if (runner.unusable()) return exit_usage;
    if (io_failed || runner.readFailed()) return exit_io_failed;
    return failed > 0 ? exit_point_failed : exit_success;
}

int run_batch(const Config& config, const PointOperation& operation, Reporter& reporter) {
    const Language l = config.language;
    std::vector<std::string> inputs = config.inputs;
    if (inputs.empty()) inputs.emplace_back("-");
    platform::catch_interrupts();

    platform::OutputFile out;
    out.fd = platform::standard_output;
    const bool to_file = !is_standard_stream(config.output);
    if (to_file) {
        if (output_is_an_input(config.output, inputs)) {
            reporter.message(tr(l, Msg::outputIsInput, {config.output}));
            return exit_io_failed;
        }
        if (!platform::open_output(config.output, out)) {
            reporter.message(
                tr(l, Msg::cannotCreate, {config.output, platform::error_text(errno)}));
            return exit_io_failed;
        }
    }

    const InputSurvey survey = survey_inputs(inputs);
    // A progress line needs a terminal of its own: not one the output goes to.
    const bool show_progress = !config.noProgress && survey.all_regular &&
                               platform::redraws_lines(platform::standard_error) &&
                               !platform::is_terminal(out.fd);
    SystemStreams streams(out.fd);
    int status = convert_inputs(config, operation, reporter, streams,
                                show_progress ? std::optional(survey.total_bytes) : std::nullopt);
    if (!to_file) return status;

    // The output takes the file's name only when it is whole: every input
    // read, every line written.
    const bool whole = status == exit_success || status == exit_point_failed;
    if (whole && platform::interrupted() == 0) {
        if (!platform::commit_output(out)) {
            reporter.message(tr(l, Msg::cannotWrite, {config.output, platform::error_text(errno)}));
            status = exit_io_failed;
        }
        return status;
    }
    const bool replacing = !out.temporary.empty();
    platform::discard_output(out);
    if (whole) {  // the signal came after the last line
        const int signal = platform::interrupted();
        reporter.message(tr(l, Msg::stoppedBySignal, {platform::signal_name(signal)}));
        status = exit_signal_base + signal;
    }
    if (replacing) reporter.message(tr(l, Msg::outputNotWritten, {config.output}));
    return status;
}

}  // namespace ortula::cli
