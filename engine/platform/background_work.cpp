#include "engine/platform/platform.h"

#include <atomic>

#if defined(__linux__)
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
    // Linux keeps the nice value per thread. Failing is harmless: the work is merely done at the
    // usual priority.
    const int nice = backgroundOnlyNiced ? kWaitedBackgroundNice : kBackgroundNice;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
#endif
}

}  // namespace engine
