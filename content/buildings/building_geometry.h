#pragma once

#include <array>
#include <vector>

#include "content/buildings/building_descriptor.h"
#include "content/buildings/building_parts.h"
#include "engine/particles/collider.h"
#include "engine/render/mesh.h"
#include "packages/paint/paintable_surface.h"

namespace content {

// A building's shape in its own space, ready for its renderer, collider and paintable surface.
// Every flat part of the building has a chart of its own in the mask, all at one texel density,
// so a brush of a given world radius paints the same size everywhere; the charts of surfaces that
// face the nozzle come first (top of the mask). Vertex colours are the washed colours; a vertex
// alpha below 1 marks glass.
struct BuildingGeometry {
    engine::Mesh mesh;
    // The mesh's triangles with the same mask UVs, for the collider the jets hit.
    std::vector<engine::MeshCollider::Triangle> triangles;
    // The texels that count towards the painted share: the parts of the surfaces facing the
    // nozzle that its jets can reach. Walls behind balconies, window boxes, awnings and eaves,
    // sides, backs and undersides are left out, so that every building can be painted to 100 %.
    // Its regions are the parts (BuildingPart) the counted texels lie on.
    paint::Coverage coverage;
    // The middle of each part's counted surfaces, by area (the origin for a part with none).
    std::array<glm::vec3, kBuildingPartCount> partCentres{};
    // Mask UV units per world unit, the same over every chart.
    float uvPerUnit = 0.1f;
    // World area of the counted surfaces.
    float countedArea = 0;
    // Where stink rises from: the chimney top, or above the roof.
    glm::vec3 smokeOrigin{0};
};

BuildingGeometry BuildBuildingGeometry(const BuildingDescriptor& descriptor, int maskSize = 512);

}  // namespace content
