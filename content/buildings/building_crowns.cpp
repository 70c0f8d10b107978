#include "content/buildings/building_crowns.h"

#include <algorithm>

#include "content/buildings/building_layout.h"

namespace content {

namespace {

using glm::vec4;

// Proportions: lengths are world units; a "share" is a fraction of the length it is named with; a
// "shade" multiplies a colour, darker below 1.

// Crowns of flat roofs: a set-back storey, corner towers, two receding steps; a lip caps them.
constexpr float kSetbackShare = 0.68f;  // of the half width and half depth
constexpr float kSetbackStoreys = 1.6f;
constexpr float kCornerTowerSide = 0.42f;
constexpr float kCornerTowerStoreys = 1.3f;
constexpr float kStepFirstShare = 0.82f;
constexpr float kStepShrink = 0.7f;
constexpr float kStepStoreys = 0.9f;
constexpr float kCrownLip = 0.04f;
constexpr float kCrownLipHeight = 0.06f;
constexpr float kCrownTopShade = 0.8f;

// The antenna, on flat roofs.
constexpr vec4 kMetalColor{0.55f, 0.57f, 0.60f, 1};
constexpr float kAntennaXShare = 0.22f;      // of the width, right of the centre
constexpr float kAntennaDepthShare = 0.35f;  // of the half depth, behind the centre
constexpr float kMastHalfWidth = 0.025f;
constexpr float kCrossbarHalfLength = 0.25f;
constexpr float kCrossbarHalfDepth = 0.015f;
constexpr float kCrossbarHeight = 0.03f;
constexpr float kCrossbarAtShare = 0.75f;  // of the mast's height

// The crown of a flat roof (none elsewhere); returns the height its middle rises to, where
// an antenna stands. Its faces do not count towards the cleaning: it stands above the top
// mark, where the jets reach it only from below.
float AddCrown(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    using Crown = BuildingDescriptor::Crown;
    const float roof = house.body + d.roofHeight;
    if (d.roofKind != BuildingDescriptor::RoofKind::Flat || d.crown == Crown::None) {
        return roof;
    }
    const float hw = house.width * 0.5f;
    const float hd = house.depth * 0.5f;
    const float storey = d.floorHeight;
    const vec4 wall = d.wallColor;
    const vec4 trim = d.trimColor;
    const vec4 top = Shade(d.roofColor, kCrownTopShade);
    switch (d.crown) {
        case Crown::Setback: {
            const float h = storey * kSetbackStoreys;
            house.charts.AddBox({{-hw * kSetbackShare, roof, -hd * kSetbackShare},
                                 {hw * kSetbackShare, roof + h, hd * kSetbackShare}},
                                wall, top, kStandingFaces, false);
            house.charts.AddBox(
                {{-hw * kSetbackShare - kCrownLip, roof + h, -hd * kSetbackShare - kCrownLip},
                 {hw * kSetbackShare + kCrownLip, roof + h + kCrownLipHeight,
                  hd * kSetbackShare + kCrownLip}},
                trim, top, kAllFaces, false);
            return roof + h + kCrownLipHeight;
        }
        case Crown::Corners: {
            const float h = storey * kCornerTowerStoreys;
            const float s = std::min(kCornerTowerSide, std::min(hw, hd) * 0.5f);
            for (const float x : {-hw, hw - s}) {
                for (const float z : {-hd, hd - s}) {
                    house.charts.AddBox({{x, roof, z}, {x + s, roof + h, z + s}}, trim, top,
                                        kStandingFaces, false);
                    house.charts.AddBox(
                        {{x - kCrownLip, roof + h, z - kCrownLip},
                         {x + s + kCrownLip, roof + h + kCrownLipHeight, z + s + kCrownLip}},
                        d.roofColor, top, kAllFaces, false);
                }
            }
            return roof;
        }
        case Crown::Stepped: {
            float base = roof;
            float share = kStepFirstShare;
            for (int step = 0; step < 2; ++step) {
                const float h = storey * kStepStoreys;
                house.charts.AddBox(
                    {{-hw * share, base, -hd * share}, {hw * share, base + h, hd * share}},
                    step == 0 ? wall : trim, top, kStandingFaces, false);
                base += h;
                share *= kStepShrink;
            }
            return base;
        }
        case Crown::None:
            break;
    }
    return roof;
}

}  // namespace

void AddCrownAndAntenna(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    const float hd = house.depth * 0.5f;
    const float crownTop = AddCrown(house);
    if (d.antenna && d.roofKind == BuildingDescriptor::RoofKind::Flat) {
        const float base = crownTop;
        const float x = house.width * kAntennaXShare;
        const float z = hd * kAntennaDepthShare;
        const float h = *d.antenna;
        const vec4 metal = kMetalColor;
        const float m = kMastHalfWidth;
        const float barY = base + h * kCrossbarAtShare;
        house.charts.AddBox({{x - m, base, z - m}, {x + m, base + h, z + m}}, metal, metal,
                            kStandingFaces, false);
        house.charts.AddBox(
            {{x - kCrossbarHalfLength, barY, z - kCrossbarHalfDepth},
             {x + kCrossbarHalfLength, barY + kCrossbarHeight, z + kCrossbarHalfDepth}},
            metal, metal, kAllFaces, false);
    }
}

}  // namespace content
