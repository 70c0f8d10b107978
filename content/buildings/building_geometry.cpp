#include "content/buildings/building_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <numeric>

#include <glm/geometric.hpp>

#include "content/buildings/chart_atlas.h"

namespace content {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// The building's proportions. Lengths are world units; a "share" is a fraction of the length it
// is named with; a "shade" multiplies a colour, darker below 1.

// Particles cross the jets' path at up to about 9 degrees off level, so a protrusion shades a
// little more wall than its own outline; hidden bands get this much extra at each edge.
constexpr float kShadeMargin = 0.03f;
// Charts and cells thinner than this are not drawn; wall cuts closer than kMinCutGap are one.
constexpr float kMinRectSide = 1e-5f;
constexpr float kMinCutGap = 1e-4f;

// Faces turned from the light: the back, the sides and the underside of a box.
constexpr float kBoxBackShade = 0.9f;
constexpr float kBoxSideShade = 0.95f;
constexpr float kBoxUnderShade = 0.8f;

// Walls.
constexpr float kBackWallShade = 0.95f;
constexpr float kSideWallShade = 0.97f;
constexpr float kPlinthHeight = 0.1f;
constexpr float kPlinthShade = 0.8f;
constexpr float kFloorBandHalfHeight = 0.03f;  // the trim band between two floors

// Windows.
constexpr float kFrame = 0.05f;             // the frame round the glass
constexpr float kGlazingBarWidth = 0.035f;  // the upright bar and the transom
constexpr float kTransomShare = 0.62f;      // of the window's height, from its bottom
constexpr float kSillShare = 0.45f;         // of the wall below and above the window, below it
// On walls other than the front: one window a bay, at most half the bay wide.
constexpr float kPlainWindowBay = 1.0f;
constexpr float kPlainWindowMaxShare = 0.5f;
// Shutters: at most this share of the window's width, this far from the next window's.
constexpr float kShutterMaxShare = 0.45f;
constexpr float kShutterGap = 0.04f;
constexpr float kShutterMinWidth = 0.07f;  // narrower ones are left off
constexpr float kShutterTint = 0.25f;      // the door's colour mixed this far towards white

// The door.
constexpr float kDoorCornerClearance = 0.15f;  // from the facade's edges
constexpr float kDoorWindowClearance = 0.1f;   // a ground-floor window gives way closer than this
constexpr float kDoorFrame = 0.06f;
constexpr float kDoorGlassWidthShare = 0.6f;    // of the door's width
constexpr float kDoorGlassBottomShare = 0.62f;  // of the door's height
constexpr float kDoorGlassTopShare = 0.88f;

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

// Roofs.
constexpr float kRoofThickness = 0.07f;
constexpr float kRoofUndersideShade = 0.7f;
constexpr float kBackSlopeShade = 0.92f;
constexpr float kEndSlopeShade = 0.95f;      // the hip's ends and the mansard's sides
constexpr float kSoffitShade = 0.8f;         // of the trim's colour
constexpr float kMansardInsetShare = 0.35f;  // of the roof's height
constexpr float kMansardMinCapHalf = 0.25f;  // the flat top keeps at least this to its centre
constexpr float kMansardCapShade = 0.8f;

// The chimney, on the back slope, and the antenna, on flat roofs.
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
constexpr vec4 kMetalColor{0.55f, 0.57f, 0.60f, 1};
constexpr float kAntennaXShare = 0.22f;      // of the width, right of the centre
constexpr float kAntennaDepthShare = 0.35f;  // of the half depth, behind the centre
constexpr float kMastHalfWidth = 0.025f;
constexpr float kCrossbarHalfLength = 0.25f;
constexpr float kCrossbarHalfDepth = 0.015f;
constexpr float kCrossbarHeight = 0.03f;
constexpr float kCrossbarAtShare = 0.75f;  // of the mast's height

// The faces of a box, as bit flags: front faces -z, left -x, down -y.
enum class BoxFaces : uint8_t {
    None = 0,
    Front = 1 << 0,
    Back = 1 << 1,
    Left = 1 << 2,
    Right = 1 << 3,
    Top = 1 << 4,
    Down = 1 << 5,
};

constexpr BoxFaces operator|(BoxFaces a, BoxFaces b) {
    return static_cast<BoxFaces>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr bool Has(BoxFaces set, BoxFaces face) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(face)) != 0;
}

constexpr BoxFaces kAllFaces = BoxFaces::Front | BoxFaces::Back | BoxFaces::Left | BoxFaces::Right |
                               BoxFaces::Top | BoxFaces::Down;
// Standing on something: no underside (chimneys, masts).
constexpr BoxFaces kStandingFaces =
    BoxFaces::Front | BoxFaces::Back | BoxFaces::Left | BoxFaces::Right | BoxFaces::Top;
// Standing, with its front drawn in a chart it shares (flat roofs' edges, railings).
constexpr BoxFaces kStandingFrontSharedFaces =
    BoxFaces::Back | BoxFaces::Left | BoxFaces::Right | BoxFaces::Top;
// Fixed to a wall, with its front drawn in the wall's chart (window boxes, balcony slabs).
constexpr BoxFaces kOnWallFaces = BoxFaces::Left | BoxFaces::Right | BoxFaces::Top | BoxFaces::Down;
// The order in which a box's faces get their charts.
constexpr BoxFaces kFaceOrder[] = {BoxFaces::Front, BoxFaces::Back, BoxFaces::Left,
                                   BoxFaces::Right, BoxFaces::Top,  BoxFaces::Down};

