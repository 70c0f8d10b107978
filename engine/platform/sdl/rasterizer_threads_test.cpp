#include "engine/platform/sdl/rasterizer_threads.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RasterizerThreadsTest, EachThreadGetsACoreOfItsOwnOnlyWhenTheCountsMatch) {
    const struct {
        std::vector<int> threads;
        std::vector<int> cores;
        std::optional<std::vector<int>> placed;
    } cases[] = {
        {{0, 1}, {9, 10}, std::vector<int>{9, 10}},
        {{1, 0}, {9, 10}, std::vector<int>{10, 9}},  // in the order the threads were found
        {{2, 0, 1}, {3, 5, 8}, std::vector<int>{8, 3, 5}},
        {{0, 1}, {0, 1, 2, 3}, std::nullopt},  // fewer threads than cores: the kernel places them
        {{0, 1, 2}, {4, 5}, std::nullopt},     // more threads than cores
        {{0, 0}, {4, 5}, std::nullopt},        // not one thread each
        {{1, 2}, {4, 5}, std::nullopt},
        {{}, {4}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OneCoreEach(c.threads, c.cores), c.placed)
            << c.threads.size() << " threads on " << c.cores.size() << " cores";
    }
}

}  // namespace
}  // namespace engine
