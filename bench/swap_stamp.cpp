// Times the real game's frames from outside its own timers. Preloaded into the binary
// (LD_PRELOAD), it wraps SDL_GL_SwapWindow and notes CLOCK_MONOTONIC as each swap returns: the
// moment the frame has been handed to the display, after whatever rasterising the driver left for
// the swap. Each stamp goes at once, in nanoseconds and one a line, to the file named by
// SUDSVILLE_SWAP_LOG, so a run that ends abruptly keeps its stamps.
//
// With SUDSVILLE_UNCAPPED=1 it also takes the frame rate's brakes off, the same way for any build
// of the game: the swap interval is always 0 and the main thread's sleeps return at once (the
// game's wait for the next frame is such a sleep), so each swap shows what its frame cost.
// scripts/frame-bench drives it.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

struct SDL_Window;

namespace {

int logFile = -1;
bool uncapped = false;
pthread_t mainThread;

__attribute__((constructor)) void Begin() {
    mainThread = pthread_self();
    if (const char* path = std::getenv("SUDSVILLE_SWAP_LOG")) {
        logFile = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    const char* flag = std::getenv("SUDSVILLE_UNCAPPED");
    uncapped = flag && std::strcmp(flag, "1") == 0;
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool Braked() {
    return uncapped && pthread_equal(pthread_self(), mainThread);
}

}  // namespace

extern "C" {

void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto real = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    if (real) {
        real(window);
    }
    if (logFile >= 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[32];
        const int length =
            std::snprintf(line, sizeof line, "%lld\n",
                          static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        if (write(logFile, line, static_cast<size_t>(length)) != length) {
            close(logFile);
            logFile = -1;
        }
    }
}

int SDL_GL_SetSwapInterval(int interval) {
    static const auto real = Next<int (*)(int)>("SDL_GL_SetSwapInterval");
    return real ? real(uncapped ? 0 : interval) : -1;
}

int nanosleep(const timespec* duration, timespec* remaining) {
    static const auto real = Next<int (*)(const timespec*, timespec*)>("nanosleep");
    return Braked() ? 0 : real(duration, remaining);
}

int clock_nanosleep(clockid_t clock, int flags, const timespec* duration, timespec* remaining) {
    static const auto real =
        Next<int (*)(clockid_t, int, const timespec*, timespec*)>("clock_nanosleep");
    return Braked() ? 0 : real(clock, flags, duration, remaining);
}

}  // extern "C"
