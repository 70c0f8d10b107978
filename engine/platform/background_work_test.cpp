#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/platform.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>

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

}  // namespace
}  // namespace engine
#endif
