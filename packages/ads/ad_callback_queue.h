#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ads {

// Callbacks held until a time comes, so that whatever a call causes reaches its listeners in a
// later frame, as a real network's answers do.
class AdCallbackQueue {
public:
    // `run` becomes due at `time` (seconds on the caller's clock).
    void At(double time, std::function<void()> run);
    // Runs the callbacks due by `now`, earliest first and, at one time, in the order they were
    // asked for. The callbacks they ask for wait for a later call, even when already due.
    void RunDue(double now);

private:
    struct Task {
        double at;
        uint64_t order;
        std::function<void()> run;
    };
    std::vector<Task> tasks_;
    uint64_t order_ = 0;
};

}  // namespace ads