vec4 Shade(vec4 color, float factor) {
    return {glm::vec3(color) * factor, color.a};
}

vec4 Glass(vec4 color) {
    return {glm::vec3(color), 0.0f};
}

struct ChartTriangle {
    vec2 p[3];      // chart coordinates
    vec3 world[3];  // where they stand on the building
    vec3 normal;
    vec4 color;
    bool counted;
};

// One flat surface: chart coordinates (s, t) run along `u` and `v` from `origin`, in world
// units; the surface faces `normal`, which is cross(v, u), as the mesh's winding wants.
struct Chart {
    vec3 origin{0};
    vec3 u{1, 0, 0};
    vec3 v{0, 1, 0};
    vec3 normal{0, 0, -1};
    vec2 lo{0};  // chart coordinates run over [lo, lo + size]
    vec2 size{0};
    bool facesNozzle = false;
    std::vector<ChartTriangle> triangles;
    vec2 atlas{0};  // UV of chart point `lo` once packed

    vec3 At(vec2 p) const { return origin + u * p.x + v * p.y; }

    void Triangle(vec2 a, vec2 b, vec2 c, vec4 color, bool counted) {
        const vec2 e1 = b - a;
        const vec2 e2 = c - a;
        if (e1.x * e2.y - e1.y * e2.x > 0) {
            std::swap(b, c);  // fronts turn clockwise in chart coordinates
        }
        triangles.push_back({{a, b, c}, {At(a), At(b), At(c)}, normal, color, counted});
    }
    // A rectangle of chart coordinates laid on another plane: chart point (s0, t0) at `at`,
    // s along `du`, t along `dv` (units), facing cross(dv, du). A narrow strip hinged to a
    // bigger face this way shares its paint across the edge instead of needing hits of its own.
    void Flap(float s0, float t0, float s1, float t1, vec3 at, vec3 du, vec3 dv, vec4 color,
              bool counted) {
        const auto world = [&](float s, float t) { return at + du * (s - s0) + dv * (t - t0); };
        const vec3 n = glm::normalize(glm::cross(dv, du));
        triangles.push_back({{{s0, t0}, {s0, t1}, {s1, t1}},
                             {world(s0, t0), world(s0, t1), world(s1, t1)},
                             n,
                             color,
                             counted});
        triangles.push_back({{{s0, t0}, {s1, t1}, {s1, t0}},
                             {world(s0, t0), world(s1, t1), world(s1, t0)},
                             n,
                             color,
                             counted});
        const vec2 hi = glm::max(lo + size, vec2(s1, t1));
        lo = glm::min(lo, vec2(s0, t0));
        size = hi - lo;
    }
    void Rect(float s0, float t0, float s1, float t1, vec4 color, bool counted) {
        if (s1 - s0 < kMinRectSide || t1 - t0 < kMinRectSide) {
            return;
        }
        Triangle({s0, t0}, {s0, t1}, {s1, t1}, color, counted);
        Triangle({s0, t0}, {s1, t1}, {s1, t0}, color, counted);
    }
    void Polygon(const std::vector<vec2>& points, vec4 color, bool counted) {
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            Triangle(points[0], points[i], points[i + 1], color, counted);
        }
    }
};

struct Box {
    vec3 min{0};
    vec3 max{0};
};

// Rectangles in a wall's chart coordinates.
struct WallRect {
    float s0, t0, s1, t1;
    bool Contains(vec2 p) const { return p.x > s0 && p.x < s1 && p.y > t0 && p.y < t1; }
};
struct WallFeature {
    WallRect rect;
    vec4 color;
};

// A wall drawn as cells of its own surface: windows, frames, shutters and doors are coloured
// rectangles of the wall, not boxes in front of it, so nothing stands between the jets and it.
struct WallPlan {
    vec2 size{0};
    vec4 color{1};
    bool counted = false;
    std::vector<WallFeature> features;  // later ones are drawn over earlier ones
    std::vector<WallRect> hidden;       // parts the jets cannot reach: never counted
    std::vector<WallRect> cutouts;      // covered by something fixed to the wall: no wall there
    struct Flap {
        WallRect rect;
        vec3 at;
        vec4 color;
    };
    std::vector<Flap> flaps;  // fronts facing the nozzle that share the wall's chart

    void Add(WallRect rect, vec4 featureColor) {
        rect.s0 = std::max(rect.s0, 0.0f);
        rect.t0 = std::max(rect.t0, 0.0f);
        rect.s1 = std::min(rect.s1, size.x);
        rect.t1 = std::min(rect.t1, size.y);
        if (rect.s1 > rect.s0 && rect.t1 > rect.t0) {
            features.push_back({rect, featureColor});
        }
    }
};

std::vector<float> Breaks(float length, const std::vector<float>& cuts) {
    std::vector<float> out{0, length};
    for (float c : cuts) {
        if (c > 0 && c < length) {
            out.push_back(c);
        }
    }
    std::sort(out.begin(), out.end());
    std::vector<float> unique;
    for (float c : out) {
        if (unique.empty() || c - unique.back() > kMinCutGap) {
            unique.push_back(c);
        }
    }
    unique.back() = length;
    return unique;
}

