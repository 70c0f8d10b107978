#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/platform.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace engine {
namespace {

// The worker that asks for the background gets the idle class; the thread that made it keeps
// its own class.
TEST(BackgroundWorkTest, OnlyTheAskingThreadMovesToTheIdleClass) {
    int workerPolicy = -1;
    std::thread worker([&] {
        RunThisThreadInTheBackground();
        sched_param param{};
        pthread_getschedparam(pthread_self(), &workerPolicy, &param);
    });
    worker.join();
    EXPECT_EQ(workerPolicy, SCHED_IDLE);
    int ownPolicy = -1;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &ownPolicy, &param);
    EXPECT_EQ(ownPolicy, SCHED_OTHER);
}

// Kept niced, a worker stays in the usual class at the background's nice value.
TEST(BackgroundWorkTest, KeptNicedTheWorkerLeavesTheClassAndTakesTheNiceValue) {
    KeepBackgroundWorkNiced();
    int workerPolicy = -1;
    int workerNice = 0;
    std::thread worker([&] {
        RunThisThreadInTheBackground();
        sched_param param{};
        pthread_getschedparam(pthread_self(), &workerPolicy, &param);
        workerNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    });
    worker.join();
    KeepBackgroundWorkNiced(false);
    EXPECT_EQ(workerPolicy, SCHED_OTHER);
    EXPECT_EQ(workerNice, kBackgroundNice);
}

}  // namespace
}  // namespace engine
#endif
