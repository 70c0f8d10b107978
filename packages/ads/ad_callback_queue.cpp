/*
 * Holds timed callbacks in an unsorted vector; RunDue takes out those due, sorts them by time and
 * then by request number, and runs them.
 */
#include "packages/ads/ad_callback_queue.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace ads {

void AdCallbackQueue::At(double time, std::function<void()> run) {
    tasks_.push_back({time, order_++, std::move(run)});
}

void AdCallbackQueue::RunDue(double now) {
    std::vector<Task> due;
    auto split = std::stable_partition(tasks_.begin(), tasks_.end(),
                                       [now](const Task& task) { return task.at > now; });
    // Due tasks leave tasks_ before the first one runs, because a callback may call At and so
    // change that vector.
    std::move(split, tasks_.end(), std::back_inserter(due));
    tasks_.erase(split, tasks_.end());
    std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    for (Task& task : due) {
        task.run();
    }
}

}  // namespace ads
