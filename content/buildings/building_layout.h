#pragma once

#include <glm/vec3.hpp>

#include "content/buildings/building_chart.h"
#include "content/buildings/building_descriptor.h"
#include "content/buildings/wall_plan.h"

namespace content {

// What the parts of one building share while it is built: its measurements, the front wall's
// plan, which the openings and the things fixed to the facade draw on before the walls are
// drawn, and the charts made so far. Lengths are world units in the building's own space.
struct BuildingLayout {
    explicit BuildingLayout(const BuildingDescriptor& d)
        : descriptor(d),
          width(d.width),
          depth(d.depth),
          body(d.bodyHeight()),
          overhang(d.roofOverhang),
          front(-d.depth * 0.5f) {
        frontPlan.size = {width, body};
        frontPlan.color = d.wallColor;
        frontPlan.counted = true;
    }

    const BuildingDescriptor& descriptor;
    float width;
    float depth;
    float body;  // the walls' height, below the roof
    float overhang;
    float front;         // z of the facade
    float gableTop = 0;  // how far the side walls rise above the body in a gable
    WallPlan frontPlan;
    BuildingCharts charts;
    glm::vec3 smokeFrom{0};  // where stink rises from
};

// Particles cross the jets' path at up to about 9 degrees off level, so a protrusion shades a
// little more wall than its own outline; hidden bands get this much extra at each edge.
constexpr float kShadeMargin = 0.03f;
// The frame round a window's glass.
constexpr float kWindowFrame = 0.05f;

}  // namespace content
