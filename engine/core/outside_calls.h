#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// What the game asked of the world outside it (adverts, analytics, haptics, sounds started,
// links), oldest first, one JSON object per call keyed by its kind: {"haptic": "success"},
// {"link": "https://…"}. The script driver's `events` reads it and tests look at it. Only the
// newest kLimit calls are kept, so a long run does not grow without end.
class OutsideCalls {
public:
    using Entry = nlohmann::ordered_json;
    static constexpr size_t kLimit = 10'000;

    void Record(Entry entry);
    // The calls since the last Take (or since the start), and forgets them.
    std::vector<Entry> Take();
    // Every call still kept, without forgetting any.
    const std::deque<Entry>& entries() const { return entries_; }

private:
    std::deque<Entry> entries_;
};

}  // namespace engine
