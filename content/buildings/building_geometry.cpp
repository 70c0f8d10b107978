#include "content/buildings/building_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <numeric>
#include <vector>

#include "content/buildings/building_chart.h"
#include "content/buildings/building_crowns.h"
#include "content/buildings/building_fixtures.h"
#include "content/buildings/building_layout.h"
#include "content/buildings/building_openings.h"
#include "content/buildings/building_roofs.h"
#include "content/buildings/building_walls.h"
#include "content/buildings/chart_atlas.h"

namespace content {

namespace {

using glm::vec2;
using glm::vec3;

// Every part of the building as charts. The order matters twice: parts draw on the facade's plan
// over what came before them (the door over the bands), and the charts are packed and listed in
// the order they are made. The walls come last, once everything has marked the facade.
// Each step tags what it adds, in its own charts and on the facade's plan, with its part.
std::deque<Chart> BuildCharts(BuildingLayout& house) {
    const auto from = [&house](BuildingPart part) {
        house.charts.part = part;
        house.frontPlan.part = part;
    };
    from(BuildingPart::Roof);
    AddRoof(house);
    from(BuildingPart::Wall);
    AddBands(house.descriptor, house.frontPlan);
    from(BuildingPart::Windows);
    const std::vector<FrontWindow> windows = AddFrontWindows(house);
    from(BuildingPart::WindowBoxes);
    AddWindowBoxes(house, windows);
    from(BuildingPart::Door);
    AddDoor(house);
    from(BuildingPart::Balconies);
    AddBalconies(house);
    from(BuildingPart::Awning);
    AddAwning(house);
    from(BuildingPart::Chimney);
    AddChimney(house);
    from(BuildingPart::Crown);
    AddCrownAndAntenna(house);
    from(BuildingPart::Wall);
    AddWalls(house);
    return house.charts.Take();
}

}  // namespace

BuildingGeometry BuildBuildingGeometry(const BuildingDescriptor& descriptor, int maskSize) {
    BuildingLayout house(descriptor);
    std::deque<Chart> charts = BuildCharts(house);

    // The charts facing the nozzle first, so that they sit at the top of the mask; taller ones
    // before shorter ones, so that the short fill in beside them.
    std::vector<vec2> sizes;
    sizes.reserve(charts.size());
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
    out.smokeOrigin = house.smokeFrom;
    std::vector<vec2> countedUvs;
    std::vector<uint8_t> countedParts;
    std::array<float, kBuildingPartCount> partAreas{};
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
                const float area = std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
                out.countedArea += area;
                const auto part = static_cast<size_t>(tri.part);
                countedParts.push_back(static_cast<uint8_t>(part));
                partAreas[part] += area;
                out.partCentres[part] += (tri.world[0] + tri.world[1] + tri.world[2]) * (area / 3);
            }
            out.triangles.push_back(collider);
        }
    }
    for (size_t part = 0; part < partAreas.size(); ++part) {
        if (partAreas[part] > 0) {
            out.partCentres[part] /= partAreas[part];
        }
    }
    out.coverage = ErodeByOneTexel(
        paint::Coverage::FromTriangles(maskSize, maskSize, countedUvs, countedParts));
    return out;
}

}  // namespace content
