#include "engine/platform/platform.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

void RunThisThreadInTheBackground() {
#if defined(__linux__)
    // Linux keeps a nice value per thread: a thread's id names it alone. Failing is harmless:
    // the work is merely done at the usual priority.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#endif
}

}  // namespace engine
