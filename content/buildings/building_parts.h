#pragma once

#include <cstdint>

namespace content {

// The parts of a building a player can name. Each triangle of a building belongs to one, and
// the mask's texels that count towards the cleaning carry the part they lie on, so that each
// part's own painted share can be followed as it is sprayed.
enum class BuildingPart : uint8_t {
    None = 0,
    Roof,
    Wall,
    Windows,
    Door,
    WindowBoxes,
    Balconies,
    Awning,
    Chimney,
    Crown,
};

inline constexpr int kBuildingPartCount = 10;

// "roof", "wall", "windows", "door", "window boxes", "balconies", "awning", "chimney", "crown";
// "" for None.
const char* BuildingPartName(BuildingPart part);

}  // namespace content
