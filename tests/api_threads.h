// Eight threads through the reentrant interface at once, on the table of
// api_calls.h: the contexts they share and own, and the two ways of making
// the calls (all threads together, or the same calls one after another on
// one thread).  Shared by the threads test and the Windows test client of
// ortula.dll, which both require the two to agree bit for bit.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "api_calls.h"
#include "ortula.h"

namespace ortula_test {

constexpr int kThreads = 8;

// Two shared contexts (range tests off with user datum A, on with user
// datum B) and one context of each thread's own (range tests and user datum
// differing from thread to thread).
struct ThreadContexts {
    ortula_ctx* sharedOff = ortula_ctx_new();
    ortula_ctx* sharedOn = ortula_ctx_new();
    ortula_ctx* own[kThreads] = {};

    ThreadContexts() {
        ortula_ctx_set_user_datum(sharedOff, kUserDatumA);
        ortula_ctx_set_range_check(sharedOn, 1);
        ortula_ctx_set_user_datum(sharedOn, kUserDatumB);
        for (int t = 0; t < kThreads; ++t) {
            own[t] = ortula_ctx_new();
            ortula_ctx_set_range_check(own[t], t % 2);
            if (t % 3 == 1) ortula_ctx_set_user_datum(own[t], kUserDatumA);
            if (t % 3 == 2) ortula_ctx_set_user_datum(own[t], kUserDatumB);
        }
    }
    ThreadContexts(const ThreadContexts&) = delete;
    ThreadContexts& operator=(const ThreadContexts&) = delete;
    ~ThreadContexts() {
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

// The index in the table of call k of thread t: thread t starts at t/8 of
// the table and makes half of it, wrapping around, so that every call is
// made by four threads at overlapping times.
inline std::size_t threadCallIndex(std::size_t calls, int thread, std::size_t k) {
    return (thread * (calls / kThreads) + k) % calls;
}

inline std::size_t callsPerThread(std::size_t calls) { return calls / 2; }

inline void runSlice(const std::vector<ApiCall>& calls, const ThreadContexts& contexts, int thread,
                     std::vector<ApiOutcome>& outcomes) {
    outcomes.resize(callsPerThread(calls.size()));
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        const std::size_t i = threadCallIndex(calls.size(), thread, k);
        outcomes[k] = runCall(calls[i], contexts.forCall(i, thread));
    }
}

// Every thread's slice, one slice after another on the calling thread.
inline std::vector<std::vector<ApiOutcome>> runOneAfterAnother(const std::vector<ApiCall>& calls,
                                                               const ThreadContexts& contexts) {
    std::vector<std::vector<ApiOutcome>> outcomes(kThreads);
    for (int t = 0; t < kThreads; ++t) runSlice(calls, contexts, t, outcomes[t]);
    return outcomes;
}

// Every thread's slice on a thread of its own, all eight at once.
inline std::vector<std::vector<ApiOutcome>> runOnEightThreads(const std::vector<ApiCall>& calls,
                                                              const ThreadContexts& contexts) {
    std::vector<std::vector<ApiOutcome>> outcomes(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Start together, so that the threads overlap as much as they can.
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            runSlice(calls, contexts, t, outcomes[t]);
        });
    }
    for (std::thread& thread : threads) thread.join();
    return outcomes;
}

}  // namespace ortula_test
