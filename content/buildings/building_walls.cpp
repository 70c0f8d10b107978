#include "content/buildings/building_walls.h"

#include "content/buildings/building_layout.h"
#include "content/buildings/building_openings.h"

namespace content {

namespace {

// Proportions: lengths are world units; a "share" is a fraction of the length it is named with; a
// "shade" multiplies a colour, darker below 1.

// Walls, and the bands on them.
constexpr float kBackWallShade = 0.95f;
constexpr float kSideWallShade = 0.97f;
constexpr float kPlinthHeight = 0.1f;
constexpr float kPlinthShade = 0.8f;
constexpr float kFloorBandHalfHeight = 0.03f;  // the trim band between two floors

}  // namespace

// Bands between floors and a darker plinth, the same on every wall.
void AddBands(const BuildingDescriptor& d, WallPlan& plan) {
    plan.Add({0, 0, plan.size.x, kPlinthHeight}, Shade(d.wallColor, kPlinthShade));
    for (int floor = 1; floor < d.floors; ++floor) {
        const float y = static_cast<float>(floor) * d.floorHeight;
        plan.Add({0, y - kFloorBandHalfHeight, plan.size.x, y + kFloorBandHalfHeight}, d.trimColor);
    }
}

void AddWalls(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    const float hw = house.width * 0.5f;
    const float hd = house.depth * 0.5f;
    Chart& facade =
        house.charts.Add({-hw, 0, -hd}, {1, 0, 0}, {0, 0, -1}, house.frontPlan.size, true);
    DrawWall(facade, house.frontPlan);
    for (const WallPlan::Flap& flap : house.frontPlan.flaps) {
        const WallRect& r = flap.rect;
        facade.part = flap.part;
        facade.Flap(r.s0, r.t0, r.s1, r.t1, flap.at, {1, 0, 0}, {0, 1, 0}, flap.color, true);
    }

    WallPlan back;
    back.size = {house.width, house.body};
    back.color = Shade(d.wallColor, kBackWallShade);
    AddBands(d, back);
    AddPlainWindows(d, back, house.width);
    DrawWall(house.charts.Add({hw, 0, hd}, {-1, 0, 0}, {0, 0, 1}, back.size, false), back);

    WallPlan side;
    side.size = {house.depth, house.body};
    side.color = Shade(d.wallColor, kSideWallShade);
    AddBands(d, side);
    AddPlainWindows(d, side, house.depth);
    const float chartHeight = house.body + house.gableTop;
    for (int k = 0; k < 2; ++k) {
        Chart& chart = k == 0 ? house.charts.Add({hw, 0, -hd}, {0, 0, 1}, {1, 0, 0},
                                                 {house.depth, chartHeight}, false)
                              : house.charts.Add({-hw, 0, hd}, {0, 0, -1}, {-1, 0, 0},
                                                 {house.depth, chartHeight}, false);
        DrawWall(chart, side);
        if (house.gableTop > 0) {
            chart.Triangle({0, house.body}, {house.depth, house.body},
                           {hd, house.body + house.gableTop}, side.color, false);
        }
    }
}

}  // namespace content