// Splits the wall along every edge of its features and hidden parts into a grid, colours each
// cell by the topmost feature over it and joins runs of equal cells in each row.
void DrawWall(Chart& chart, const WallPlan& plan) {
    std::vector<float> sCuts;
    std::vector<float> tCuts;
    auto addCuts = [&](const WallRect& r) {
        sCuts.insert(sCuts.end(), {r.s0, r.s1});
        tCuts.insert(tCuts.end(), {r.t0, r.t1});
    };
    for (const WallFeature& f : plan.features) {
        addCuts(f.rect);
    }
    for (const WallRect& r : plan.hidden) {
        addCuts(r);
    }
    for (const WallRect& r : plan.cutouts) {
        addCuts(r);
    }
    const std::vector<float> ss = Breaks(plan.size.x, sCuts);
    const std::vector<float> ts = Breaks(plan.size.y, tCuts);
    for (size_t j = 0; j + 1 < ts.size(); ++j) {
        size_t runStart = 0;
        vec4 runColor{0};
        bool runCounted = false;
        for (size_t i = 0; i + 1 < ss.size(); ++i) {
            const vec2 centre{(ss[i] + ss[i + 1]) * 0.5f, (ts[j] + ts[j + 1]) * 0.5f};
            vec4 color = plan.color;
            for (const WallFeature& f : plan.features) {
                if (f.rect.Contains(centre)) {
                    color = f.color;
                }
            }
            bool counted = plan.counted;
            for (const WallRect& r : plan.hidden) {
                counted = counted && !r.Contains(centre);
            }
            for (const WallRect& r : plan.cutouts) {
                if (r.Contains(centre)) {
                    color = vec4(-1);  // no wall here
                }
            }
            if (i == 0) {
                runColor = color;
                runCounted = counted;
            } else if (color != runColor || counted != runCounted) {
                if (runColor.a >= 0) {
                    chart.Rect(ss[runStart], ts[j], ss[i], ts[j + 1], runColor, runCounted);
                }
                runStart = i;
                runColor = color;
                runCounted = counted;
            }
        }
        if (runColor.a >= 0) {
            chart.Rect(ss[runStart], ts[j], ss.back(), ts[j + 1], runColor, runCounted);
        }
    }
}

void AddWindow(WallPlan& plan, float centre, float bottom, float width, float height, vec4 trim,
               vec4 glass) {
    const float left = centre - width * 0.5f;
    const float right = centre + width * 0.5f;
    const float top = bottom + height;
    plan.Add({left - kFrame, bottom - kFrame, right + kFrame, top + kFrame}, trim);
    plan.Add({left, bottom, right, top}, Glass(glass));
    const float bar = kGlazingBarWidth;
    plan.Add({centre - bar * 0.5f, bottom, centre + bar * 0.5f, top}, trim);
    const float transom = bottom + height * kTransomShare;
    plan.Add({left, transom - bar * 0.5f, right, transom + bar * 0.5f}, trim);
}

class BuildingBuilder {
public:
    explicit BuildingBuilder(const BuildingDescriptor& d)
        : d_(d),
          w_(d.width),
          depth_(d.depth),
          body_(d.bodyHeight()),
          overhang_(d.roofOverhang),
          front_(-d.depth * 0.5f) {}

    // Charts live in a deque: references to them stay valid while more are added.
    std::deque<Chart> Build() {
        front_plan_.size = {w_, body_};
        front_plan_.color = d_.wallColor;
        front_plan_.counted = true;
        AddRoof();
        AddFacadeDetails();
        AddBalconies();
        AddAwning();
        AddChimneyAndAntenna();
        AddWalls();
        return std::move(charts_);
    }

private:
    Chart& NewChart(vec3 origin, vec3 u, vec3 normal, vec2 size, bool facesNozzle) {
        Chart chart;
        chart.origin = origin;
        chart.u = glm::normalize(u);
        chart.normal = glm::normalize(normal);
        chart.v = glm::normalize(glm::cross(chart.u, chart.normal));
        chart.size = size;
        chart.facesNozzle = facesNozzle;
        charts_.push_back(std::move(chart));
        return charts_.back();
    }

    // The `faces` of a box; its front counts when `frontCounted`.
    void AddBox(const Box& b, vec4 color, vec4 topColor, BoxFaces faces, bool frontCounted) {
        const vec3 size = b.max - b.min;
        for (const BoxFaces face : kFaceOrder) {
            if (!Has(faces, face)) {
                continue;
            }
            switch (face) {
                case BoxFaces::Front:
                    NewChart(b.min, {1, 0, 0}, {0, 0, -1}, {size.x, size.y}, frontCounted)
                        .Rect(0, 0, size.x, size.y, color, frontCounted);
                    break;
                case BoxFaces::Back:
                    NewChart({b.max.x, b.min.y, b.max.z}, {-1, 0, 0}, {0, 0, 1}, {size.x, size.y},
                             false)
                        .Rect(0, 0, size.x, size.y, Shade(color, kBoxBackShade), false);
                    break;
                case BoxFaces::Left:
                    NewChart({b.min.x, b.min.y, b.max.z}, {0, 0, -1}, {-1, 0, 0}, {size.z, size.y},
                             false)
                        .Rect(0, 0, size.z, size.y, Shade(color, kBoxSideShade), false);
                    break;
                case BoxFaces::Right:
                    NewChart({b.max.x, b.min.y, b.min.z}, {0, 0, 1}, {1, 0, 0}, {size.z, size.y},
                             false)
                        .Rect(0, 0, size.z, size.y, Shade(color, kBoxSideShade), false);
                    break;
                case BoxFaces::Top:
                    NewChart({b.min.x, b.max.y, b.min.z}, {1, 0, 0}, {0, 1, 0}, {size.x, size.z},
                             false)
                        .Rect(0, 0, size.x, size.z, topColor, false);
                    break;
                case BoxFaces::Down:
                    NewChart({b.min.x, b.min.y, b.max.z}, {1, 0, 0}, {0, -1, 0}, {size.x, size.z},
                             false)
                        .Rect(0, 0, size.x, size.z, Shade(color, kBoxUnderShade), false);
                    break;
                case BoxFaces::None:
                    break;
            }
        }
    }

