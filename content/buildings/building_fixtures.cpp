#include "content/buildings/building_fixtures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "content/buildings/building_layout.h"
#include "content/buildings/building_openings.h"

namespace content {

namespace {

using glm::vec3;
using glm::vec4;

// Proportions: lengths are world units; a "share" is a fraction of the length it is named with; a
// "shade" multiplies a colour, darker below 1.

// Window boxes and their flowers.
constexpr float kBoxDepth = 0.14f;
constexpr float kBoxHeight = 0.14f;
constexpr float kBoxWoodShade = 1.1f;  // of the door's colour
constexpr float kBoxTopShade = 0.6f;   // the soil, of the wood
constexpr float kFlowerSize = 0.07f;
constexpr float kFlowerSpreadShare = 0.6f;  // of the box's half width, between two flowers
constexpr int kFlowersPerBox = 3;
constexpr vec4 kFlowerColors[kFlowersPerBox] = {
    {0.93f, 0.35f, 0.55f, 1}, {0.98f, 0.80f, 0.25f, 1}, {0.90f, 0.25f, 0.25f, 1}};

// Balconies.
constexpr float kBalconyDepth = 0.45f;
constexpr float kBalconyWallClearance = 0.2f;  // a balcony is at most the width less this
constexpr float kBalconySlabThickness = 0.08f;
constexpr float kRailingHeight = 0.42f;    // on floors of 0.93 and more; lower on lower ones
constexpr float kRailingMaxShare = 0.45f;  // of the floor's height
constexpr float kRailingThickness = 0.04f;
constexpr float kBalconySlabShade = 0.85f;  // of the wall's colour
constexpr float kBalconyTopShade = 0.75f;

// The awning over the ground floor.
constexpr float kAwningWallClearance = 0.3f;  // as wide as the facade less this
constexpr float kAwningBelowFloorTop = 0.2f;  // its top under the first floor's top
constexpr float kAwningDepth = 0.5f;
constexpr float kAwningDrop = 0.28f;         // on floors of 0.93 and more; lower on lower ones
constexpr float kAwningDropMaxShare = 0.3f;  // of the floor's height
constexpr float kValanceHeight = 0.1f;
constexpr float kValanceMaxShare = 0.15f;  // of the floor's height
constexpr float kAwningTint = 0.15f;       // the door's colour mixed this far towards white
constexpr float kAwningStripeWidth = 0.3f;
constexpr int kAwningMinStripes = 4;
constexpr float kAwningUndersideGap = 0.02f;
constexpr float kAwningUndersideShade = 0.6f;

// A balcony would hide a window box's front from the jets: no box behind one.
bool BehindBalcony(const BuildingLayout& house, int floor, float centre) {
    const BuildingDescriptor& d = house.descriptor;
    for (const BuildingDescriptor::Balcony& balcony : d.balconies) {
        const float half = std::min(balcony.width, house.width - kBalconyWallClearance) * 0.5f;
        const float reach = half + d.windowWidth * 0.5f + kWindowFrame + kShadeMargin;
        if (balcony.floor == floor + 1 && std::abs(centre - house.width * 0.5f) < reach) {
            return true;
        }
    }
    return false;
}

// A box of flowers under a window: its front counts, the wall behind it does not.
void AddWindowBox(BuildingLayout& house, float centre, float top, float halfWidth, int seed) {
    const BuildingDescriptor& d = house.descriptor;
    const float x = centre - house.width * 0.5f;
    const Box box{{x - halfWidth, top - kBoxHeight, house.front - kBoxDepth},
                  {x + halfWidth, top, house.front}};
    const vec4 wood = Shade(d.doorColor, kBoxWoodShade);
    house.charts.AddBox(box, wood, Shade(wood, kBoxTopShade), kOnWallFaces, false);
    // Its front takes the place of the wall it covers in the facade's chart.
    const WallRect footprint{centre - halfWidth, top - kBoxHeight, centre + halfWidth, top};
    house.frontPlan.cutouts.push_back(footprint);
    house.frontPlan.flaps.push_back({footprint, box.min, wood, BuildingPart::WindowBoxes});
    for (int k = 0; k < kFlowersPerBox; ++k) {
        const float fx = x - halfWidth * kFlowerSpreadShare +
                         halfWidth * kFlowerSpreadShare * static_cast<float>(k);
        const float half = kFlowerSize * 0.5f;
        const float fz = house.front - kBoxDepth * 0.5f;
        house.charts.AddBox(
            {{fx - half, top, fz - half}, {fx + half, top + kFlowerSize, fz + half}},
            kFlowerColors[(k + seed) % kFlowersPerBox], kFlowerColors[(k + seed) % kFlowersPerBox],
            BoxFaces::Front | BoxFaces::Left | BoxFaces::Right | BoxFaces::Top, false);
    }
    house.frontPlan.hidden.push_back(
        {centre - halfWidth - kShadeMargin, top - kBoxHeight - kShadeMargin,
         centre + halfWidth + kShadeMargin, top + kFlowerSize + kShadeMargin});
}

}  // namespace

void AddWindowBoxes(BuildingLayout& house, const std::vector<FrontWindow>& windows) {
    const BuildingDescriptor& d = house.descriptor;
    if (!d.windowBoxes) {
        return;
    }
    const float ww = d.windowWidth;
    for (const FrontWindow& window : windows) {
        if (!BehindBalcony(house, window.floor, window.centre)) {
            AddWindowBox(house, window.centre, window.bottom - kWindowFrame,
                         ww * 0.5f + kWindowFrame, window.column + window.floor);
        }
    }
}

void AddBalconies(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    for (const BuildingDescriptor::Balcony& balcony : d.balconies) {
        if (balcony.floor < 2 || balcony.floor > d.floors) {
            continue;
        }
        const float base = static_cast<float>(balcony.floor - 1) * d.floorHeight;
        const float half = std::min(balcony.width, house.width - kBalconyWallClearance) * 0.5f;
        const float out = house.front - kBalconyDepth;
        const float railing = std::min(kRailingHeight, d.floorHeight * kRailingMaxShare);
        const float slabBottom = base - kBalconySlabThickness;
        const vec4 slab = Shade(d.wallColor, kBalconySlabShade);
        house.charts.AddBox({{-half, slabBottom, out}, {half, base, house.front}}, slab,
                            Shade(d.wallColor, kBalconyTopShade), kOnWallFaces, false);
        house.charts.AddBox({{-half, base, out}, {half, base + railing, out + kRailingThickness}},
                            d.trimColor, d.trimColor, kStandingFrontSharedFaces, false);
        // Slab edge and railing share one front.
        Chart& face = house.charts.Add({-half, slabBottom, out}, {1, 0, 0}, {0, 0, -1},
                                       {half * 2, kBalconySlabThickness + railing}, true);
        face.Rect(0, 0, half * 2, kBalconySlabThickness, slab, true);
        face.Rect(0, kBalconySlabThickness, half * 2, kBalconySlabThickness + railing, d.trimColor,
                  true);
        const float hw = house.width * 0.5f;
        house.frontPlan.hidden.push_back({hw - half - kShadeMargin, slabBottom - kShadeMargin,
                                          hw + half + kShadeMargin,
                                          base + railing + 2 * kShadeMargin});
    }
}

// A striped canopy over the ground floor: its slope and valance count, the wall behind not.
void AddAwning(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    if (!d.awning) {
        return;
    }
    const float half = (house.width - kAwningWallClearance) * 0.5f;
    // Under a balcony's slab, and flatter on low floors so it stays clear of the ground.
    const float top = d.floorHeight - kAwningBelowFloorTop;
    const float depth = kAwningDepth;
    const float drop = std::min(kAwningDrop, d.floorHeight * kAwningDropMaxShare);
    const float valance = std::min(kValanceHeight, d.floorHeight * kValanceMaxShare);
    const float tipY = top - drop;
    const float tipZ = house.front - depth;
    const float slope = std::hypot(depth, drop);
    const vec4 a = glm::mix(d.doorColor, vec4(1), kAwningTint);
    const vec4 b = d.trimColor;
    const int stripes =
        std::max(kAwningMinStripes, static_cast<int>(half * 2 / kAwningStripeWidth));
    const float stripe = half * 2 / static_cast<float>(stripes);
    Chart& canopy = house.charts.Add({-half, tipY, tipZ}, {1, 0, 0}, {0, depth, -drop},
                                     {half * 2, slope}, true);

    for (int i = 0; i < stripes; ++i) {
        const float s0 = stripe * static_cast<float>(i);
        const vec4 color = i % 2 == 0 ? a : b;
        canopy.Rect(s0, 0, s0 + stripe, slope, color, true);
        canopy.Flap(s0, -valance, s0 + stripe, 0, {-half + s0, tipY - valance, tipZ}, {1, 0, 0},
                    {0, 1, 0}, color, true);
    }
    // The underside lies a little below the canopy, so jets meet the canopy first.
    const vec3 below = glm::normalize(vec3{0, -depth, drop}) * kAwningUndersideGap;
    house.charts
        .Add(vec3{half, tipY, tipZ} + below, {-1, 0, 0}, {0, -depth, drop}, {half * 2, slope},
             false)
        .Rect(0, 0, half * 2, slope, Shade(a, kAwningUndersideShade), false);
    const float hw = house.width * 0.5f;
    house.frontPlan.hidden.push_back({hw - half - kShadeMargin, tipY - valance - kShadeMargin,
                                      hw + half + kShadeMargin, top + kShadeMargin});
}

}  // namespace content
