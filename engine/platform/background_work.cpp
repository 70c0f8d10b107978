#include "engine/platform/platform.h"

#include <atomic>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
std::atomic<bool> backgroundOnlyNiced{false};
}  // namespace

void KeepBackgroundWorkNiced(bool niced) {
    backgroundOnlyNiced = niced;
}

void RunThisThreadInTheBackground() {
#if defined(__linux__)
    if (backgroundOnlyNiced) {
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
        return;
    }
    // The idle class: the thread runs only on a core that nothing else wants, and any of the
    // game's threads (the frame's, the GL driver's drawing threads) that wakes takes the core at
    // once; a nice value alone still lets it take a share of a busy core. Linux keeps both per
    // thread. Failing is harmless: the work is merely done at the usual priority, or niced.
    sched_param idle{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle) != 0) {
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
    }
#endif
}

}  // namespace engine
