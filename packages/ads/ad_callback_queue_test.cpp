/*
 * Drives one queue with made-up times instead of a clock and records each callback's name as it
 * runs, so order, ties and repeats can be read from one list.
 */
#include "packages/ads/ad_callback_queue.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ads {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(AdCallbackQueueTest, DueCallbacksRunEarliestFirstTiesAsAskedAndTheirOwnWaitForTheNextCall) {
    AdCallbackQueue queue;
    std::vector<std::string> ran;
    queue.At(2, [&] { ran.push_back("b"); });
    // Runs first although it was asked for second, since 1 comes before 2.
    queue.At(1, [&] {
        ran.push_back("a");
        queue.At(0, [&] { ran.push_back("asked by a"); });  // already due
    });
    queue.At(2, [&] { ran.push_back("c"); });
    queue.At(5, [&] { ran.push_back("d"); });

    queue.RunDue(0.5);
    EXPECT_THAT(ran, IsEmpty());
    queue.RunDue(2);  // due at exactly 2 counts
    EXPECT_THAT(ran, ElementsAre("a", "b", "c"));
    // With the time unchanged, "b" and "c" do not repeat; only the callback queued while "a" ran
    // is left to run.
    queue.RunDue(2);
    EXPECT_THAT(ran, ElementsAre("a", "b", "c", "asked by a"));
    queue.RunDue(4.9);
    EXPECT_EQ(ran.size(), 4u);
    queue.RunDue(5);
    EXPECT_EQ(ran.back(), "d");
    queue.RunDue(100);
    EXPECT_EQ(ran.size(), 5u);  // each runs once
}

}  // namespace
}  // namespace ads