    // A sloped roof face and its underside, `kRoofThickness` below it.
    Chart& AddRoofFace(vec3 origin, vec3 u, vec3 normal, vec2 size, const std::vector<vec2>& shape,
                       vec4 color, bool counted) {
        Chart& top = NewChart(origin, u, normal, size, counted);
        top.Polygon(shape, color, counted);
        const vec3 n = glm::normalize(normal);
        const vec3 un = glm::normalize(u);
        std::vector<vec2> mirrored;
        for (auto it = shape.rbegin(); it != shape.rend(); ++it) {
            mirrored.push_back({size.x - it->x, it->y});
        }
        NewChart(origin + un * size.x - n * kRoofThickness, -u, -normal, size, false)
            .Polygon(mirrored, Shade(color, kRoofUndersideShade), false);
        return top;
    }

    // Vertical strips along the back and side eaves; the front one hangs from the front slope.
    void AddFascias(float y, float halfW, float halfD, vec4 color) {
        const float h = kRoofThickness;
        NewChart({halfW, y - h, halfD}, {-1, 0, 0}, {0, 0, 1}, {2 * halfW, h}, false)
            .Rect(0, 0, 2 * halfW, h, color, false);
        NewChart({halfW, y - h, -halfD}, {0, 0, 1}, {1, 0, 0}, {2 * halfD, h}, false)
            .Rect(0, 0, 2 * halfD, h, color, false);
        NewChart({-halfW, y - h, halfD}, {0, 0, -1}, {-1, 0, 0}, {2 * halfD, h}, false)
            .Rect(0, 0, 2 * halfD, h, color, false);
    }

    // Flat undersides of the eaves all round, at height y.
    void AddSoffits(float y, vec4 color) {
        const float o = overhang_;
        const float hw = w_ * 0.5f;
        const float hd = depth_ * 0.5f;
        const vec3 u{1, 0, 0};
        const vec3 down{0, -1, 0};
        NewChart({-hw - o, y, -hd}, u, down, {w_ + 2 * o, o}, false)
            .Rect(0, 0, w_ + 2 * o, o, color, false);
        NewChart({-hw - o, y, hd + o}, u, down, {w_ + 2 * o, o}, false)
            .Rect(0, 0, w_ + 2 * o, o, color, false);
        NewChart({hw, y, hd}, u, down, {o, depth_}, false).Rect(0, 0, o, depth_, color, false);
        NewChart({-hw - o, y, hd}, u, down, {o, depth_}, false).Rect(0, 0, o, depth_, color, false);
    }

    void AddRoof() {
        switch (d_.roofKind) {
            case BuildingDescriptor::RoofKind::Gable:
            case BuildingDescriptor::RoofKind::Hip:
                AddPitchedRoof(d_.roofKind == BuildingDescriptor::RoofKind::Hip);
                break;
            case BuildingDescriptor::RoofKind::Mansard:
                AddMansardRoof();
                break;
            case BuildingDescriptor::RoofKind::Flat:
                AddFlatRoof();
                break;
        }
    }

    void AddPitchedRoof(bool hip) {
        const float o = overhang_;
        const float rh = d_.roofHeight;
        const float hd = depth_ * 0.5f;
        const float pitch = rh / hd;
        const float tipY = body_ - o * pitch;
        const float tipZ = front_ - o;
        const float ridgeY = body_ + rh;
        const float run = hd + o;
        const float slope = std::hypot(ridgeY - tipY, run);
        const float spanW = w_ + 2 * o;
        const float spanD = depth_ + 2 * o;
        const vec4 roof = d_.roofColor;

        std::vector<vec2> frontShape{{0, 0}, {spanW, 0}, {spanW, slope}, {0, slope}};
        if (hip) {
            const float ridgeHalf = std::max(0.0f, (w_ - depth_) * 0.5f);
            frontShape = {{0, 0},
                          {spanW, 0},
                          {spanW * 0.5f + ridgeHalf, slope},
                          {spanW * 0.5f - ridgeHalf, slope}};
        }
        Chart& front = AddRoofFace({-w_ * 0.5f - o, tipY, tipZ}, {1, 0, 0}, {0, hd, -rh},
                                   {spanW, slope}, frontShape, roof, true);
        front.Flap(0, -kRoofThickness, spanW, 0, {-w_ * 0.5f - o, tipY - kRoofThickness, tipZ},
                   {1, 0, 0}, {0, 1, 0}, d_.trimColor, true);
        AddRoofFace({w_ * 0.5f + o, tipY, -tipZ}, {-1, 0, 0}, {0, hd, rh}, {spanW, slope},
                    frontShape, Shade(roof, kBackSlopeShade), false);
        if (hip) {
            const std::vector<vec2> end{{0, 0}, {spanD, 0}, {spanD * 0.5f, slope}};
            AddRoofFace({w_ * 0.5f + o, tipY, tipZ}, {0, 0, 1}, {rh, hd, 0}, {spanD, slope}, end,
                        Shade(roof, kEndSlopeShade), false);
            AddRoofFace({-w_ * 0.5f - o, tipY, -tipZ}, {0, 0, -1}, {-rh, hd, 0}, {spanD, slope},
                        end, Shade(roof, kEndSlopeShade), false);
        }
        AddFascias(tipY, w_ * 0.5f + o, hd + o, d_.trimColor);
        // The eave hides the top of the wall from level jets.
        front_plan_.hidden.push_back({0, tipY - kRoofThickness - kShadeMargin, w_, body_});
        gableTop_ = hip ? 0 : rh;
    }

