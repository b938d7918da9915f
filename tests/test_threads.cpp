// Eight threads through the reentrant interface at once.  A table of
// 100,000 mixed calls (single points of all three operations and small
// interleaved batches) runs on two shared contexts (range tests off with one
// user datum, on with another) and on a context of each thread's own (range
// tests and user datum differing from thread to thread).  Every outcome must
// be bit-identical to the same calls made one after another on one thread.
// The suite also runs under ThreadSanitizer (scripts/test), which reports
// any data race the calls might have.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "api_calls.h"
#include "ortula.h"

namespace {

using ortula_test::ApiCall;
using ortula_test::ApiOutcome;

constexpr int kThreads = 8;
constexpr std::size_t kCalls = 100000;
constexpr std::size_t kCallsPerThread = kCalls / 2;

struct ContextSet {
    ortula_ctx* sharedOff = ortula_ctx_new();  // range off, user datum A
    ortula_ctx* sharedOn = ortula_ctx_new();   // range on, user datum B
    ortula_ctx* own[kThreads] = {};

    ContextSet() {
        ortula_ctx_set_user_datum(sharedOff, ortula_test::kUserDatumA);
        ortula_ctx_set_range_check(sharedOn, 1);
        ortula_ctx_set_user_datum(sharedOn, ortula_test::kUserDatumB);
        for (int t = 0; t < kThreads; ++t) {
            own[t] = ortula_ctx_new();
            ortula_ctx_set_range_check(own[t], t % 2);
            if (t % 3 == 1) ortula_ctx_set_user_datum(own[t], ortula_test::kUserDatumA);
            if (t % 3 == 2) ortula_ctx_set_user_datum(own[t], ortula_test::kUserDatumB);
        }
    }
    ContextSet(const ContextSet&) = delete;
    ContextSet& operator=(const ContextSet&) = delete;
    ~ContextSet() {
        ortula_ctx_free(sharedOff);
        ortula_ctx_free(sharedOn);
        for (ortula_ctx* ctx : own) ortula_ctx_free(ctx);
    }

    // Call i uses a shared context or the thread's own, in turn.
    const ortula_ctx* forCall(std::size_t i, int thread) const {
        switch (i % 3) {
            case 0:
                return sharedOff;
            case 1:
                return sharedOn;
            default:
                return own[thread];
        }
    }
};

// Thread t makes calls t*N/8, t*N/8 + 1, ... for half of the table, wrapping
// around, so that every call is made by four threads at overlapping times.
void runSlice(const std::vector<ApiCall>& calls, const ContextSet& contexts, int thread,
              std::vector<ApiOutcome>& outcomes) {
    const std::size_t first = thread * (kCalls / kThreads);
    for (std::size_t k = 0; k < kCallsPerThread; ++k) {
        const std::size_t i = (first + k) % kCalls;
        outcomes[k] = ortula_test::runCall(calls[i], contexts.forCall(i, thread));
    }
}

TEST(Threads, EightThreadsGiveTheSingleThreadedResultsBitForBit) {
    const std::vector<ApiCall> calls = ortula_test::makeMixedCalls(kCalls, 4242);
    const ContextSet contexts;

    std::vector<std::vector<ApiOutcome>> expected(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        expected[t].resize(kCallsPerThread);
        runSlice(calls, contexts, t, expected[t]);
    }

    std::vector<std::vector<ApiOutcome>> actual(kThreads, std::vector<ApiOutcome>(kCallsPerThread));
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Start together, so that the threads overlap as much as they can.
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            runSlice(calls, contexts, t, actual[t]);
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::size_t failures = 0;
    for (int t = 0; t < kThreads; ++t) {
        for (std::size_t k = 0; k < kCallsPerThread; ++k) {
            const ApiOutcome& a = actual[t][k];
            ASSERT_TRUE(a == expected[t][k])
                << "thread " << t << ", call " << (t * (kCalls / kThreads) + k) % kCalls
                << ": error " << a.error << " vs " << expected[t][k].error;
            failures += a.error != 0;
        }
    }
    // Both outcomes occur in earnest.
    EXPECT_GT(failures, kThreads * kCallsPerThread / 10);
    EXPECT_LT(failures, kThreads * kCallsPerThread * 9 / 10);
}

}  // namespace
