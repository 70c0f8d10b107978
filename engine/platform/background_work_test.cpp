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

}  // namespace
}  // namespace engine
#endif
