// The converter's run (convert_inputs) on inputs and outputs in memory that
// fail the way files and pipes fail: a full disk, a reader that went away,
// a signal, an input that cannot be opened.  fault_table.sh does the same
// with the built binary and real files; here each fault comes at a chosen
// point, with one thread and with three.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch_run.h"
#include "block.h"
#include "config.h"
#include "operations.h"

namespace ortula::cli {
namespace {

// One input, "in", read as a file (and a second, "next", where given); the
// output fails with `writeError` after `writeLimit` bytes, and a signal
// arrives once `signalAfter` bytes have been read.
class FaultyStreams : public RunStreams {
  public:
    std::string input;
    std::string next;
    std::size_t readSize = 4096;
    std::size_t writeLimit = static_cast<std::size_t>(-1);
    int writeError = 0;
    std::size_t signalAfter = static_cast<std::size_t>(-1);
    int signal = 0;
    bool pipe = false;          // "in" is a pipe: each read may wait
    std::size_t firstRead = 0;  // the size of the first read of "in", where not 0

    std::string output;
    std::size_t read_ = 0;
    std::size_t nextRead_ = 0;

    int open(const std::string& path) override {
        if (path == "in") return 10;
        if (path == "next") return 11;
        errno = ENOENT;
        return -1;
    }
    void close(int) override {}
    bool info(int, platform::FileInfo& info) override {
        info = platform::FileInfo{};
        info.regular = !pipe;
        return true;
    }
    long read(int handle, char* buffer, std::size_t size) override {
        if (handle == 11) {
            const std::size_t n = std::min(size, next.size() - nextRead_);
            std::memcpy(buffer, next.data() + nextRead_, n);
            nextRead_ += n;
            return static_cast<long>(n);
        }
        const std::size_t most = read_ == 0 && firstRead != 0 ? firstRead : readSize;
        const std::size_t n = std::min({size, most, input.size() - read_});
        std::memcpy(buffer, input.data() + read_, n);
        read_ += n;
        return static_cast<long>(n);
    }
    long write(const char* data, std::size_t size) override {
        if (output.size() >= writeLimit) return -writeError;
        const std::size_t n = std::min(size, writeLimit - output.size());
        output.append(data, n);
        return static_cast<long>(n);
    }
    int interrupted() const override { return read_ >= signalAfter ? signal : 0; }
};

struct RunResult {
    int status = 0;
    std::string messages;
};

// 9, 50 -> 3500000.000 5540279.542 (Bessel, GK strip 3), 200,000 times:
// 4.8 MB of output, many blocks.
std::string many_points() {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "9.0 50.0\n";
    return text;
}

RunResult run(FaultyStreams& streams, int threads, std::vector<std::string> inputs = {"in"},
              ErrorPolicy onError = ErrorPolicy::mark, bool tests = true) {
    Config config;
    OptionTexts texts;
    texts.from = "geo";
    texts.to = "gk3";
    texts.strip = "3";
    config.command = Command::trans;
    config.threads = threads;
    config.inputs = std::move(inputs);
    config.onError = onError;
    std::vector<std::string> notes;
    std::string error;
    EXPECT_TRUE(resolveConfig(texts, config, notes, error)) << error;
    config.noRangeCheck = config.noSanityChecks = !tests;
    const auto operation = makeOperation(config, error);
    EXPECT_TRUE(operation) << error;
    RunResult result;
    Reporter reporter;
    reporter.sendTo([&result](std::string_view lines) { result.messages.append(lines); });
    result.status = convert_inputs(config, *operation, reporter, streams);
    return result;
}

class BatchRunFaults : public ::testing::TestWithParam<int> {};

TEST_P(BatchRunFaults, FullDiskStopsTheRunWithStatus2) {
    FaultyStreams streams;
    streams.input = many_points();
    streams.writeLimit = 100000;
    streams.writeError = ENOSPC;
    const RunResult result = run(streams, GetParam());
    EXPECT_EQ(result.status, exit_io_failed);
    EXPECT_EQ(result.messages,
              "ortula: cannot write the output: " + std::string(std::strerror(ENOSPC)) + "\n");
    // The run stopped reading soon after the first failed write: a few
    // blocks in flight at most, not the whole input.
    EXPECT_LT(streams.read_, streams.input.size());
}

TEST_P(BatchRunFaults, ClosedOutputPipeEndsQuietlyWith141) {
    FaultyStreams streams;
    streams.input = many_points();
    streams.writeLimit = 10;
    streams.writeError = EPIPE;
    const RunResult result = run(streams, GetParam());
    EXPECT_EQ(result.status, exit_broken_pipe);
    EXPECT_EQ(result.messages, "");
    EXPECT_LT(streams.read_, streams.input.size());
}

TEST_P(BatchRunFaults, SignalStopsTheRunWith128PlusItsNumber) {
    FaultyStreams streams;
    streams.input = many_points();
    streams.readSize = 100000;
    streams.signalAfter = 200000;
    streams.signal = 15;
    const RunResult result = run(streams, GetParam());
    EXPECT_EQ(result.status, 143);
    EXPECT_EQ(result.messages, "ortula: stopped by SIGTERM\n");
    // No read after the one in which the signal arrived (the reader asks
    // for chunks of its own size, so that read may end past 200000).
    EXPECT_GE(streams.read_, 200000u);
    EXPECT_LT(streams.read_, 200000u + streams.readSize);
    // Whole lines only, each a result.
    EXPECT_EQ(streams.output.size() % 24, 0u);
}

TEST_P(BatchRunFaults, MissingInputIsNamedAndTheOthersConverted) {
    FaultyStreams streams;
    streams.input = "9.0 50.0\n";
    const RunResult result = run(streams, GetParam(), {"gone", "in"});
    EXPECT_EQ(result.status, exit_io_failed);
    EXPECT_EQ(result.messages,
              "ortula: cannot open gone: " + std::string(std::strerror(ENOENT)) + "\n");
    EXPECT_EQ(streams.output, "3500000.000 5540279.542\n");
}

// Regression: with threads, the next input was opened while the blocks of
// the one before were still being converted, so a stop there came too late
// to keep the next input's failure out of the messages (and the status):
// one thread reported nothing of it, three threads "cannot open gone", an
// encoding mix or the next input's header question (found by fuzz_converter).
TEST_P(BatchRunFaults, InputAfterAStopIsNotTried) {
    // A missing file, and a header row of X and Y that the first point
    // cannot decide (with the tests off, 9, 50 converts read either way):
    // neither is reported.
    FaultyStreams alone;
    alone.next = "X Y\n9.0 50.0\n";
    ASSERT_NE(run(alone, GetParam(), {"next"}, ErrorPolicy::stop, false)
                  .messages.find("next:2: the header row"),
              std::string::npos);
    for (const char* second : {"gone", "next"}) {
        FaultyStreams streams;
        streams.input = "9.0 50.0\nrubbish\n9.0 50.0\n";
        streams.next = "X Y\n9.0 50.0\n";
        const RunResult result = run(streams, GetParam(), {"in", second}, ErrorPolicy::stop, false);
        EXPECT_EQ(result.status, exit_point_failed) << second;
        EXPECT_EQ(result.messages.find(second), std::string::npos) << result.messages;
        EXPECT_EQ(streams.output, "3500000.000 5540279.542\n") << second;
    }
}

// Regression: a block held for a header row's first point that met a line
// too long for the room left looped for ever (ConvertText has the same
// test for the engine in one go).
TEST_P(BatchRunFaults, HeldBlockMeetingALongLineSettles) {
    FaultyStreams streams;
    streams.input = "X Y\n#" + std::string(kBlockBytes, 'a') + "\n9.0 50.0\n";
    const RunResult result = run(streams, GetParam());
    EXPECT_EQ(result.status, exit_usage);
    EXPECT_NE(result.messages.find("in:1: the header row names the columns X and Y"),
              std::string::npos)
        << result.messages;
}

// Regression (found by fuzz_converter): from a pipe, the block before each
// read is converted first.  The header row of X and Y came in the first
// read and waited; the second brought its first point and a line longer
// than a block, and the block before the third read found the input
// unusable (which reading, X or Y?).  The reader still handed on that long
// line: it filled a block of its own, which was settled as a new start of
// the input: a second message, about line 3, after the run had ended.
TEST_P(BatchRunFaults, UnusableInputFromAPipeIsReportedOnce) {
    FaultyStreams streams;
    streams.pipe = true;
    streams.firstRead = 4;
    streams.readSize = std::size_t{1} << 20;
    streams.input = "X Y\n9.0 50.0\n" + std::string(kBlockBytes + 10, '7');
    const RunResult result = run(streams, GetParam(), {"in"}, ErrorPolicy::mark, false);
    EXPECT_EQ(result.status, exit_usage);
    EXPECT_EQ(result.messages.find("in:2: the header row names the columns X and Y"), 8u)
        << result.messages;
    EXPECT_EQ(std::count(result.messages.begin(), result.messages.end(), '\n'), 1)
        << result.messages;
    EXPECT_EQ(streams.output, "");
}

// Regression (found by review): a stop found in a pipe's read callback (the
// block before each read is converted and written there) ended the run,
// but the reader still handed on the line the read had cut short ("X Y"
// without its line end), which was settled as a header row with no point:
// a message and status 2 after the stop, which a file never gives.
TEST_P(BatchRunFaults, StopFoundBeforeAPipeReadEndsTheRun) {
    // Reads of 64 kB: one ends just after "X Y".
    const std::string input = std::string(kMaxLineBytes + 65532, '7') + "\nX Y\n9.0 50.0\n";
    FaultyStreams file, pipe;
    file.input = pipe.input = input;
    file.readSize = pipe.readSize = 65536;
    pipe.pipe = true;
    const RunResult fromFile = run(file, GetParam(), {"in"}, ErrorPolicy::stop);
    const RunResult fromPipe = run(pipe, GetParam(), {"in"}, ErrorPolicy::stop);
    EXPECT_EQ(fromFile.status, exit_point_failed);
    EXPECT_EQ(fromPipe.status, fromFile.status);
    EXPECT_EQ(fromPipe.messages, fromFile.messages);
    EXPECT_EQ(pipe.output, file.output);
}

// Regression (found by review): messages come in the order of their lines
// however a pipe's reads cut the input into blocks.  A hint found while the
// start of the input was settled (a point number read as a coordinate) came
// first in its block, and the reason an input cannot be read came before the
// block's own messages: after a line cut at the line limit, a file (one
// block) and a pipe whose read ended after that line (two blocks) gave them
// in different orders, and with --on-error stop the hint only from a file,
// and a stop did not keep an unusable header row after it from being
// reported (status 2, where a pipe gave 1).
TEST_P(BatchRunFaults, MessagesFollowTheLinesFromPipesAndFiles) {
    // Reads of 64 kB: one ends just after the cut line.
    const std::string cut = std::string(kMaxLineBytes + 65535, '7') + "\n";
    const struct {
        std::string input;
        ErrorPolicy onError;
        bool tests;
    } cases[] = {
        {cut + "1 9.0 50.0\n", ErrorPolicy::mark, true},
        {cut + "1 9.0 50.0\n", ErrorPolicy::stop, true},
        {cut + "X Y\n9.0 50.0\n", ErrorPolicy::mark, false},
        // The cut line stops the run: the header row is not looked at.
        {cut + "X Y\n#\n", ErrorPolicy::stop, true},
    };
    for (const auto& c : cases) {
        FaultyStreams file, pipe;
        file.input = pipe.input = c.input;
        file.readSize = pipe.readSize = 65536;
        pipe.pipe = true;
        const RunResult fromFile = run(file, GetParam(), {"in"}, c.onError, c.tests);
        const RunResult fromPipe = run(pipe, GetParam(), {"in"}, c.onError, c.tests);
        EXPECT_EQ(fromFile.messages.find("in:1: line longer"), 8u) << fromFile.messages;
        EXPECT_EQ(fromPipe.messages, fromFile.messages);
        EXPECT_EQ(fromPipe.status, fromFile.status);
        EXPECT_EQ(pipe.output, file.output);
    }
}

// Regression (found by review): a header row of X and Y waits for its first
// point for a block's worth of lines from that row on.  It waited for the
// rest of the block it stood in, and a pipe's reads begin blocks at other
// lines than a file's: `cat f | ortula` refused what `ortula f` converted,
// and the other way round.  Cases: the header after 10 lines, the point
// 4089 lines after it; the header at line 4090, the point 3000 lines on.
TEST_P(BatchRunFaults, HeaderRowWaitsAsLongFromPipesAndFiles) {
    const auto comments = [](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += "#\n";
        return text;
    };
    const std::string inputs[] = {
        comments(10) + "X Y\n" + comments(4088) + "9.0 50.0\n",
        comments(4089) + "X Y\n" + comments(3000) + "9.0 50.0\n",
    };
    for (const std::string& input : inputs) {
        FaultyStreams file, pipe;
        file.input = pipe.input = input;
        pipe.pipe = true;
        pipe.firstRead = 20;
        pipe.readSize = std::size_t{1} << 20;
        const RunResult fromFile = run(file, GetParam());
        const RunResult fromPipe = run(pipe, GetParam());
        EXPECT_EQ(fromFile.status, exit_success) << fromFile.messages;
        EXPECT_EQ(fromPipe.status, exit_success) << fromPipe.messages;
        EXPECT_EQ(pipe.output, file.output);
    }
}

// Regression (found by review): with threads, the reading runs ahead of the
// block that --on-error stop ends the run with; a later block whose header
// row of X and Y found the input unusable was still reported (status 2),
// now and then, which one thread never reads.
TEST_P(BatchRunFaults, NothingIsReportedAfterAStop) {
    std::string input = std::string(kMaxLineBytes + 1, '7') + "\n";
    for (std::size_t i = 1; i < kBlockLines; ++i) input += "#\n";
    input += "X Y\n";
    for (int repeat = 0; repeat < 10; ++repeat) {
        FaultyStreams streams;
        streams.input = input;
        streams.readSize = std::size_t{1} << 20;
        const RunResult result = run(streams, GetParam(), {"in"}, ErrorPolicy::stop);
        EXPECT_EQ(result.status, exit_point_failed);
        EXPECT_EQ(result.messages.find("header row"), std::string::npos) << result.messages;
    }
}

// Regression (found by review): a header row of X and Y held for its first
// point when a pipe's read was due kept the blocks before it in the output
// buffer: a program waiting for those answers before it writes more waited
// for ever.  They are handed over before the read now.
TEST_P(BatchRunFaults, HeldHeaderRowHandsOverWhatCameBefore) {
    class RecordingStreams : public FaultyStreams {
      public:
        std::vector<std::size_t> outputAtRead;
        long read(int handle, char* buffer, std::size_t size) override {
            outputAtRead.push_back(output.size());
            return FaultyStreams::read(handle, buffer, size);
        }
    };
    RecordingStreams streams;
    streams.pipe = true;
    std::string comments;
    for (std::size_t i = 0; i < kBlockLines; ++i) comments += "#\n";
    streams.input = comments + "X Y\n9.0 50.0\n";
    streams.firstRead = comments.size() + 4;
    run(streams, GetParam());
    ASSERT_GE(streams.outputAtRead.size(), 2u);
    EXPECT_EQ(streams.outputAtRead[1], comments.size()) << "written before the second read";
}

INSTANTIATE_TEST_SUITE_P(Threads, BatchRunFaults, ::testing::Values(1, 3));

}  // namespace
}  // namespace ortula::cli
