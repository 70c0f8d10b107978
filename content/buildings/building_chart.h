#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/buildings/building_parts.h"

namespace content {

// A colour with its red, green and blue multiplied by `factor` (darker below 1), alpha kept.
glm::vec4 Shade(glm::vec4 color, float factor);
// The colour as glass: a vertex alpha below 1 marks glass for the building's shader.
glm::vec4 Glass(glm::vec4 color);

struct ChartTriangle {
    glm::vec2 p[3];      // chart coordinates
    glm::vec3 world[3];  // where they stand on the building
    glm::vec3 normal;
    glm::vec4 color;
    bool counted;  // towards the painted share
    BuildingPart part;
};

// One flat surface of a building with a region of the mask to itself: chart coordinates (s, t)
// run along `u` and `v` from `origin`, in world units; the surface faces `normal`, which is
// cross(v, u), as the mesh's winding wants.
struct Chart {
    glm::vec3 origin{0};
    glm::vec3 u{1, 0, 0};
    glm::vec3 v{0, 1, 0};
    glm::vec3 normal{0, 0, -1};
    glm::vec2 lo{0};  // chart coordinates run over [lo, lo + size]
    glm::vec2 size{0};
    bool facesNozzle = false;
    BuildingPart part = BuildingPart::None;  // of the triangles drawn from now on
    std::vector<ChartTriangle> triangles;
    glm::vec2 atlas{0};  // UV of chart point `lo` once packed

    glm::vec3 At(glm::vec2 p) const { return origin + u * p.x + v * p.y; }

    // A triangle of chart points, turned so that its front faces `normal`.
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color, bool counted);
    // A rectangle of chart coordinates laid on another plane: chart point (s0, t0) at `at`,
    // s along `du`, t along `dv` (units), facing cross(dv, du). A narrow strip hinged to a
    // bigger face this way shares its paint across the edge instead of needing hits of its own.
    // The chart's extent grows to hold it.
    void Flap(float s0, float t0, float s1, float t1, glm::vec3 at, glm::vec3 du, glm::vec3 dv,
              glm::vec4 color, bool counted);
    // Two triangles over [s0, s1] x [t0, t1]; nothing when either side is all but empty.
    void Rect(float s0, float t0, float s1, float t1, glm::vec4 color, bool counted);
    // A fan from the first point: the points run round a convex outline.
    void Polygon(const std::vector<glm::vec2>& points, glm::vec4 color, bool counted);
};

struct Box {
    glm::vec3 min{0};
    glm::vec3 max{0};
};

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

// The charts of one building in the order they are made, which is the order the mask packs
// equal ones in and the mesh lists their triangles in. They live in a deque: a reference to a
// chart stays valid while more are added.
class BuildingCharts {
public:
    // The part the charts added from now on belong to.
    BuildingPart part = BuildingPart::None;

    // A new, empty chart: `u` and `normal` need not be unit length; v = cross(u, normal).
    Chart& Add(glm::vec3 origin, glm::vec3 u, glm::vec3 normal, glm::vec2 size, bool facesNozzle);
    // The `faces` of a box, a chart each, the sides and underside shaded; its front counts
    // (and faces the nozzle) when `frontCounted`, no other face does.
    void AddBox(const Box& b, glm::vec4 color, glm::vec4 topColor, BoxFaces faces,
                bool frontCounted);

    std::deque<Chart> Take() { return std::move(charts_); }

private:
    std::deque<Chart> charts_;
};

}  // namespace content
