/*
 * Adds a house's roof and chimney to a shared BuildingLayout as flat charts and boxes. The roof
 * kind picks one of three builders, which read the body's size and the overhang and also write to
 * the facade's plan: the strip hidden under the eaves and, for a flat roof, the front edge. Faces
 * are placed about the building's centre, with the front towards negative z and a pitched ridge
 * above z = 0. The back, the ends, the undersides and the chimney are added as not counted. The
 * chimney takes its heights from the descriptor and the body, not from the roof's charts, and also
 * settles where smoke starts.
 */
#include "content/buildings/building_roofs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "content/buildings/building_layout.h"

namespace content {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Proportions: lengths are world units; a "share" is a fraction of the length it is named with; a
// "shade" multiplies a colour, darker below 1.

// Roofs.
constexpr float kRoofThickness = 0.07f;
constexpr float kRoofUndersideShade = 0.7f;
constexpr float kBackSlopeShade = 0.92f;
constexpr float kEndSlopeShade = 0.95f;      // the hip's ends and the mansard's sides
constexpr float kSoffitShade = 0.8f;         // of the trim's colour
constexpr float kMansardInsetShare = 0.35f;  // of the roof's height
constexpr float kMansardMinCapHalf = 0.25f;  // the flat top keeps at least this to its centre
constexpr float kMansardCapShade = 0.8f;

// The chimney, on the back slope, and where stink rises from.
constexpr vec4 kBrickColor{0.62f, 0.32f, 0.24f, 1};
constexpr vec4 kChimneyCapColor{0.32f, 0.32f, 0.34f, 1};
constexpr float kChimneyEdgeClearance = 0.2f;    // from the building's sides
constexpr float kChimneyDepthShare = 0.5f;       // of the half depth, behind the ridge
constexpr float kChimneyFootShare = 0.2f;        // of the roof's height, where it leaves the slope
constexpr float kChimneyHeightFromShare = 0.5f;  // its height counts from this share of the roof
constexpr float kChimneyAboveRidge = 0.3f;       // at least
constexpr float kChimneyTopShade = 0.5f;         // of the cap's colour
constexpr float kChimneyCapOverhang = 0.04f;
constexpr float kChimneyCapHeight = 0.06f;
constexpr float kChimneyCapTopShade = 0.6f;
constexpr float kSmokeAboveChimney = 0.1f;
constexpr float kSmokeAboveRoof = 0.2f;   // without a chimney
constexpr float kSmokeDepthShare = 0.3f;  // of the half depth, behind the ridge

// A sloped roof face and its underside, `kRoofThickness` below it.
Chart& AddRoofFace(BuildingLayout& house, vec3 origin, vec3 u, vec3 normal, vec2 size,
                   const std::vector<vec2>& shape, vec4 color, bool counted) {
    // The size lies in the plane of the face, so callers pass the length up the slope, not its
    // horizontal run. The normal may have any length, since it is normalized below before the
    // thickness is measured along it.
    Chart& top = house.charts.Add(origin, u, normal, size, counted);
    top.Polygon(shape, color, counted);
    const vec3 n = glm::normalize(normal);
    const vec3 un = glm::normalize(u);
    std::vector<vec2> mirrored;
    for (auto it = shape.rbegin(); it != shape.rend(); ++it) {
        // The underside's u axis runs the other way from the far end, so x is measured from there:
        // on a face 6.4 wide, 2.2 becomes 4.2. Mirroring alone would reverse the winding; walking
        // the outline backwards restores it.
        mirrored.push_back({size.x - it->x, it->y});
    }
    house.charts.Add(origin + un * size.x - n * kRoofThickness, -u, -normal, size, false)
        .Polygon(mirrored, Shade(color, kRoofUndersideShade), false);
    // This reference is handed out after a second chart was added, so the layout's charts must
    // keep earlier references valid as they grow.
    return top;
}

// Vertical strips along the back and side eaves; the front one hangs from the front slope.
void AddFascias(BuildingLayout& house, float y, float halfW, float halfD, vec4 color) {
    const float h = kRoofThickness;
    house.charts.Add({halfW, y - h, halfD}, {-1, 0, 0}, {0, 0, 1}, {2 * halfW, h}, false)
        .Rect(0, 0, 2 * halfW, h, color, false);
    house.charts.Add({halfW, y - h, -halfD}, {0, 0, 1}, {1, 0, 0}, {2 * halfD, h}, false)
        .Rect(0, 0, 2 * halfD, h, color, false);
    house.charts.Add({-halfW, y - h, halfD}, {0, 0, -1}, {-1, 0, 0}, {2 * halfD, h}, false)
        .Rect(0, 0, 2 * halfD, h, color, false);
}

// Flat undersides of the eaves all round, at height y.
void AddSoffits(BuildingLayout& house, float y, vec4 color) {
    // The front and back strips run the full width and take in the corners, while the side strips
    // span only the depth between them, so none overlap. Facing down, each chart extends from its
    // origin towards the front, which is why the origins sit at the rear edges.
    const float o = house.overhang;
    const float hw = house.width * 0.5f;
    const float hd = house.depth * 0.5f;
    const vec3 u{1, 0, 0};
    const vec3 down{0, -1, 0};
    house.charts.Add({-hw - o, y, -hd}, u, down, {house.width + 2 * o, o}, false)
        .Rect(0, 0, house.width + 2 * o, o, color, false);
    house.charts.Add({-hw - o, y, hd + o}, u, down, {house.width + 2 * o, o}, false)
        .Rect(0, 0, house.width + 2 * o, o, color, false);
    house.charts.Add({hw, y, hd}, u, down, {o, house.depth}, false)
        .Rect(0, 0, o, house.depth, color, false);
    house.charts.Add({-hw - o, y, hd}, u, down, {o, house.depth}, false)
        .Rect(0, 0, o, house.depth, color, false);
}

// Gable and hip share the front and back slopes; a hip narrows them towards the ridge and closes
// the ends with two triangles.
void AddPitchedRoof(BuildingLayout& house, bool hip) {
    const BuildingDescriptor& d = house.descriptor;
    const float o = house.overhang;
    const float rh = d.roofHeight;
    const float hd = house.depth * 0.5f;
    // The slope's plane passes through the top of the wall and carries on over the overhang, so
    // the eave ends lower than the body. With a half depth of 2, a roof 1.5 high and an overhang
    // of 0.2, the pitch is 0.75 and the tip lies 0.15 below the wall's top.
    const float pitch = rh / hd;
    const float tipY = house.body - o * pitch;
    const float tipZ = house.front - o;
    const float ridgeY = house.body + rh;
    const float run = hd + o;
    // Measured from the eave's tip to the ridge: in the same example a rise of 1.65 over a run of
    // 2.2 gives 2.75.
    const float slope = std::hypot(ridgeY - tipY, run);
    const float spanW = house.width + 2 * o;
    const float spanD = house.depth + 2 * o;
    const vec4 roof = d.roofColor;

    std::vector<vec2> frontShape{{0, 0}, {spanW, 0}, {spanW, slope}, {0, slope}};
    if (hip) {
        // Half the ridge's length. A house 6 wide and 4 deep gets 1, a ridge 2 long; the lower
        // bound of 0 keeps the two upper corners from crossing.
        const float ridgeHalf = std::max(0.0f, (house.width - house.depth) * 0.5f);
        frontShape = {{0, 0},
                      {spanW, 0},
                      {spanW * 0.5f + ridgeHalf, slope},
                      {spanW * 0.5f - ridgeHalf, slope}};
    }
    Chart& front = AddRoofFace(house, {-house.width * 0.5f - o, tipY, tipZ}, {1, 0, 0},
                               {0, hd, -rh}, {spanW, slope}, frontShape, roof, true);
    // The strip under the front eave continues the front slope's chart below its lower edge, so it
    // is counted with that slope. AddFascias leaves out the front for this reason.
    front.Flap(0, -kRoofThickness, spanW, 0, {-house.width * 0.5f - o, tipY - kRoofThickness, tipZ},
               {1, 0, 0}, {0, 1, 0}, d.trimColor, true);
    // The outline is symmetric about its middle, so it also fits the back slope, whose u axis runs
    // the opposite way.
    AddRoofFace(house, {house.width * 0.5f + o, tipY, -tipZ}, {-1, 0, 0}, {0, hd, rh},
                {spanW, slope}, frontShape, Shade(roof, kBackSlopeShade), false);
    if (hip) {
        // The ends have the same pitch and run as the front and back, so the same slope length
        // brings their tips to ridge height.
        const std::vector<vec2> end{{0, 0}, {spanD, 0}, {spanD * 0.5f, slope}};
        AddRoofFace(house, {house.width * 0.5f + o, tipY, tipZ}, {0, 0, 1}, {rh, hd, 0},
                    {spanD, slope}, end, Shade(roof, kEndSlopeShade), false);
        AddRoofFace(house, {-house.width * 0.5f - o, tipY, -tipZ}, {0, 0, -1}, {-rh, hd, 0},
                    {spanD, slope}, end, Shade(roof, kEndSlopeShade), false);
    }
    AddFascias(house, tipY, house.width * 0.5f + o, hd + o, d.trimColor);
    // The eave hides the top of the wall from level jets.
    house.frontPlan.hidden.push_back(
        {0, tipY - kRoofThickness - kShadeMargin, house.width, house.body});
    // Only a gable leaves side walls to fill up to the ridge; a hip's own ends cover them.
    house.gableTop = hip ? 0 : rh;
}

void AddMansardRoof(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    const float o = house.overhang;
    const float rh = d.roofHeight;
    // The share of the height gives the inset until the house is too narrow. A roof 2 high asks
    // for 0.7, but a shorter side of 1.6 allows only 0.8 - 0.25 = 0.55, leaving a flat top 0.5
    // across.
    const float inset = std::min(rh * kMansardInsetShare,
                                 std::min(house.width, house.depth) * 0.5f - kMansardMinCapHalf);
    const float slope = std::hypot(rh, o + inset);
    const float spanW = house.width + 2 * o;
    const float spanD = house.depth + 2 * o;
    const float hw = house.width * 0.5f;
    const float hd = house.depth * 0.5f;
    const float top = house.body + rh;
    const vec4 roof = d.roofColor;
    const float run = o + inset;
    // All four slopes lean in by the same run, so taking that run off both upper corners makes
    // neighbouring faces meet along the corner edges.
    const std::vector<vec2> frontShape{{0, 0}, {spanW, 0}, {spanW - run, slope}, {run, slope}};
    const std::vector<vec2> sideShape{{0, 0}, {spanD, 0}, {spanD - run, slope}, {run, slope}};
    house.charts.Add({-hw - o, house.body, -hd - o}, {1, 0, 0}, {0, run, -rh}, {spanW, slope}, true)
        .Polygon(frontShape, roof, true);
    house.charts.Add({hw + o, house.body, hd + o}, {-1, 0, 0}, {0, run, rh}, {spanW, slope}, false)
        .Polygon(frontShape, Shade(roof, kBackSlopeShade), false);
    house.charts.Add({hw + o, house.body, -hd - o}, {0, 0, 1}, {rh, run, 0}, {spanD, slope}, false)
        .Polygon(sideShape, Shade(roof, kEndSlopeShade), false);
    house.charts
        .Add({-hw - o, house.body, hd + o}, {0, 0, -1}, {-rh, run, 0}, {spanD, slope}, false)
        .Polygon(sideShape, Shade(roof, kEndSlopeShade), false);
    const vec2 cap{house.width - 2 * inset, house.depth - 2 * inset};
    house.charts.Add({-hw + inset, top, -hd + inset}, {1, 0, 0}, {0, 1, 0}, cap, false)
        .Rect(0, 0, cap.x, cap.y, Shade(roof, kMansardCapShade), false);
    AddSoffits(house, house.body, Shade(d.trimColor, kSoffitShade));
    // These slopes start level with the wall's top, so only the margin below it is hidden, unlike
    // under a pitched eave, which hangs lower.
    house.frontPlan.hidden.push_back({0, house.body - kShadeMargin, house.width, house.body});
}

// The slab's front edge is put on the facade's plan as a flap instead of a chart of its own. Plan
// x counts from the facade's left edge, so the flap starts at -o, and it is tagged as roof
// although it lies on the wall's chart.
void AddFlatRoof(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    const float o = house.overhang;
    const float hw = house.width * 0.5f;
    const float hd = house.depth * 0.5f;
    house.charts.AddBox(
        {{-hw - o, house.body, -hd - o}, {hw + o, house.body + d.roofHeight, hd + o}}, d.trimColor,
        d.roofColor, kStandingFrontSharedFaces, false);
    // The roof's front edge continues the facade's chart above its top.
    house.frontPlan.flaps.push_back({{-o, house.body, house.width + o, house.body + d.roofHeight},
                                     {-hw - o, house.body, house.front - o},
                                     d.trimColor,
                                     BuildingPart::Roof});
    AddSoffits(house, house.body, Shade(d.trimColor, kSoffitShade));
    house.frontPlan.hidden.push_back({0, house.body - kShadeMargin, house.width, house.body});
}

}  // namespace

