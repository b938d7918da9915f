// Blocks in flight between the reading thread and the worker threads, which
// also write them.
#ifndef ORTULA_TOOLS_BLOCK_PIPELINE_H
#define ORTULA_TOOLS_BLOCK_PIPELINE_H

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "block.h"
#include "platform.h"

namespace ortula::cli {

using Clock = std::chrono::steady_clock;

// Time spent in each step, summed over the threads (--stage-times).
struct StageTimes {
    Clock::duration read{}, parse{}, convert{}, format{}, write{};
    StageTimes& operator+=(const StageTimes& other) {
        read += other.read;
        parse += other.parse;
        convert += other.convert;
        format += other.format;
        write += other.write;
        return *this;
    }
};

// A block with what the pipeline keeps of it.
struct Job {
    Block block;
    StageTimes times;
    bool flushAfter = false;  // hand the output over once the block is written
    bool ready = false;       // converted, waiting to be written

    void clear() {
        block.clear();
        times = StageTimes{};
        flushAfter = ready = false;
    }
};

// Blocks in flight: filled by the reading thread, converted by the workers
// in any order, written by one worker at a time in the order they were read.
// A fixed number of blocks circulates, so memory stays the same however
// long the input is; with one thread the reading thread does everything
// itself, block after block.
class BlockPipeline {
  public:
    using Step = std::function<void(Job&)>;

    BlockPipeline(unsigned threads, Step convert, Step emit, std::function<void()> flush)
        : threads_(std::max(threads, 1u)),
          convert_(std::move(convert)),
          emit_(std::move(emit)),
          flush_(std::move(flush)) {
        const std::size_t blocks = threads_ == 1 ? 1 : 2 * std::size_t{threads_} + 2;
        for (std::size_t i = 0; i < blocks; ++i) {
            // Each block's arrays grow as it is first filled and keep their
            // size when it comes back: a short input touches one block only.
            pool_.push_back(std::make_unique<Job>());
            free_.push_back(pool_.back().get());
        }
        if (threads_ == 1) return;
        for (unsigned i = 0; i < threads_; ++i) workers_.emplace_back([this] { work(); });
    }
    ~BlockPipeline() { finish(); }
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    // An empty block to fill; waits while all blocks are in flight.
    Job* acquire() {
        std::unique_lock<std::mutex> lock(mutex_);
        freeCv_.wait(lock, [this] { return !free_.empty(); });
        Job* job = free_.back();
        free_.pop_back();
        return job;
    }

    // Hands a filled block on; with `flush`, the output is handed over once
    // it is written.
    void submit(Job* job, bool flush) {
        job->flushAfter = flush;
        if (threads_ == 1) {
            convert_(*job);
            finishWriting(*job);
            recycle(job);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        job->ready = false;
        queue_.push_back(job);
        order_.push_back(job);
        ++submitted_;
        workCv_.notify_one();
    }

    // Waits until every block handed on is written.
    void drain() {
        std::unique_lock<std::mutex> lock(mutex_);
        drainedCv_.wait(lock, [this] { return written_ == submitted_; });
    }

    // Waits until every block handed on is written, then hands the output
    // over (as a block submitted with `flush` does), for a reader about to
    // wait with no block to submit.
    void handOver() {
        drain();
        flush_();
    }

    // A block asked the run to stop (--on-error stop): later blocks are
    // dropped unwritten.
    bool stopped() const { return stopped_.load(std::memory_order_acquire); }

    void finish() {
        if (threads_ == 1 || finished_) return;
        drain();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        workCv_.notify_all();
        for (auto& worker : workers_) worker.join();
    }

  private:
    // Converts blocks; the worker that finds the oldest block converted and
    // nobody writing becomes the writer, and writes blocks in input order as
    // long as the next one is ready.  The output leaves from the core that
    // made it, and no thread of its own waits for it.
    void work() {
        // A worker may wait in a write to a full pipe: a signal must reach it.
        const platform::InterruptibleThread interruptible;
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                workCv_.wait(lock, [this] { return finished_ || !queue_.empty(); });
                if (queue_.empty()) return;
                job = queue_.front();
                queue_.pop_front();
            }
            if (!stopped()) convert_(*job);
            std::unique_lock<std::mutex> lock(mutex_);
            job->ready = true;
            if (writing_) continue;  // the writer reaches this block in its turn
            writing_ = true;
            while (!order_.empty() && order_.front()->ready) {
                Job* next = order_.front();
                order_.pop_front();
                lock.unlock();
                finishWriting(*next);
                recycle(next);
                lock.lock();
                ++written_;
                drainedCv_.notify_all();
            }
            writing_ = false;
        }
    }

    void finishWriting(Job& job) {
        if (!stopped()) {
            emit_(job);
            if (job.block.stopped) stopped_.store(true, std::memory_order_release);
        }
        if (job.flushAfter) flush_();
    }

    void recycle(Job* job) {
        job->clear();
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(job);
        freeCv_.notify_one();
    }

    unsigned threads_;
    Step convert_, emit_;
    std::function<void()> flush_;
    std::vector<std::unique_ptr<Job>> pool_;

    std::mutex mutex_;
    std::condition_variable freeCv_, workCv_, drainedCv_;
    std::vector<Job*> free_;
    std::deque<Job*> queue_;  // waiting for a worker
    std::deque<Job*> order_;  // waiting to be written, in input order
    std::uint64_t submitted_ = 0, written_ = 0;
    bool finished_ = false;
    bool writing_ = false;  // a worker is writing blocks
    std::atomic<bool> stopped_{false};
    std::vector<std::thread> workers_;
};

}  // namespace ortula::cli

#endif
