/*
 * Pins llvmpipe's drawing threads to one core each. The Linux part collects the allowed cores and
 * the threads' numbers and ids, asks OneCoreEach for a placement, and changes no affinity unless
 * it gets a complete one.
 */
#include "engine/platform/sdl/rasterizer_threads.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#if defined(__linux__)
#include <sched.h>
#include <sys/types.h>
#endif

namespace engine {

std::optional<std::vector<int>> OneCoreEach(const std::vector<int>& threadNumbers,
                                            const std::vector<int>& cores) {
    if (threadNumbers.empty() || threadNumbers.size() != cores.size()) {
        return std::nullopt;
    }
    std::vector<int> sorted = threadNumbers;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the numbers must read 0, 1, 2 and so on: {0, 0} fails at index 1 and {1, 2} at index
    // 0. This also keeps the indexing below in range.
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != static_cast<int>(i)) {
            return std::nullopt;
        }
    }
    std::vector<int> placed;
    placed.reserve(threadNumbers.size());
    for (int n : threadNumbers) {
        placed.push_back(cores[static_cast<size_t>(n)]);
    }
    return placed;
}

void SpreadRasterizerThreads(std::string_view renderer) {
#if defined(__linux__)
    if (renderer.find("llvmpipe") == std::string_view::npos) {
        return;
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return;
    }
    // Filled in ascending order and possibly with gaps: with cores 3, 5 and 8 allowed, thread 2
    // goes to core 8.
    std::vector<int> cores;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &allowed)) {
            cores.push_back(core);
        }
    }
    constexpr std::string_view kPrefix = "llvmpipe-";
    std::vector<int> numbers;
    std::vector<pid_t> threads;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string thread;
        // A thread that ended after it was listed has no name left to read and is skipped.
        if (!std::getline(comm, thread) || thread.rfind(kPrefix, 0) != 0) {
            continue;
        }
        // Both lists grow together, so index i means the same thread in each. A name whose ending
        // is not a number gives up before any thread is pinned.
        try {
            numbers.push_back(std::stoi(thread.substr(kPrefix.size())));
            threads.push_back(static_cast<pid_t>(std::stol(task.path().filename().string())));
        } catch (const std::exception&) {
            return;
        }
    }
    const std::optional<std::vector<int>> placed = OneCoreEach(numbers, cores);
    if (!placed) {
        return;
    }
    for (size_t i = 0; i < threads.size(); ++i) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET((*placed)[i], &one);
        // Failing leaves that thread to the kernel, as before.
        (void)sched_setaffinity(threads[i], sizeof one, &one);
    }
#else
    (void)renderer;
#endif
}

}  // namespace engine
