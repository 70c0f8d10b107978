#pragma once

#include <optional>

namespace app {

// Game seconds each phase of one building took under the bot.
struct PhaseTimes {
    float foam = 0;
    float wash = 0;
};

// In a game of its own (a quiet engine with the game's content, the game scene loaded): swaps
// the first building for the given one and lets the bot clean it, one 1/60 s frame at a time,
// for at most `limit` game seconds. Empty when the scene built nothing or the building was not
// clean in time.
std::optional<PhaseTimes> CleanBuilding(int district, int building, float limit);

}  // namespace app
