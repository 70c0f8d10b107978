#include "content/buildings/building_geometry.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

// FNV-1a over the bytes of everything the builder hands out: the mesh's vertex and index arrays,
// the collider's triangles, the mask's coverage and the figures beside them.
class GeometryHash {
public:
    template <typename T>
    void Add(const std::vector<T>& values) {
        Bytes(values.data(), values.size() * sizeof(T));
    }
    template <typename T>
    void Add(const T& value) {
        Bytes(&value, sizeof(T));
    }
    uint64_t value() const { return hash_; }

private:
    void Bytes(const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            hash_ = (hash_ ^ static_cast<const uint8_t*>(data)[i]) * 0x100000001b3ull;
        }
    }
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

uint64_t HashOf(const BuildingGeometry& g) {
    GeometryHash hash;
    hash.Add(g.mesh.positions);
    hash.Add(g.mesh.normals);
    hash.Add(g.mesh.uvs);
    hash.Add(g.mesh.colors);
    hash.Add(g.mesh.indices);
    for (const engine::MeshCollider::Triangle& t : g.triangles) {
        for (const glm::vec3& p : {t.a, t.b, t.c}) {
            hash.Add(p);
        }
        for (const glm::vec2& uv : {t.uvA, t.uvB, t.uvC}) {
            hash.Add(uv);
        }
    }
    hash.Add(g.coverage.width);
    hash.Add(g.coverage.height);
    hash.Add(g.coverage.reachable);
    hash.Add(g.uvPerUnit);
    hash.Add(g.countedArea);
    hash.Add(g.smokeOrigin);
    return hash.value();
}

// The hash of each building's geometry, district by district, as the builder made it when the
// looks were last changed on purpose. Any change to the builder that is meant to leave every
// building as it was must keep these; one that changes a building's shape or colours on purpose
// updates them with the lines the failing test prints.
struct MeshHash {
    const char* building;
    uint64_t hash;
};
constexpr MeshHash kMeshHashes[] = {
    {"1_1", 0xe30c3f3810aee41aull},  {"1_2", 0xcd2ef9022691c77bull},
    {"1_3", 0x60713d4a22036f29ull},  {"1_4", 0xbf2ba916195e9c52ull},
    {"1_5", 0xe26d7784a5360fe3ull},  {"1_6", 0x8c5e1b3debed42c3ull},
    {"2_1", 0x23ad2a6dcc7acfc4ull},  {"2_2", 0xe1af1129d3afae52ull},
    {"2_3", 0x2cb7d5ee665a6dbbull},  {"2_4", 0xa4a367054e41bb70ull},
    {"2_5", 0xdf28301961ff78a9ull},  {"2_6", 0x28877cf68df81f7aull},
    {"3_1", 0x527364e9b5193584ull},  {"3_2", 0x6a2b32595078bfe0ull},
    {"3_3", 0xff17f3291f9396b6ull},  {"3_4", 0xeec158295ad1eb7aull},
    {"3_5", 0x7047f0e1e8ef5eeeull},  {"3_6", 0xc650237807656c85ull},
    {"4_1", 0xac9b5eb38e15429aull},  {"4_2", 0xa380e0b74eadee19ull},
    {"4_3", 0xaf2241cf9c600f28ull},  {"4_4", 0x95697c8c760ea152ull},
    {"4_5", 0xea5544f819b3d47full},  {"4_6", 0x629e75c60d2e3bbaull},
    {"5_1", 0x161c1de0ac6f41d6ull},  {"5_2", 0x0d1286342bf41c15ull},
    {"5_3", 0xc0707fd650ca8581ull},  {"5_4", 0x17a02faa7ef6a992ull},
    {"5_5", 0x8dc1c4a1703153d6ull},  {"5_6", 0x845d457657cbd70cull},
    {"6_1", 0x926f81784a8db20full},  {"6_2", 0x6c0eeb88ab8f719cull},
    {"6_3", 0x235ae22a860ea395ull},  {"6_4", 0xb7957f6cb1071023ull},
    {"6_5", 0x4a941c2f481758c7ull},  {"6_6", 0xfcddfeff96d43659ull},
    {"7_1", 0x2f91c77e4b23f4d9ull},  {"7_2", 0xdc906535122b6abcull},
    {"7_3", 0xe96ea55734893bc8ull},  {"7_4", 0x043ffdcd34e17a02ull},
    {"7_5", 0x35f1ea3ed2bbb96cull},  {"7_6", 0xc15c17026444722cull},
    {"8_1", 0x284531819f77f3ffull},  {"8_2", 0xf6d4569467e825f0ull},
    {"8_3", 0x3001528becd33c99ull},  {"8_4", 0x304f48db908ab168ull},
    {"8_5", 0xe1a018bdb6327f23ull},  {"8_6", 0xfae94301641940c6ull},
    {"9_1", 0xec2db3efc0ceabdfull},  {"9_2", 0xeec244f7eb1c77b8ull},
    {"9_3", 0x2a0444062dc21328ull},  {"9_4", 0x9a021e0a08176686ull},
    {"9_5", 0x6ff20d4feb6e090bull},  {"9_6", 0x5ee54d1b7df160e2ull},
    {"10_1", 0xf7947ad016e9c603ull}, {"10_2", 0xb1df7301f1ad2bfcull},
    {"10_3", 0xd19e163b758d4bd8ull}, {"10_4", 0xd9851e357e25afdbull},
    {"10_5", 0x23d89650d0fbb177ull}, {"10_6", 0xf4087ba038b532dbull},
    {"11_1", 0x928584743953acf0ull}, {"11_2", 0xe0960ea014cc0d2eull},
    {"11_3", 0x64b1cba196aeb6e3ull}, {"11_4", 0x4dedaccbf07e9b41ull},
    {"11_5", 0x814ca0f8e5972bb1ull}, {"11_6", 0x8ef2264df298c97aull},
    {"12_1", 0x97b02a3e2b275909ull}, {"12_2", 0x602c54506920482eull},
    {"12_3", 0x35d7ab49683a89d7ull}, {"12_4", 0x004e987679626beaull},
    {"12_5", 0x86b5122ce3c1e49cull}, {"12_6", 0xf250acdd10b3c4f9ull},
};

TEST_F(BuildingGeometryTest, EveryBuildingIsBuiltExactlyAsRecorded) {
    std::string table;
    std::string changed;
    size_t index = 0;
    for (int district = 1; district <= 12; ++district) {
        for (int building = 1; building <= 6; ++building, ++index) {
            const std::string name = std::to_string(district) + "_" + std::to_string(building);
            const uint64_t hash = HashOf(BuildBuildingGeometry(Descriptor(district, building)));
            char line[64];
            std::snprintf(line, sizeof line, "    {\"%s\", 0x%016llxull},\n", name.c_str(),
                          static_cast<unsigned long long>(hash));
            table += line;
            const bool same = index < std::size(kMeshHashes) &&
                              kMeshHashes[index].building == name &&
                              kMeshHashes[index].hash == hash;
            if (!same) {
                changed += " " + name;
            }
        }
    }
    EXPECT_EQ(changed, "") << "These buildings are not built as recorded:" << changed
                           << ".\nIf their looks changed "
                           << "on purpose, replace the lines of kMeshHashes in " << __FILE__
                           << " with these:\n"
                           << table;
}

}  // namespace
}  // namespace content
