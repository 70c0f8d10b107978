#include "content/buildings/building_geometry.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include <glm/geometric.hpp>

namespace content {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kRoofThickness = 0.07f;
constexpr float kFrame = 0.05f;  // window frames
constexpr float kBalconyDepth = 0.45f;
constexpr float kRailingHeight = 0.42f;  // on floors of 0.93 and more; lower on lower ones
constexpr float kBoxDepth = 0.14f;       // window boxes
constexpr float kBoxHeight = 0.14f;
constexpr float kFlowerSize = 0.07f;
// Particles cross the jets' path at up to about 9 degrees off level, so a protrusion shades a
// little more wall than its own outline; hidden bands get this much extra at each edge.
constexpr float kShadeMargin = 0.03f;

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
        if (s1 - s0 < 1e-5f || t1 - t0 < 1e-5f) {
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
        if (unique.empty() || c - unique.back() > 1e-4f) {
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
    const float bar = 0.035f;
    plan.Add({centre - bar * 0.5f, bottom, centre + bar * 0.5f, top}, trim);
    const float transom = bottom + height * 0.62f;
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

    // The faces of a box that `faces` names ("fblrtd": front -z, back, left -x, right, top,
    // down); its front counts when `frontCounted`.
    void AddBox(const Box& b, vec4 color, vec4 topColor, const char* faces, bool frontCounted) {
        const vec3 size = b.max - b.min;
        for (const char* f = faces; *f; ++f) {
            switch (*f) {
                case 'f':
                    NewChart(b.min, {1, 0, 0}, {0, 0, -1}, {size.x, size.y}, frontCounted)
                        .Rect(0, 0, size.x, size.y, color, frontCounted);
                    break;
                case 'b':
                    NewChart({b.max.x, b.min.y, b.max.z}, {-1, 0, 0}, {0, 0, 1}, {size.x, size.y},
                             false)
                        .Rect(0, 0, size.x, size.y, Shade(color, 0.9f), false);
                    break;
                case 'l':
                    NewChart({b.min.x, b.min.y, b.max.z}, {0, 0, -1}, {-1, 0, 0}, {size.z, size.y},
                             false)
                        .Rect(0, 0, size.z, size.y, Shade(color, 0.95f), false);
                    break;
                case 'r':
                    NewChart({b.max.x, b.min.y, b.min.z}, {0, 0, 1}, {1, 0, 0}, {size.z, size.y},
                             false)
                        .Rect(0, 0, size.z, size.y, Shade(color, 0.95f), false);
                    break;
                case 't':
                    NewChart({b.min.x, b.max.y, b.min.z}, {1, 0, 0}, {0, 1, 0}, {size.x, size.z},
                             false)
                        .Rect(0, 0, size.x, size.z, topColor, false);
                    break;
                case 'd':
                    NewChart({b.min.x, b.min.y, b.max.z}, {1, 0, 0}, {0, -1, 0}, {size.x, size.z},
                             false)
                        .Rect(0, 0, size.x, size.z, Shade(color, 0.8f), false);
                    break;
                default:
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
            .Polygon(mirrored, Shade(color, 0.7f), false);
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
                    frontShape, Shade(roof, 0.92f), false);
        if (hip) {
            const std::vector<vec2> end{{0, 0}, {spanD, 0}, {spanD * 0.5f, slope}};
            AddRoofFace({w_ * 0.5f + o, tipY, tipZ}, {0, 0, 1}, {rh, hd, 0}, {spanD, slope}, end,
                        Shade(roof, 0.95f), false);
            AddRoofFace({-w_ * 0.5f - o, tipY, -tipZ}, {0, 0, -1}, {-rh, hd, 0}, {spanD, slope},
                        end, Shade(roof, 0.95f), false);
        }
        AddFascias(tipY, w_ * 0.5f + o, hd + o, d_.trimColor);
        // The eave hides the top of the wall from level jets.
        front_plan_.hidden.push_back({0, tipY - kRoofThickness - kShadeMargin, w_, body_});
        gableTop_ = hip ? 0 : rh;
    }

    void AddMansardRoof() {
        const float o = overhang_;
        const float rh = d_.roofHeight;
        const float inset = std::min(rh * 0.35f, std::min(w_, depth_) * 0.5f - 0.25f);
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
            .Polygon(frontShape, Shade(roof, 0.92f), false);
        NewChart({hw + o, body_, -hd - o}, {0, 0, 1}, {rh, run, 0}, {spanD, slope}, false)
            .Polygon(sideShape, Shade(roof, 0.95f), false);
        NewChart({-hw - o, body_, hd + o}, {0, 0, -1}, {-rh, run, 0}, {spanD, slope}, false)
            .Polygon(sideShape, Shade(roof, 0.95f), false);
        const vec2 cap{w_ - 2 * inset, depth_ - 2 * inset};
        NewChart({-hw + inset, top, -hd + inset}, {1, 0, 0}, {0, 1, 0}, cap, false)
            .Rect(0, 0, cap.x, cap.y, Shade(roof, 0.8f), false);
        AddSoffits(body_, Shade(d_.trimColor, 0.8f));
        front_plan_.hidden.push_back({0, body_ - kShadeMargin, w_, body_});
    }

    void AddFlatRoof() {
        const float o = overhang_;
        const float hw = w_ * 0.5f;
        const float hd = depth_ * 0.5f;
        AddBox({{-hw - o, body_, -hd - o}, {hw + o, body_ + d_.roofHeight, hd + o}}, d_.trimColor,
               d_.roofColor, "blrt", false);
        // The roof's front edge continues the facade's chart above its top.
        front_plan_.flaps.push_back({{-o, body_, w_ + o, body_ + d_.roofHeight},
                                     {-hw - o, body_, front_ - o},
                                     d_.trimColor});
        AddSoffits(body_, Shade(d_.trimColor, 0.8f));
        front_plan_.hidden.push_back({0, body_ - kShadeMargin, w_, body_});
    }

    float WindowBottom(int floor) const {
        return static_cast<float>(floor) * d_.floorHeight +
               (d_.floorHeight - d_.windowHeight) * 0.45f;
    }

    // Bands between floors and a darker plinth, the same on every wall.
    void AddBands(WallPlan& plan) const {
        plan.Add({0, 0, plan.size.x, 0.1f}, Shade(d_.wallColor, 0.8f));
        for (int floor = 1; floor < d_.floors; ++floor) {
            const float y = static_cast<float>(floor) * d_.floorHeight;
            plan.Add({0, y - 0.03f, plan.size.x, y + 0.03f}, d_.trimColor);
        }
    }

    void AddFacadeDetails() {
        WallPlan& plan = front_plan_;
        AddBands(plan);
        const float hw = w_ * 0.5f;
        const float doorHalf = d_.doorWidth * 0.5f;
        const float doorCentre =
            std::clamp(d_.doorOffset, -hw + doorHalf + 0.15f, hw - doorHalf - 0.15f) + hw;
        const float bay = w_ / static_cast<float>(d_.windowsPerFloor);
        const float ww = d_.windowWidth;
        float shutter = std::min(ww * 0.45f, (bay - ww - 2 * kFrame) * 0.5f - 0.04f);
        if (!d_.shutters || shutter < 0.07f) {
            shutter = 0;
        }
        const vec4 shutterColor = glm::mix(d_.doorColor, vec4(1), 0.25f);
        for (int floor = 0; floor < d_.floors; ++floor) {
            const float bottom = WindowBottom(floor);
            for (int i = 0; i < d_.windowsPerFloor; ++i) {
                const float centre = (static_cast<float>(i) + 0.5f) * bay;
                const float outer = ww * 0.5f + kFrame + shutter;
                if (floor == 0 && std::abs(centre - doorCentre) < outer + doorHalf + 0.1f) {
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
        plan.Add({doorCentre - doorHalf - 0.06f, 0, doorCentre + doorHalf + 0.06f, dh + 0.06f},
                 d_.trimColor);
        plan.Add({doorCentre - doorHalf, 0, doorCentre + doorHalf, dh}, d_.doorColor);
        plan.Add(
            {doorCentre - doorHalf * 0.6f, dh * 0.62f, doorCentre + doorHalf * 0.6f, dh * 0.88f},
            Glass(d_.windowColor));
    }

    // A balcony would hide a window box's front from the jets: no box behind one.
    bool BehindBalcony(int floor, float centre) const {
        for (const BuildingDescriptor::Balcony& balcony : d_.balconies) {
            const float half = std::min(balcony.width, w_ - 0.2f) * 0.5f;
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
        const vec4 wood = Shade(d_.doorColor, 1.1f);
        AddBox(box, wood, Shade(wood, 0.6f), "lrtd", false);
        // Its front takes the place of the wall it covers in the facade's chart.
        const WallRect footprint{centre - halfWidth, top - kBoxHeight, centre + halfWidth, top};
        front_plan_.cutouts.push_back(footprint);
        front_plan_.flaps.push_back({footprint, box.min, wood});
        static const vec4 kFlowers[] = {
            {0.93f, 0.35f, 0.55f, 1}, {0.98f, 0.80f, 0.25f, 1}, {0.90f, 0.25f, 0.25f, 1}};
        for (int k = 0; k < 3; ++k) {
            const float fx = x - halfWidth * 0.6f + halfWidth * 0.6f * static_cast<float>(k);
            const float half = kFlowerSize * 0.5f;
            const float fz = front_ - kBoxDepth * 0.5f;
            AddBox({{fx - half, top, fz - half}, {fx + half, top + kFlowerSize, fz + half}},
                   kFlowers[(k + seed) % 3], kFlowers[(k + seed) % 3], "flrt", false);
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
            const float half = std::min(balcony.width, w_ - 0.2f) * 0.5f;
            const float out = front_ - kBalconyDepth;
            const float railing = std::min(kRailingHeight, d_.floorHeight * 0.45f);
            const vec4 slab = Shade(d_.wallColor, 0.85f);
            AddBox({{-half, base - 0.08f, out}, {half, base, front_}}, slab,
                   Shade(d_.wallColor, 0.75f), "lrtd", false);
            AddBox({{-half, base, out}, {half, base + railing, out + 0.04f}}, d_.trimColor,
                   d_.trimColor, "blrt", false);
            // Slab edge and railing share one front.
            Chart& face = NewChart({-half, base - 0.08f, out}, {1, 0, 0}, {0, 0, -1},
                                   {half * 2, 0.08f + railing}, true);
            face.Rect(0, 0, half * 2, 0.08f, slab, true);
            face.Rect(0, 0.08f, half * 2, 0.08f + railing, d_.trimColor, true);
            const float hw = w_ * 0.5f;
            front_plan_.hidden.push_back({hw - half - kShadeMargin, base - 0.08f - kShadeMargin,
                                          hw + half + kShadeMargin,
                                          base + railing + 2 * kShadeMargin});
        }
    }

    // A striped canopy over the ground floor: its slope and valance count, the wall behind not.
    void AddAwning() {
        if (!d_.awning) {
            return;
        }
        const float half = (w_ - 0.3f) * 0.5f;
        // Under a balcony's slab, and flatter on low floors so it stays clear of the ground.
        const float top = d_.floorHeight - 0.2f;
        const float depth = 0.5f;
        const float drop = std::min(0.28f, d_.floorHeight * 0.3f);
        const float valance = std::min(0.1f, d_.floorHeight * 0.15f);
        const float tipY = top - drop;
        const float tipZ = front_ - depth;
        const float slope = std::hypot(depth, drop);
        const vec4 a = glm::mix(d_.doorColor, vec4(1), 0.15f);
        const vec4 b = d_.trimColor;
        const int stripes = std::max(4, static_cast<int>(half * 2 / 0.3f));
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
        const vec3 below = glm::normalize(vec3{0, -depth, drop}) * 0.02f;
        NewChart(vec3{half, tipY, tipZ} + below, {-1, 0, 0}, {0, -depth, drop}, {half * 2, slope},
                 false)
            .Rect(0, 0, half * 2, slope, Shade(a, 0.6f), false);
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
                std::clamp(d_.chimney->offset, -w_ * 0.5f + half + 0.2f, w_ * 0.5f - half - 0.2f);
            const float z = hd * 0.5f;
            const float ridge = body_ + d_.roofHeight;
            const float top =
                std::max(body_ + d_.roofHeight * 0.5f + d_.chimney->height, ridge + 0.3f);
            const vec4 brick{0.62f, 0.32f, 0.24f, 1};
            const vec4 cap{0.32f, 0.32f, 0.34f, 1};
            AddBox({{x - half, body_ + d_.roofHeight * 0.2f, z - half}, {x + half, top, z + half}},
                   brick, Shade(cap, 0.5f), "fblrt", false);
            AddBox({{x - half - 0.04f, top, z - half - 0.04f},
                    {x + half + 0.04f, top + 0.06f, z + half + 0.04f}},
                   cap, Shade(cap, 0.6f), "fblrtd", false);
            smokeFrom_ = {x, top + 0.1f, z};
        } else {
            smokeFrom_ = {0, body_ + d_.roofHeight + 0.2f, hd * 0.3f};
        }
        if (d_.antenna && d_.roofKind == BuildingDescriptor::RoofKind::Flat) {
            const float base = body_ + d_.roofHeight;
            const float x = w_ * 0.22f;
            const float z = hd * 0.35f;
            const float h = *d_.antenna;
            const vec4 metal{0.55f, 0.57f, 0.60f, 1};
            AddBox({{x - 0.025f, base, z - 0.025f}, {x + 0.025f, base + h, z + 0.025f}}, metal,
                   metal, "fblrt", false);
            AddBox({{x - 0.25f, base + h * 0.75f, z - 0.015f},
                    {x + 0.25f, base + h * 0.75f + 0.03f, z + 0.015f}},
                   metal, metal, "fblrtd", false);
        }
    }

    // Windows on a wall other than the front, a few per floor.
    void AddPlainWindows(WallPlan& plan, float length) const {
        const int count = std::max(1, static_cast<int>(length / 1.0f));
        const float bay = length / static_cast<float>(count);
        const float ww = std::min(d_.windowWidth, bay * 0.5f);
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
        back.color = Shade(d_.wallColor, 0.95f);
        AddBands(back);
        AddPlainWindows(back, w_);
        DrawWall(NewChart({hw, 0, hd}, {-1, 0, 0}, {0, 0, 1}, back.size, false), back);

        WallPlan side;
        side.size = {depth_, body_};
        side.color = Shade(d_.wallColor, 0.97f);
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

// Places the charts in the given order at `scale` UV units per world unit, keeping `gutter`
// UV units between them: each goes into the free rectangle that fits it most tightly, whose
// remainder is cut in two (guillotine packing), so short charts fill in beside tall walls.
// False if they do not all fit.
bool Pack(std::vector<Chart*>& charts, float scale, float gutter) {
    struct Free {
        vec2 min, max;  // UV, min at the top-left corner's u and the bottom's v
    };
    std::vector<Free> free{{{gutter, gutter}, {1, 1}}};
    for (Chart* chart : charts) {
        const vec2 need = chart->size * scale + vec2(gutter);
        int best = -1;
        float bestFit = 2;
        for (size_t i = 0; i < free.size(); ++i) {
            const vec2 room = free[i].max - free[i].min;
            if (room.x < need.x || room.y < need.y) {
                continue;
            }
            const float fit = std::min(room.x - need.x, room.y - need.y);
            if (fit < bestFit) {
                bestFit = fit;
                best = static_cast<int>(i);
            }
        }
        if (best < 0) {
            return false;
        }
        const Free f = free[static_cast<size_t>(best)];
        free.erase(free.begin() + best);
        // From the top down, so the first charts sit at the top of the mask.
        chart->atlas = {f.min.x, f.max.y - need.y};
        const vec2 left = f.max - f.min - need;
        if (left.x > left.y) {
            free.push_back({{f.min.x + need.x, f.min.y}, f.max});
            free.push_back({f.min, {f.min.x + need.x, f.max.y - need.y}});
        } else {
            free.push_back({{f.min.x + need.x, f.max.y - need.y}, f.max});
            free.push_back({f.min, {f.max.x, f.max.y - need.y}});
        }
    }
    return true;
}

// Drops the texels on the rim of each counted region. A stamp there lands half outside, so rim
// texels fill only from hits right at the edge; without them the last per cent comes as quickly
// as the rest.
paint::Coverage ErodeByOneTexel(paint::Coverage coverage) {
    const int w = coverage.width;
    const int h = coverage.height;
    const std::vector<uint8_t> before = coverage.reachable;
    const auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && before[static_cast<size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (at(x, y) && !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1))) {
                coverage.reachable[static_cast<size_t>(y) * w + x] = 0;
            }
        }
    }
    return coverage;
}

}  // namespace

BuildingGeometry BuildBuildingGeometry(const BuildingDescriptor& descriptor, int maskSize) {
    BuildingBuilder builder(descriptor);
    std::deque<Chart> charts = builder.Build();

    std::vector<Chart*> order;
    float area = 0;
    for (Chart& chart : charts) {
        order.push_back(&chart);
        area += chart.size.x * chart.size.y;
    }
    std::stable_sort(order.begin(), order.end(), [](const Chart* a, const Chart* b) {
        if (a->facesNozzle != b->facesNozzle) {
            return a->facesNozzle;
        }
        return a->size.y > b->size.y;
    });
    const float gutter = 6.0f / static_cast<float>(maskSize);
    float scale = std::sqrt(0.85f / area);
    while (!Pack(order, scale, gutter)) {
        scale *= 0.98f;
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
