// Eight threads through the reentrant interface at once.  A table of
// 100,000 mixed calls (single points of all three operations and small
// interleaved batches) runs on two shared contexts (range tests off with one
// user datum, on with another) and on a context of each thread's own (range
// tests and user datum differing from thread to thread).  Every outcome must
// be bit-identical to the same calls made one after another on one thread.
// The suite also runs under ThreadSanitizer (scripts/test), which reports
// any data race the calls might have.  windows/test runs the same calls
// (api_threads.h) through ortula.dll.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "api_calls.h"
#include "api_threads.h"
#include "ortula.h"

namespace {

using ortula_test::ApiCall;
using ortula_test::ApiOutcome;
using ortula_test::kThreads;

constexpr std::size_t kCalls = 100000;

TEST(Threads, EightThreadsGiveTheSingleThreadedResultsBitForBit) {
    const std::vector<ApiCall> calls = ortula_test::makeMixedCalls(kCalls, 4242);
    const ortula_test::ThreadContexts contexts;

    const std::vector<std::vector<ApiOutcome>> expected =
        ortula_test::runOneAfterAnother(calls, contexts);
    const std::vector<std::vector<ApiOutcome>> actual =
        ortula_test::runOnEightThreads(calls, contexts);

    const std::size_t perThread = ortula_test::callsPerThread(kCalls);
    std::size_t failures = 0;
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(actual[t].size(), perThread);
        for (std::size_t k = 0; k < perThread; ++k) {
            const ApiOutcome& a = actual[t][k];
            ASSERT_TRUE(a == expected[t][k])
                << "thread " << t << ", call " << ortula_test::threadCallIndex(kCalls, t, k)
                << ": error " << a.error << " vs " << expected[t][k].error;
            failures += a.error != 0;
        }
    }
    // Both outcomes occur in earnest.
    EXPECT_GT(failures, kThreads * perThread / 10);
    EXPECT_LT(failures, kThreads * perThread * 9 / 10);
}

}  // namespace