    void AddMansardRoof() {
        const float o = overhang_;
        const float rh = d_.roofHeight;
        const float inset =
            std::min(rh * kMansardInsetShare, std::min(w_, depth_) * 0.5f - kMansardMinCapHalf);
        const float slope = std::hypot(rh, o + inset);
        const float spanW = w_ + 2 * o;
        const float spanD = depth_ + 2 * o;
        const float hw = w_ * 0.5f;
        const float hd = depth_ * 0.5f;
        const float top = body_ + rh;
        const vec4 roof = d_.roofColor;
        const float run = o + inset;
        const std::vector<vec2> frontShape{{0, 0}, {spanW, 0}, {spanW - run, slope}, {run, slope}};
        const std::vector<vec2> sideShape{{0, 0}, {spanD, 0}, {spanD - run, slope}, {run, slope}};
        NewChart({-hw - o, body_, -hd - o}, {1, 0, 0}, {0, run, -rh}, {spanW, slope}, true)
            .Polygon(frontShape, roof, true);
        NewChart({hw + o, body_, hd + o}, {-1, 0, 0}, {0, run, rh}, {spanW, slope}, false)
            .Polygon(frontShape, Shade(roof, kBackSlopeShade), false);
        NewChart({hw + o, body_, -hd - o}, {0, 0, 1}, {rh, run, 0}, {spanD, slope}, false)
            .Polygon(sideShape, Shade(roof, kEndSlopeShade), false);
        NewChart({-hw - o, body_, hd + o}, {0, 0, -1}, {-rh, run, 0}, {spanD, slope}, false)
            .Polygon(sideShape, Shade(roof, kEndSlopeShade), false);
        const vec2 cap{w_ - 2 * inset, depth_ - 2 * inset};
        NewChart({-hw + inset, top, -hd + inset}, {1, 0, 0}, {0, 1, 0}, cap, false)
            .Rect(0, 0, cap.x, cap.y, Shade(roof, kMansardCapShade), false);
        AddSoffits(body_, Shade(d_.trimColor, kSoffitShade));
        front_plan_.hidden.push_back({0, body_ - kShadeMargin, w_, body_});
    }

    void AddFlatRoof() {
        const float o = overhang_;
        const float hw = w_ * 0.5f;
        const float hd = depth_ * 0.5f;
        AddBox({{-hw - o, body_, -hd - o}, {hw + o, body_ + d_.roofHeight, hd + o}}, d_.trimColor,
               d_.roofColor, kStandingFrontSharedFaces, false);
        // The roof's front edge continues the facade's chart above its top.
        front_plan_.flaps.push_back({{-o, body_, w_ + o, body_ + d_.roofHeight},
                                     {-hw - o, body_, front_ - o},
                                     d_.trimColor});
        AddSoffits(body_, Shade(d_.trimColor, kSoffitShade));
        front_plan_.hidden.push_back({0, body_ - kShadeMargin, w_, body_});
    }

    float WindowBottom(int floor) const {
        return static_cast<float>(floor) * d_.floorHeight +
               (d_.floorHeight - d_.windowHeight) * kSillShare;
    }

    // Bands between floors and a darker plinth, the same on every wall.
    void AddBands(WallPlan& plan) const {
        plan.Add({0, 0, plan.size.x, kPlinthHeight}, Shade(d_.wallColor, kPlinthShade));
        for (int floor = 1; floor < d_.floors; ++floor) {
            const float y = static_cast<float>(floor) * d_.floorHeight;
            plan.Add({0, y - kFloorBandHalfHeight, plan.size.x, y + kFloorBandHalfHeight},
                     d_.trimColor);
        }
    }

