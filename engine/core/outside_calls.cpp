/*
 * Keeps a bounded queue of calls, dropping the oldest when a new one exceeds the limit.
 */
#include "engine/core/outside_calls.h"

namespace engine {

void OutsideCalls::Record(Entry entry) {
    entries_.push_back(std::move(entry));
    if (entries_.size() > kLimit) {
        entries_.pop_front();
    }
}

std::vector<OutsideCalls::Entry> OutsideCalls::Take() {
    std::vector<Entry> taken(std::make_move_iterator(entries_.begin()),
                             std::make_move_iterator(entries_.end()));
    // Moving the values out leaves the deque as long as before.
    entries_.clear();
    return taken;
}

}  // namespace engine
