/*
 * Cuts a building's shape into flat charts and fills them with coloured triangles, storing for a
 * vertex both its chart point and its place on the building. BuildingCharts::Add sets up a chart's
 * axes and stamps it with the current part; triangles then come from Rect and Polygon, which go
 * through Triangle, or from Flap, which leaves the chart's plane. AddBox does both steps for the
 * faces of a box. The direction of v, the normal and the vertex order must change together, since
 * they decide which side of a triangle is its front.
 */
#include "content/buildings/building_chart.h"

#include <utility>

#include <glm/geometric.hpp>

namespace content {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Charts and cells thinner than this are not drawn.
constexpr float kMinRectSide = 1e-5f;

// Faces turned from the light: the back, the sides and the underside of a box.
constexpr float kBoxBackShade = 0.9f;
constexpr float kBoxSideShade = 0.95f;
constexpr float kBoxUnderShade = 0.8f;

// The order in which a box's faces get their charts.
constexpr BoxFaces kFaceOrder[] = {BoxFaces::Front, BoxFaces::Back, BoxFaces::Left,
                                   BoxFaces::Right, BoxFaces::Top,  BoxFaces::Down};

}  // namespace

vec4 Shade(vec4 color, float factor) {
    return {glm::vec3(color) * factor, color.a};
}

// Shade keeps alpha, so a colour may be shaded before or after this call with the same result.
vec4 Glass(vec4 color) {
    return {glm::vec3(color), 0.0f};
}

const char* BuildingPartName(BuildingPart part) {
    // Indexed by the part's numeric value, so the names must stand in the enum's order; a part
    // without an entry here would yield a null pointer.
    static constexpr const char* kNames[kBuildingPartCount] = {
        "",          "roof",   "wall",    "windows", "door", "window boxes",
        "balconies", "awning", "chimney", "crown"};
    const auto index = static_cast<size_t>(part);
    return index < static_cast<size_t>(kBuildingPartCount) ? kNames[index] : "";
}

void Chart::Triangle(vec2 a, vec2 b, vec2 c, vec4 color, bool counted) {
    const vec2 e1 = b - a;
    const vec2 e2 = c - a;
    // Positive means a counterclockwise turn: (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 1 = 1, so b
    // and c change places.
    if (e1.x * e2.y - e1.y * e2.x > 0) {
        std::swap(b, c);  // fronts turn clockwise in chart coordinates
    }
    triangles.push_back({{a, b, c}, {At(a), At(b), At(c)}, normal, color, counted, part});
}

void Chart::Flap(float s0, float t0, float s1, float t1, vec3 at, vec3 du, vec3 dv, vec4 color,
                 bool counted) {
    const auto world = [&](float s, float t) { return at + du * (s - s0) + dv * (t - t0); };
    const vec3 n = glm::normalize(glm::cross(dv, du));
    // Written clockwise already, provided s0 < s1 and t0 < t1. Triangle() is no use here: its At()
    // would put the points on the chart's own plane.
    triangles.push_back({{{s0, t0}, {s0, t1}, {s1, t1}},
                         {world(s0, t0), world(s0, t1), world(s1, t1)},
                         n,
                         color,
                         counted,
                         part});
    triangles.push_back({{{s0, t0}, {s1, t1}, {s1, t0}},
                         {world(s0, t0), world(s1, t1), world(s1, t0)},
                         n,
                         color,
                         counted,
                         part});
    // The far corner has to be taken before `lo` moves. With lo.y 0 and size.y 3, a flap from t
    // -0.1 to 0 gives hi.y 3, lo.y -0.1 and size.y 3.1; moving `lo` first would lose 0.1 at the
    // far end.
    const vec2 hi = glm::max(lo + size, vec2(s1, t1));
    lo = glm::min(lo, vec2(s0, t0));
    size = hi - lo;
}

void Chart::Rect(float s0, float t0, float s1, float t1, vec4 color, bool counted) {
    // A reversed rectangle has a negative side and is dropped here too.
    if (s1 - s0 < kMinRectSide || t1 - t0 < kMinRectSide) {
        return;
    }
    Triangle({s0, t0}, {s0, t1}, {s1, t1}, color, counted);
    Triangle({s0, t0}, {s1, t1}, {s1, t0}, color, counted);
}

void Chart::Polygon(const std::vector<vec2>& points, vec4 color, bool counted) {
    // Four points give (0,1,2) and (0,2,3). Fewer than three draw nothing, and adding to i rather
    // than subtracting from size() keeps an empty list from wrapping round.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        Triangle(points[0], points[i], points[i + 1], color, counted);
    }
}

// `u` and `normal` must be non-zero and at right angles: normalizing a zero vector, or the cross
// product of parallel ones, gives no usable axis.
Chart& BuildingCharts::Add(vec3 origin, vec3 u, vec3 normal, vec2 size, bool facesNozzle) {
    Chart chart;
    chart.origin = origin;
    chart.u = glm::normalize(u);
    chart.normal = glm::normalize(normal);
    chart.v = glm::normalize(glm::cross(chart.u, chart.normal));
    chart.size = size;
    chart.facesNozzle = facesNozzle;
    chart.part = part;
    charts_.push_back(std::move(chart));
    return charts_.back();
}

void BuildingCharts::AddBox(const Box& b, vec4 color, vec4 topColor, BoxFaces faces,
                            bool frontCounted) {
    const vec3 size = b.max - b.min;
    for (const BoxFaces face : kFaceOrder) {
        if (!Has(faces, face)) {
            continue;
        }
        // A face starts at its lower left corner as seen from outside, with u running to the
        // right, so v comes out as +y on the four upright faces, +z on the top and -z on the
        // underside.
        switch (face) {
            case BoxFaces::Front:
                Add(b.min, {1, 0, 0}, {0, 0, -1}, {size.x, size.y}, frontCounted)
                    .Rect(0, 0, size.x, size.y, color, frontCounted);
                break;
            case BoxFaces::Back:
                Add({b.max.x, b.min.y, b.max.z}, {-1, 0, 0}, {0, 0, 1}, {size.x, size.y}, false)
                    .Rect(0, 0, size.x, size.y, Shade(color, kBoxBackShade), false);
                break;
            case BoxFaces::Left:
                Add({b.min.x, b.min.y, b.max.z}, {0, 0, -1}, {-1, 0, 0}, {size.z, size.y}, false)
                    .Rect(0, 0, size.z, size.y, Shade(color, kBoxSideShade), false);
                break;
            case BoxFaces::Right:
                Add({b.max.x, b.min.y, b.min.z}, {0, 0, 1}, {1, 0, 0}, {size.z, size.y}, false)
                    .Rect(0, 0, size.z, size.y, Shade(color, kBoxSideShade), false);
                break;
            case BoxFaces::Top:
                Add({b.min.x, b.max.y, b.min.z}, {1, 0, 0}, {0, 1, 0}, {size.x, size.z}, false)
                    .Rect(0, 0, size.x, size.z, topColor, false);
                break;
            case BoxFaces::Down:
                Add({b.min.x, b.min.y, b.max.z}, {1, 0, 0}, {0, -1, 0}, {size.x, size.z}, false)
                    .Rect(0, 0, size.x, size.z, Shade(color, kBoxUnderShade), false);
                break;
            case BoxFaces::None:
                break;
        }
    }
}

}  // namespace content
