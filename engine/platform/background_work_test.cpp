#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/platform/platform.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace engine {
namespace {

struct Priority {
    int policy = -1;
    int nice = 0;
};

Priority OwnPriority() {
    Priority own;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &own.policy, &param);
    own.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return own;
}

Priority BackgroundWorkersPriority() {
    Priority worker;
    std::thread thread([&] {
        RunThisThreadInTheBackground();
        worker = OwnPriority();
    });
    thread.join();
    return worker;
}

// The worker that asks for the background takes its nice value in the usual class (or the one
// a test run asks for); the thread that made it keeps its own.
TEST(BackgroundWorkTest, OnlyTheAskingThreadTakesTheBackgroundsNiceValue) {
    const Priority before = OwnPriority();
    const Priority worker = BackgroundWorkersPriority();
    EXPECT_EQ(worker.policy, SCHED_OTHER);
    EXPECT_EQ(worker.nice, kBackgroundNice);
    KeepBackgroundWorkNiced();
    EXPECT_EQ(BackgroundWorkersPriority().nice, kWaitedBackgroundNice);
    KeepBackgroundWorkNiced(false);
    const Priority after = OwnPriority();
    EXPECT_EQ(after.policy, before.policy);
    EXPECT_EQ(after.nice, before.nice);
}

// The game waits on background work at times: beside a thread that keeps the only core busy, a
// background worker still gets its share and finishes.
TEST(BackgroundWorkTest, AWorkerBesideABusyCoreStillFinishes) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);  // threads made now inherit it
    std::atomic<bool> done{false};
    std::thread busy([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < until) {
        }
    });
    std::thread worker([&] {
        RunThisThreadInTheBackground();
        volatile unsigned sum = 0;
        for (unsigned i = 0; i < 2'000'000; ++i) {
            sum = sum + i;
        }
        done = true;
    });
    const auto started = std::chrono::steady_clock::now();
    worker.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    done = true;
    busy.join();
    sched_setaffinity(0, sizeof(all), &all);
    EXPECT_LT(seconds, 10.0);
}

}  // namespace
}  // namespace engine
#endif
