#pragma once

namespace content {

struct BuildingDescriptor;
struct BuildingLayout;
struct WallPlan;

// Bands between floors and a darker plinth, the same on every wall.
void AddBands(const BuildingDescriptor& d, WallPlan& plan);

// The four walls, drawn last: the facade from the front plan that the other parts filled, with
// the fronts that share its chart; the back and the two sides (with their gables) with bands and
// plain windows, none of which count.
void AddWalls(BuildingLayout& house);

}  // namespace content
