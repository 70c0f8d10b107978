#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/platform/background_work.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

using Priority = BackgroundWorkers::Priority;

// A worker held busy until the test lets it go: the one thread of `workers` waits on the
// latch, so that work handed on after it stays where no thread has begun it.
class HeldWorker {
public:
    explicit HeldWorker(BackgroundWorkers& workers)
        : busy_(workers.Run([this] {
              begun_.count_down();
              release_.wait();
              return std::this_thread::get_id();
          })) {
        begun_.wait();
    }
    ~HeldWorker() { Release(); }
    void Release() {
        if (!released_) {
            released_ = true;
            release_.count_down();
        }
    }
    // The worker's thread, once let go.
    std::thread::id Thread() {
        Release();
        return busy_.Get();
    }
    const BackgroundJob<std::thread::id>& busy() const { return busy_; }

private:
    std::latch begun_{1};
    std::latch release_{1};
    bool released_ = false;
    BackgroundJob<std::thread::id> busy_;
};

// Work handed on behind a worker that has not got to it is done by the thread that needs it, at
// once and only there; the worker, once free, passes it by.
TEST(BackgroundWorkTest, AWaiterDoesWorkNoWorkerHasBegunItselfAndOnlyOnce) {
    BackgroundWorkers workers(1, Priority::Usual);
    HeldWorker held(workers);
    std::atomic<int> runs{0};
    BackgroundJob<std::thread::id> job = workers.Run([&runs] {
        ++runs;
        return std::this_thread::get_id();
    });
    std::promise<void> passed;
    std::future<void> passedSignal = passed.get_future();
    const BackgroundJob<void> after = workers.Run([&passed] { passed.set_value(); });
    EXPECT_TRUE(job.pending());
    EXPECT_EQ(job.Get(), std::this_thread::get_id());
    EXPECT_FALSE(job.pending());
    EXPECT_NE(held.Thread(), std::this_thread::get_id());
    passedSignal.wait();  // the worker has come past the work to the next
    EXPECT_EQ(job.Get(), std::this_thread::get_id());
    EXPECT_EQ(runs, 1);
}

// Work a worker has begun is waited for, by every thread that asks, and not done again.
TEST(BackgroundWorkTest, WorkAWorkerHasBegunIsWaitedForAndDoneOnce) {
    BackgroundWorkers workers(1, Priority::Usual);
    HeldWorker held(workers);
    const BackgroundJob<std::thread::id> busy = held.busy();
    std::future<std::thread::id> otherAsker =
        std::async(std::launch::async, [busy] { return busy.Get(); });
    EXPECT_TRUE(busy.pending());
    const std::thread::id worker = held.Thread();
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(otherAsker.get(), worker);
    EXPECT_EQ(busy.Get(), worker);
}

// The work's exception reaches each asker, thrown again, whoever did the work; a result that
// cannot be copied is taken out whole.
TEST(BackgroundWorkTest, ExceptionsAndResultsPassThroughToTheAskers) {
    BackgroundWorkers workers(1, Priority::Usual);
    const auto fail = []() -> int { throw std::runtime_error("no luck"); };
    BackgroundJob<int> byWorker = workers.Run(fail);
    {
        HeldWorker held(workers);
        BackgroundJob<int> byAsker = workers.Run(fail);
        EXPECT_THROW(byAsker.Get(), std::runtime_error);
        EXPECT_THROW(byAsker.Get(), std::runtime_error);
    }
    EXPECT_THROW(byWorker.Get(), std::runtime_error);
    // Waiting only finishes the work; the exception stays for whoever asks for the result.
    BackgroundJob<int> waited = DoWhenAsked(fail);
    EXPECT_NO_THROW(waited.Wait());
    EXPECT_THROW(waited.Get(), std::runtime_error);
    BackgroundJob<std::unique_ptr<int>> owned =
        workers.Run([] { return std::make_unique<int>(7); });
    const std::unique_ptr<int> taken = owned.Take();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
    EXPECT_FALSE(owned.valid());
}

// Work whose handles have all gone before a worker got to it is never done; work no worker takes
// is done by its first asker and never pending.
TEST(BackgroundWorkTest, WorkLetGoOfUnbegunIsNotDoneAndWorkAskedForIsDoneByItsAsker) {
    BackgroundWorkers workers(1, Priority::Usual);
    std::atomic<int> runs{0};
    {
        HeldWorker held(workers);
        workers.Run([&runs] { ++runs; });
    }
    std::promise<void> reached;
    std::future<void> reachedSignal = reached.get_future();
    const BackgroundJob<void> last = workers.Run([&reached] { reached.set_value(); });
    reachedSignal.wait();  // the worker went past the work let go of to get here
    EXPECT_EQ(runs, 0);

    const BackgroundJob<std::thread::id> asked =
        DoWhenAsked([] { return std::this_thread::get_id(); });
    EXPECT_FALSE(asked.pending());
    EXPECT_EQ(asked.Get(), std::this_thread::get_id());
}

#if defined(__linux__)
struct OwnPriority {
    int policy = -1;
    int nice = 0;
    static OwnPriority Now() {
        OwnPriority own;
        sched_param param{};
        pthread_getschedparam(pthread_self(), &own.policy, &param);
        own.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        return own;
    }
};

// The lowest workers' threads take the background's nice value in the usual class (or the one
// a test run asks for); the thread that hands them work keeps its own.
TEST(BackgroundWorkTest, OnlyTheLowestWorkersTakeTheBackgroundsNiceValue) {
    const OwnPriority before = OwnPriority::Now();
    const auto workersPriority = [] {
        BackgroundWorkers workers(1, Priority::Lowest);
        const BackgroundJob<OwnPriority> job = workers.Run(OwnPriority::Now);
        while (job.pending()) {  // the worker, not this thread, is to do it
            std::this_thread::yield();
        }
        return job.Get();
    };
    const OwnPriority worker = workersPriority();
    EXPECT_EQ(worker.policy, SCHED_OTHER);
    EXPECT_EQ(worker.nice, kBackgroundNice);
    KeepBackgroundWorkNiced();
    EXPECT_EQ(workersPriority().nice, kWaitedBackgroundNice);
    KeepBackgroundWorkNiced(false);
    const OwnPriority after = OwnPriority::Now();
    EXPECT_EQ(after.policy, before.policy);
    EXPECT_EQ(after.nice, before.nice);
}
#endif

}  // namespace
}  // namespace engine