    void AddFacadeDetails() {
        WallPlan& plan = front_plan_;
        AddBands(plan);
        const float hw = w_ * 0.5f;
        const float doorHalf = d_.doorWidth * 0.5f;
        const float doorCentre = std::clamp(d_.doorOffset, -hw + doorHalf + kDoorCornerClearance,
                                            hw - doorHalf - kDoorCornerClearance) +
                                 hw;
        const float bay = w_ / static_cast<float>(d_.windowsPerFloor);
        const float ww = d_.windowWidth;
        float shutter =
            std::min(ww * kShutterMaxShare, (bay - ww - 2 * kFrame) * 0.5f - kShutterGap);
        if (!d_.shutters || shutter < kShutterMinWidth) {
            shutter = 0;
        }
        const vec4 shutterColor = glm::mix(d_.doorColor, vec4(1), kShutterTint);
        for (int floor = 0; floor < d_.floors; ++floor) {
            const float bottom = WindowBottom(floor);
            for (int i = 0; i < d_.windowsPerFloor; ++i) {
                const float centre = (static_cast<float>(i) + 0.5f) * bay;
                const float outer = ww * 0.5f + kFrame + shutter;
                if (floor == 0 &&
                    std::abs(centre - doorCentre) < outer + doorHalf + kDoorWindowClearance) {
                    continue;  // the door stands here
                }
                if (shutter > 0) {
                    const float t0 = bottom - kFrame;
                    const float t1 = bottom + d_.windowHeight + kFrame;
                    plan.Add({centre - outer, t0, centre - outer + shutter, t1}, shutterColor);
                    plan.Add({centre + outer - shutter, t0, centre + outer, t1}, shutterColor);
                }
                AddWindow(plan, centre, bottom, ww, d_.windowHeight, d_.trimColor, d_.windowColor);
                if (d_.windowBoxes && !BehindBalcony(floor, centre)) {
                    AddWindowBox(centre, bottom - kFrame, ww * 0.5f + kFrame, i + floor);
                }
            }
        }
        const float dh = d_.doorHeight;
        plan.Add({doorCentre - doorHalf - kDoorFrame, 0, doorCentre + doorHalf + kDoorFrame,
                  dh + kDoorFrame},
                 d_.trimColor);
        plan.Add({doorCentre - doorHalf, 0, doorCentre + doorHalf, dh}, d_.doorColor);
        plan.Add({doorCentre - doorHalf * kDoorGlassWidthShare, dh * kDoorGlassBottomShare,
                  doorCentre + doorHalf * kDoorGlassWidthShare, dh * kDoorGlassTopShare},
                 Glass(d_.windowColor));
    }

    // A balcony would hide a window box's front from the jets: no box behind one.
    bool BehindBalcony(int floor, float centre) const {
        for (const BuildingDescriptor::Balcony& balcony : d_.balconies) {
            const float half = std::min(balcony.width, w_ - kBalconyWallClearance) * 0.5f;
            const float reach = half + d_.windowWidth * 0.5f + kFrame + kShadeMargin;
            if (balcony.floor == floor + 1 && std::abs(centre - w_ * 0.5f) < reach) {
                return true;
            }
        }
        return false;
    }

    // A box of flowers under a window: its front counts, the wall behind it does not.
    void AddWindowBox(float centre, float top, float halfWidth, int seed) {
        const float x = centre - w_ * 0.5f;
        const Box box{{x - halfWidth, top - kBoxHeight, front_ - kBoxDepth},
                      {x + halfWidth, top, front_}};
        const vec4 wood = Shade(d_.doorColor, kBoxWoodShade);
        AddBox(box, wood, Shade(wood, kBoxTopShade), kOnWallFaces, false);
        // Its front takes the place of the wall it covers in the facade's chart.
        const WallRect footprint{centre - halfWidth, top - kBoxHeight, centre + halfWidth, top};
        front_plan_.cutouts.push_back(footprint);
        front_plan_.flaps.push_back({footprint, box.min, wood});
        for (int k = 0; k < kFlowersPerBox; ++k) {
            const float fx = x - halfWidth * kFlowerSpreadShare +
                             halfWidth * kFlowerSpreadShare * static_cast<float>(k);
            const float half = kFlowerSize * 0.5f;
            const float fz = front_ - kBoxDepth * 0.5f;
            AddBox({{fx - half, top, fz - half}, {fx + half, top + kFlowerSize, fz + half}},
                   kFlowerColors[(k + seed) % kFlowersPerBox],
                   kFlowerColors[(k + seed) % kFlowersPerBox],
                   BoxFaces::Front | BoxFaces::Left | BoxFaces::Right | BoxFaces::Top, false);
        }
        front_plan_.hidden.push_back(
            {centre - halfWidth - kShadeMargin, top - kBoxHeight - kShadeMargin,
             centre + halfWidth + kShadeMargin, top + kFlowerSize + kShadeMargin});
    }

    void AddBalconies() {
        for (const BuildingDescriptor::Balcony& balcony : d_.balconies) {
            if (balcony.floor < 2 || balcony.floor > d_.floors) {
                continue;
            }
            const float base = static_cast<float>(balcony.floor - 1) * d_.floorHeight;
            const float half = std::min(balcony.width, w_ - kBalconyWallClearance) * 0.5f;
            const float out = front_ - kBalconyDepth;
            const float railing = std::min(kRailingHeight, d_.floorHeight * kRailingMaxShare);
            const float slabBottom = base - kBalconySlabThickness;
            const vec4 slab = Shade(d_.wallColor, kBalconySlabShade);
            AddBox({{-half, slabBottom, out}, {half, base, front_}}, slab,
                   Shade(d_.wallColor, kBalconyTopShade), kOnWallFaces, false);
            AddBox({{-half, base, out}, {half, base + railing, out + kRailingThickness}},
                   d_.trimColor, d_.trimColor, kStandingFrontSharedFaces, false);
            // Slab edge and railing share one front.
            Chart& face = NewChart({-half, slabBottom, out}, {1, 0, 0}, {0, 0, -1},
                                   {half * 2, kBalconySlabThickness + railing}, true);
            face.Rect(0, 0, half * 2, kBalconySlabThickness, slab, true);
            face.Rect(0, kBalconySlabThickness, half * 2, kBalconySlabThickness + railing,
                      d_.trimColor, true);
            const float hw = w_ * 0.5f;
            front_plan_.hidden.push_back({hw - half - kShadeMargin, slabBottom - kShadeMargin,
                                          hw + half + kShadeMargin,
                                          base + railing + 2 * kShadeMargin});
        }
    }