void AddRoof(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    switch (d.roofKind) {
        case BuildingDescriptor::RoofKind::Gable:
        case BuildingDescriptor::RoofKind::Hip:
            AddPitchedRoof(house, d.roofKind == BuildingDescriptor::RoofKind::Hip);
            break;
        case BuildingDescriptor::RoofKind::Mansard:
            AddMansardRoof(house);
            break;
        case BuildingDescriptor::RoofKind::Flat:
            AddFlatRoof(house);
            break;
    }
}

void AddChimney(BuildingLayout& house) {
    const BuildingDescriptor& d = house.descriptor;
    const float hd = house.depth * 0.5f;
    if (d.chimney && d.roofKind != BuildingDescriptor::RoofKind::Flat) {
        // On the back slope, rising above the ridge: it hides nothing that counts.
        const float half = d.chimney->width * 0.5f;
        // The bounds must not cross, so the house has to be at least the chimney's width plus 0.4
        // wide. For a width of 6 and a chimney of 0.5 the limit is 2.55 either way, and an offset
        // of 2.8 is pulled in to that.
        const float x =
            std::clamp(d.chimney->offset, -house.width * 0.5f + half + kChimneyEdgeClearance,
                       house.width * 0.5f - half - kChimneyEdgeClearance);
        const float z = hd * kChimneyDepthShare;
        const float ridge = house.body + d.roofHeight;
        // A short chimney is raised to clear the ridge. With the body at 6, a roof 2 high and a
        // chimney height of 1, the first value is 8 and the ridge rule gives 8.3, which wins; a
        // height of 2 gives 9 and stands.
        const float top =
            std::max(house.body + d.roofHeight * kChimneyHeightFromShare + d.chimney->height,
                     ridge + kChimneyAboveRidge);
        const vec4 brick = kBrickColor;
        const vec4 cap = kChimneyCapColor;
        const float c = kChimneyCapOverhang;
        // On a pitched roof the slope at the chimney's centre is at half the roof's height, so a
        // foot at 0.2 of it starts inside the roof and leaves no gap on the downhill side of a
        // slim chimney.
        house.charts.AddBox({{x - half, house.body + d.roofHeight * kChimneyFootShare, z - half},
                             {x + half, top, z + half}},
                            brick, Shade(cap, kChimneyTopShade), kStandingFaces, false);
        house.charts.AddBox({{x - half - c, top, z - half - c},
                             {x + half + c, top + kChimneyCapHeight, z + half + c}},
                            cap, Shade(cap, kChimneyCapTopShade), kAllFaces, false);
        house.smokeFrom = {x, top + kSmokeAboveChimney, z};
    } else {
        // A flat roof comes here even when the descriptor has a chimney, so the starting point is
        // set in every case.
        house.smokeFrom = {0, house.body + d.roofHeight + kSmokeAboveRoof, hd * kSmokeDepthShare};
    }
}

}  // namespace content
