#include "content/buildings/building_geometry.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "content/buildings/building_templates.h"
#include "content/content.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

class BuildingGeometryTest : public engine::testing::EngineTest {
protected:
    BuildingGeometryTest() { RegisterContent(engine); }

    BuildingDescriptor Descriptor(int district, int building) {
        const auto text = engine::Assets::Find<engine::TextAsset>(
            "buildings/" + BuildingTemplatePath(district, building));
        EXPECT_NE(text, nullptr);
        std::string error;
        auto d = BuildingDescriptor::Parse(text ? text->text : "", error);
        EXPECT_TRUE(d) << error;
        return d ? *d : BuildingDescriptor{};
    }
};

float Area(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return glm::length(glm::cross(b - a, c - a)) * 0.5f;
}

float Area(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const glm::vec2 e1 = b - a;
    const glm::vec2 e2 = c - a;
    return std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
}

// Every texel centre inside some triangle's UVs, with the surface point it stands for: two
// triangles claiming one texel for different points would share paint that belongs to one.
struct TexelOwners {
    explicit TexelOwners(int side) : size(side), point(static_cast<size_t>(side * side)) {}
    int size;
    std::vector<std::optional<glm::vec3>> point;
    int clashes = 0;

    void Add(const engine::MeshCollider::Triangle& t) {
        const glm::vec2 uv[3] = {t.uvA * float(size), t.uvB * float(size), t.uvC * float(size)};
        const glm::vec2 lo = glm::min(uv[0], glm::min(uv[1], uv[2]));
        const glm::vec2 hi = glm::max(uv[0], glm::max(uv[1], uv[2]));
        const auto edge = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        const float area = edge(uv[0], uv[1], uv[2]);
        for (int y = std::max(0, int(lo.y)); y <= std::min(size - 1, int(hi.y)); ++y) {
            for (int x = std::max(0, int(lo.x)); x <= std::min(size - 1, int(hi.x)); ++x) {
                const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float w0 = edge(uv[1], uv[2], p) / area;
                const float w1 = edge(uv[2], uv[0], p) / area;
                const float w2 = edge(uv[0], uv[1], p) / area;
                if (w0 < 1e-4f || w1 < 1e-4f || w2 < 1e-4f) {
                    continue;  // on an edge shared with a neighbour of the same chart
                }
                const glm::vec3 at = t.a * w0 + t.b * w1 + t.c * w2;
                auto& slot = point[static_cast<size_t>(y) * size + x];
                if (slot && glm::length(*slot - at) > 0.05f) {
                    ++clashes;
                }
                slot = at;
            }
        }
    }
};

TEST_F(BuildingGeometryTest, ChartsDoNotOverlapAndShareOneTexelDensity) {
    for (int district = 1; district <= 12; ++district) {
        for (int building = 1; building <= 6; building += 5) {
            SCOPED_TRACE(BuildingTemplatePath(district, building));
            const BuildingGeometry g = BuildBuildingGeometry(Descriptor(district, building));
            ASSERT_EQ(g.mesh.triangleCount(), static_cast<int>(g.triangles.size()));
            TexelOwners owners(512);
            for (const auto& t : g.triangles) {
                for (glm::vec2 uv : {t.uvA, t.uvB, t.uvC}) {
                    ASSERT_GE(uv.x, 0.0f);
                    ASSERT_LE(uv.x, 1.0f);
                    ASSERT_GE(uv.y, 0.0f);
                    ASSERT_LE(uv.y, 1.0f);
                }
                const float world = Area(t.a, t.b, t.c);
                const float mask = Area(t.uvA, t.uvB, t.uvC);
                ASSERT_NEAR(mask, world * g.uvPerUnit * g.uvPerUnit, 1e-3f * world + 1e-7f);
                owners.Add(t);
            }
            EXPECT_EQ(owners.clashes, 0);
            // The mask is well used: at least 35 texels per world unit.
            EXPECT_GT(g.uvPerUnit * 512, 35.0f);
        }
    }
}

TEST_F(BuildingGeometryTest, CountedTexelsLieOnSurfacesFacingTheNozzle) {
    const BuildingGeometry g = BuildBuildingGeometry(Descriptor(1, 1));
    const auto& reachable = g.coverage.reachable;
    int counted = 0;
    for (const auto& t : g.triangles) {
        const glm::vec3 normal = glm::normalize(glm::cross(t.b - t.a, t.c - t.a));
        const glm::vec2 centre = (t.uvA + t.uvB + t.uvC) / 3.0f;
        const int x = static_cast<int>(centre.x * 512);
        const int y = static_cast<int>((1 - centre.y) * 512);
        if (Area(t.uvA, t.uvB, t.uvC) * 512 * 512 < 4 ||
            !reachable[static_cast<size_t>(y) * 512 + x]) {
            continue;
        }
        ++counted;
        EXPECT_LT(normal.z, -0.3f) << "a counted surface faces away from the nozzle";
    }
    EXPECT_GT(counted, 10);
    // The facade and the front slope of the roof, less the strip under the eave.
    const BuildingDescriptor d = Descriptor(1, 1);
    EXPECT_GT(g.countedArea, d.width * d.bodyHeight() * 0.8f);
    const float texels = g.countedArea * std::pow(g.uvPerUnit * 512, 2.0f);
    EXPECT_NEAR(g.coverage.Count(), texels, texels * 0.05f);
}

}  // namespace
}  // namespace content
