#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/buildings/building_parts.h"

namespace content {

struct Chart;

// A rectangle in a wall's chart coordinates.
struct WallRect {
    float s0, t0, s1, t1;
    bool Contains(glm::vec2 p) const { return p.x > s0 && p.x < s1 && p.y > t0 && p.y < t1; }
};

struct WallFeature {
    WallRect rect;
    glm::vec4 color;
    BuildingPart part;
};

// A wall drawn as cells of its own surface: windows, frames, shutters and doors are coloured
// rectangles of the wall, not boxes in front of it, so nothing stands between the jets and it.
struct WallPlan {
    glm::vec2 size{0};
    glm::vec4 color{1};
    bool counted = false;
    BuildingPart wallPart = BuildingPart::Wall;  // of the wall's own cells
    BuildingPart part = BuildingPart::Wall;      // of the features added from now on
    std::vector<WallFeature> features;           // later ones are drawn over earlier ones
    std::vector<WallRect> hidden;                // parts the jets cannot reach: never counted
    std::vector<WallRect> cutouts;  // covered by something fixed to the wall: no wall there
    struct Flap {
        WallRect rect;
        glm::vec3 at;
        glm::vec4 color;
        BuildingPart part;
    };
    std::vector<Flap> flaps;  // fronts facing the nozzle that share the wall's chart

    // A feature, clipped to the wall; nothing when no part of it is on the wall.
    void Add(WallRect rect, glm::vec4 featureColor);
};

// Splits the wall along every edge of its features, hidden parts and cutouts into a grid, colours
// each cell by the topmost feature over it (and gives it that feature's part) and draws runs of
// equal cells in each row into `chart`, whose coordinates are the wall's. The flaps are the
// caller's to draw.
void DrawWall(Chart& chart, const WallPlan& plan);

}  // namespace content
