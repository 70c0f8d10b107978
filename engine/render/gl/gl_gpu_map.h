#pragma once

#include <map>
#include <memory>

namespace engine {

// GPU copies are keyed by their owner's control block, which lives on (and so cannot be reused
// for another object) while a key still names it: a gone owner's entry is never mistaken for a
// new owner at the same address, and the sweep frees everything the entry holds.
template <class T, class Gpu>
using GpuMap = std::map<std::weak_ptr<T>, Gpu, std::owner_less<std::weak_ptr<T>>>;

// Frees the entries whose owners are gone.
template <class Map, class Free>
void SweepGpuMap(Map& map, Free free) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->first.expired()) {
            free(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