    // A striped canopy over the ground floor: its slope and valance count, the wall behind not.
    void AddAwning() {
        if (!d_.awning) {
            return;
        }
        const float half = (w_ - kAwningWallClearance) * 0.5f;
        // Under a balcony's slab, and flatter on low floors so it stays clear of the ground.
        const float top = d_.floorHeight - kAwningBelowFloorTop;
        const float depth = kAwningDepth;
        const float drop = std::min(kAwningDrop, d_.floorHeight * kAwningDropMaxShare);
        const float valance = std::min(kValanceHeight, d_.floorHeight * kValanceMaxShare);
        const float tipY = top - drop;
        const float tipZ = front_ - depth;
        const float slope = std::hypot(depth, drop);
        const vec4 a = glm::mix(d_.doorColor, vec4(1), kAwningTint);
        const vec4 b = d_.trimColor;
        const int stripes =
            std::max(kAwningMinStripes, static_cast<int>(half * 2 / kAwningStripeWidth));
        const float stripe = half * 2 / static_cast<float>(stripes);
        Chart& canopy =
            NewChart({-half, tipY, tipZ}, {1, 0, 0}, {0, depth, -drop}, {half * 2, slope}, true);

        for (int i = 0; i < stripes; ++i) {
            const float s0 = stripe * static_cast<float>(i);
            const vec4 color = i % 2 == 0 ? a : b;
            canopy.Rect(s0, 0, s0 + stripe, slope, color, true);
            canopy.Flap(s0, -valance, s0 + stripe, 0, {-half + s0, tipY - valance, tipZ}, {1, 0, 0},
                        {0, 1, 0}, color, true);
        }
        // The underside lies a little below the canopy, so jets meet the canopy first.
        const vec3 below = glm::normalize(vec3{0, -depth, drop}) * kAwningUndersideGap;
        NewChart(vec3{half, tipY, tipZ} + below, {-1, 0, 0}, {0, -depth, drop}, {half * 2, slope},
                 false)
            .Rect(0, 0, half * 2, slope, Shade(a, kAwningUndersideShade), false);
        const float hw = w_ * 0.5f;
        front_plan_.hidden.push_back({hw - half - kShadeMargin, tipY - valance - kShadeMargin,
                                      hw + half + kShadeMargin, top + kShadeMargin});
    }

    void AddChimneyAndAntenna() {
        const float hd = depth_ * 0.5f;
        if (d_.chimney && d_.roofKind != BuildingDescriptor::RoofKind::Flat) {
            // On the back slope, rising above the ridge: it hides nothing that counts.
            const float half = d_.chimney->width * 0.5f;
            const float x =
                std::clamp(d_.chimney->offset, -w_ * 0.5f + half + kChimneyEdgeClearance,
                           w_ * 0.5f - half - kChimneyEdgeClearance);
            const float z = hd * kChimneyDepthShare;
            const float ridge = body_ + d_.roofHeight;
            const float top =
                std::max(body_ + d_.roofHeight * kChimneyHeightFromShare + d_.chimney->height,
                         ridge + kChimneyAboveRidge);
            const vec4 brick = kBrickColor;
            const vec4 cap = kChimneyCapColor;
            const float c = kChimneyCapOverhang;
            AddBox({{x - half, body_ + d_.roofHeight * kChimneyFootShare, z - half},
                    {x + half, top, z + half}},
                   brick, Shade(cap, kChimneyTopShade), kStandingFaces, false);
            AddBox({{x - half - c, top, z - half - c},
                    {x + half + c, top + kChimneyCapHeight, z + half + c}},
                   cap, Shade(cap, kChimneyCapTopShade), kAllFaces, false);
            smokeFrom_ = {x, top + kSmokeAboveChimney, z};
        } else {
            smokeFrom_ = {0, body_ + d_.roofHeight + kSmokeAboveRoof, hd * kSmokeDepthShare};
        }
        if (d_.antenna && d_.roofKind == BuildingDescriptor::RoofKind::Flat) {
            const float base = body_ + d_.roofHeight;
            const float x = w_ * kAntennaXShare;
            const float z = hd * kAntennaDepthShare;
            const float h = *d_.antenna;
            const vec4 metal = kMetalColor;
            const float m = kMastHalfWidth;
            const float barY = base + h * kCrossbarAtShare;
            AddBox({{x - m, base, z - m}, {x + m, base + h, z + m}}, metal, metal, kStandingFaces,
                   false);
            AddBox({{x - kCrossbarHalfLength, barY, z - kCrossbarHalfDepth},
                    {x + kCrossbarHalfLength, barY + kCrossbarHeight, z + kCrossbarHalfDepth}},
                   metal, metal, kAllFaces, false);
        }
    }

