#pragma once

#include <vector>

namespace content {

struct BuildingDescriptor;
struct BuildingLayout;
struct WallPlan;

// A window drawn on the facade, for what hangs below it.
struct FrontWindow {
    int floor;     // counted from 0, the ground floor
    int column;    // counted from 0, the left
    float centre;  // along the facade, from its left edge
    float bottom;  // of the glass
};

// The height of the bottom of the glass of a floor's windows (floors counted from 0).
float WindowBottom(const BuildingDescriptor& d, int floor);

// The facade's windows, a row per floor with shutters when the descriptor has them, leaving
// room for the door on the ground floor. Returns them in the order drawn, floor by floor.
std::vector<FrontWindow> AddFrontWindows(BuildingLayout& house);

// The door in the ground floor of the facade, with its frame and glass, drawn over the rest.
void AddDoor(BuildingLayout& house);

// Windows on a wall other than the front, `length` long: a few per floor.
void AddPlainWindows(const BuildingDescriptor& d, WallPlan& plan, float length);

}  // namespace content