    // Windows on a wall other than the front, a few per floor.
    void AddPlainWindows(WallPlan& plan, float length) const {
        const int count = std::max(1, static_cast<int>(length / kPlainWindowBay));
        const float bay = length / static_cast<float>(count);
        const float ww = std::min(d_.windowWidth, bay * kPlainWindowMaxShare);
        for (int floor = 0; floor < d_.floors; ++floor) {
            for (int i = 0; i < count; ++i) {
                AddWindow(plan, (static_cast<float>(i) + 0.5f) * bay, WindowBottom(floor), ww,
                          d_.windowHeight, d_.trimColor, d_.windowColor);
            }
        }
    }

    void AddWalls() {
        const float hw = w_ * 0.5f;
        const float hd = depth_ * 0.5f;
        Chart& facade = NewChart({-hw, 0, -hd}, {1, 0, 0}, {0, 0, -1}, front_plan_.size, true);
        DrawWall(facade, front_plan_);
        for (const WallPlan::Flap& flap : front_plan_.flaps) {
            const WallRect& r = flap.rect;
            facade.Flap(r.s0, r.t0, r.s1, r.t1, flap.at, {1, 0, 0}, {0, 1, 0}, flap.color, true);
        }

        WallPlan back;
        back.size = {w_, body_};
        back.color = Shade(d_.wallColor, kBackWallShade);
        AddBands(back);
        AddPlainWindows(back, w_);
        DrawWall(NewChart({hw, 0, hd}, {-1, 0, 0}, {0, 0, 1}, back.size, false), back);

        WallPlan side;
        side.size = {depth_, body_};
        side.color = Shade(d_.wallColor, kSideWallShade);
        AddBands(side);
        AddPlainWindows(side, depth_);
        const float chartHeight = body_ + gableTop_;
        for (int k = 0; k < 2; ++k) {
            Chart& chart =
                k == 0
                    ? NewChart({hw, 0, -hd}, {0, 0, 1}, {1, 0, 0}, {depth_, chartHeight}, false)
                    : NewChart({-hw, 0, hd}, {0, 0, -1}, {-1, 0, 0}, {depth_, chartHeight}, false);
            DrawWall(chart, side);
            if (gableTop_ > 0) {
                chart.Triangle({0, body_}, {depth_, body_}, {hd, body_ + gableTop_}, side.color,
                               false);
            }
        }
    }

public:
    vec3 smokeFrom_{0};

private:
    const BuildingDescriptor& d_;
    float w_;
    float depth_;
    float body_;
    float overhang_;
    float front_;  // z of the facade
    float gableTop_ = 0;
    WallPlan front_plan_;
    std::deque<Chart> charts_;
};

}  // namespace

BuildingGeometry BuildBuildingGeometry(const BuildingDescriptor& descriptor, int maskSize) {
    BuildingBuilder builder(descriptor);
    std::deque<Chart> charts = builder.Build();

    // The charts facing the nozzle first, so that they sit at the top of the mask; taller ones
    // before shorter ones, so that the short fill in beside them.
    std::vector<vec2> sizes;
    for (const Chart& chart : charts) {
        sizes.push_back(chart.size);
    }
    std::vector<size_t> order(charts.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&charts](size_t a, size_t b) {
        if (charts[a].facesNozzle != charts[b].facesNozzle) {
            return charts[a].facesNozzle;
        }
        return charts[a].size.y > charts[b].size.y;
    });
    const ChartAtlas atlas = PackCharts(sizes, order, maskSize);
    const float scale = atlas.scale;
    for (size_t i = 0; i < charts.size(); ++i) {
        charts[i].atlas = atlas.corners[i];
    }

    BuildingGeometry out;
    out.uvPerUnit = scale;
    out.smokeOrigin = builder.smokeFrom_;
    std::vector<vec2> countedUvs;
    engine::Mesh& mesh = out.mesh;
    for (const Chart& chart : charts) {
        for (const ChartTriangle& tri : chart.triangles) {
            engine::MeshCollider::Triangle collider{};
            vec3* corners[] = {&collider.a, &collider.b, &collider.c};
            vec2* uvs[] = {&collider.uvA, &collider.uvB, &collider.uvC};
            for (int k = 0; k < 3; ++k) {
                *corners[k] = tri.world[k];
                *uvs[k] = chart.atlas + (tri.p[k] - chart.lo) * scale;
                mesh.indices.push_back(static_cast<uint32_t>(mesh.positions.size()));
                mesh.positions.push_back(*corners[k]);
                mesh.normals.push_back(tri.normal);
                mesh.uvs.push_back(*uvs[k]);
                mesh.colors.push_back(tri.color);
                if (tri.counted) {
                    countedUvs.push_back(*uvs[k]);
                }
            }
            if (tri.counted) {
                const vec2 e1 = tri.p[1] - tri.p[0];
                const vec2 e2 = tri.p[2] - tri.p[0];
                out.countedArea += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
            }
            out.triangles.push_back(collider);
        }
    }
    out.coverage = ErodeByOneTexel(paint::Coverage::FromTriangles(maskSize, maskSize, countedUvs));
    return out;
}

}  // namespace content
