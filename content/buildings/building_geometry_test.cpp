/*
 * Builds geometry from the committed descriptors and checks it in three ways. The first test
 * rasterises the triangles' mask UVs to show that charts neither overlap nor differ in scale. The
 * second compares the counted coverage with the direction and area of the surfaces it stands for.
 * The last reduces each building to a hash and compares it with a recorded table, so it notices
 * changes that the other two would accept.
 */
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

    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one. After a failure the caller gets a default descriptor, and the
    // test runs on but is already marked as failed.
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

// The absolute value makes the winding irrelevant, so a triangle mirrored in the mask still has a
// positive area to compare with its world area.
float Area(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const glm::vec2 e1 = b - a;
    const glm::vec2 e2 = c - a;
    return std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
}

// Every texel centre inside some triangle's UVs, with the surface point it stands for: two
// triangles claiming one texel for different points would share paint that belongs to one.
struct TexelOwners {
    // One slot for each texel, row by row: a side of 512 gives 262144 slots, all empty until a
    // triangle claims them.
    explicit TexelOwners(int side) : size(side), point(static_cast<size_t>(side * side)) {}
    int size;
    std::vector<std::optional<glm::vec3>> point;
    int clashes = 0;

    // Walks the triangle's bounding box, clipped to the mask, and tests each texel centre in it. V
    // is not flipped here, unlike in the coverage lookup further down: flipping would move all
    // triangles alike and leave the clashes the same.
    void Add(const engine::MeshCollider::Triangle& t) {
        const glm::vec2 uv[3] = {t.uvA * float(size), t.uvB * float(size), t.uvC * float(size)};
        const glm::vec2 lo = glm::min(uv[0], glm::min(uv[1], uv[2]));
        const glm::vec2 hi = glm::max(uv[0], glm::max(uv[1], uv[2]));
        // Twice the signed area of a, b and p; the sign tells on which side of the edge p lies.
        const auto edge = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        // Dividing by the triangle's own signed area cancels the winding, so the three weights are
        // positive inside it either way round, and they add up to 1.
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
                // The same weights applied to the world corners give the surface point that this
                // texel paints.
                const glm::vec3 at = t.a * w0 + t.b * w1 + t.c * w2;
                auto& slot = point[static_cast<size_t>(y) * size + x];
                // Claims for nearly the same point are no clash, as with surfaces that coincide.
                // At the 35 texels per unit required below, 0.05 units is 1.75 texels.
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
        // The step of 5 picks buildings 1 and 6, the first and last of each district, which makes
        // 24 buildings in all.
        for (int building = 1; building <= 6; building += 5) {
            SCOPED_TRACE(BuildingTemplatePath(district, building));
            const BuildingGeometry g = BuildBuildingGeometry(Descriptor(district, building));
            // The collider must have one triangle for each triangle of the mesh, or jets would hit
            // something other than what is drawn.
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
                // Lengths scale by uvPerUnit, so areas scale by its square: at 0.1, a world area
                // of 2 should cover 0.02 of the mask. The small constant allows for rounding on
                // tiny triangles.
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
        // Each triangle is sampled at one texel, the one under the middle of its UVs.
        const glm::vec2 centre = (t.uvA + t.uvB + t.uvC) / 3.0f;
        const int x = static_cast<int>(centre.x * 512);
        // Coverage rows run from the top while V runs upwards, hence the flip: a V of 0.75 is row
        // 128.
        const int y = static_cast<int>((1 - centre.y) * 512);
        // Triangles under four texels are left out, since the texel at their middle may owe its
        // state to a neighbour.
        if (Area(t.uvA, t.uvB, t.uvC) * 512 * 512 < 4 ||
            !reachable[static_cast<size_t>(y) * 512 + x]) {
            continue;
        }
        ++counted;
        // The nozzle is on the negative z side. The limit of -0.3 admits sloping roofs: a pitch of
        // 45 degrees has a normal z of about -0.71, while one below about 17 degrees would fail.
        EXPECT_LT(normal.z, -0.3f) << "a counted surface faces away from the nozzle";
    }
    // Keeps the loop from passing merely because it skipped nearly everything.
    EXPECT_GT(counted, 10);
    // The facade and the front slope of the roof, less the strip under the eave.
    const BuildingDescriptor d = Descriptor(1, 1);
    EXPECT_GT(g.countedArea, d.width * d.bodyHeight() * 0.8f);
    // World area times the square of the texel density: 10 square units at 40 texels per unit make
    // 16000 texels. The 5 % allowed below, 800 here, leaves room for the border that the builder
    // erodes from the coverage.
    const float texels = g.countedArea * std::pow(g.uvPerUnit * 512, 2.0f);
    EXPECT_NEAR(g.coverage.Count(), texels, texels * 0.05f);
}

// FNV-1a over the bytes of everything the builder hands out: the mesh's vertex and index arrays,
// the collider's triangles, the mask's coverage and the figures beside them.
class GeometryHash {
public:
    // Overload resolution prefers this more specialised template for vectors. The general one
    // would hash the vector object itself, with its pointers, and give a different value on each
    // run.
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
    // Each step depends on the one before, so the order of the bytes counts as well as their
    // values. The product wraps at 64 bits, which is well defined for unsigned integers.
    void Bytes(const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            hash_ = (hash_ ^ static_cast<const uint8_t*>(data)[i]) * 0x100000001b3ull;
        }
    }
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The order of these calls is part of the result: moving, adding or removing one changes the
// hashes of all buildings. Floats are hashed bit by bit, so even a difference in rounding shows.
uint64_t HashOf(const BuildingGeometry& g) {
    GeometryHash hash;
    hash.Add(g.mesh.positions);
    hash.Add(g.mesh.normals);
    hash.Add(g.mesh.uvs);
    hash.Add(g.mesh.colors);
    hash.Add(g.mesh.indices);
    // Corners and UVs are added one by one, which keeps padding and any other members of the
    // triangle out of the hash.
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
    hash.Add(g.coverage.region);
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
// Entries must stay in the order of the test's loops, by district and then by building, because
// they are looked up by position and the name is only checked.
constexpr MeshHash kMeshHashes[] = {
    {"1_1", 0x3f16a26685619f2full},  {"1_2", 0xdf17f612ae8c7a4aull},
    {"1_3", 0x9f67f2685e7a317dull},  {"1_4", 0x0a975ace31528c3cull},
    {"1_5", 0x501fd66914a47051ull},  {"1_6", 0x18d12656741f54e6ull},
    {"2_1", 0x780798af877f6f4aull},  {"2_2", 0xd02e29f8fa4fc901ull},
    {"2_3", 0x0a9da30e41166796ull},  {"2_4", 0x709f9b69e6c8a43cull},
    {"2_5", 0x67fa7b6a987e355dull},  {"2_6", 0x8df5e6fd6ff53cf9ull},
    {"3_1", 0x55b804f74edee04aull},  {"3_2", 0x9c25cdf05fbf947eull},
    {"3_3", 0x6e77d83c31274531ull},  {"3_4", 0xa1b83195baf4686dull},
    {"3_5", 0xb05474bddd8a1b14ull},  {"3_6", 0xa43d2562c210edeaull},
    {"4_1", 0x4e90185953b6886dull},  {"4_2", 0x9c73d0156b46b29aull},
    {"4_3", 0xb61d7509fe88ed8eull},  {"4_4", 0xb98d5667f364c275ull},
    {"4_5", 0x5bf20a7233f6493eull},  {"4_6", 0x947ae3de174dfc6dull},
    {"5_1", 0x1faa8a92e025ff4bull},  {"5_2", 0xb6461de667ac5f9dull},
    {"5_3", 0x6b6e11f4a2702a59ull},  {"5_4", 0x12bb9b793bfe442aull},
    {"5_5", 0x691fca7cd58f2dcbull},  {"5_6", 0x321500d6b7609a08ull},
    {"6_1", 0x84850bcb8da3d4e8ull},  {"6_2", 0x746e2fcf72532b43ull},
    {"6_3", 0x3ec3b7bdd48b2bafull},  {"6_4", 0xffc1f086af52ea01ull},
    {"6_5", 0xa2fdae011a2232eaull},  {"6_6", 0x639fb8a1b52735b4ull},
    {"7_1", 0xced269fdec3b60c4ull},  {"7_2", 0x5d970765ecd67b61ull},
    {"7_3", 0xbc9b93836faa450aull},  {"7_4", 0xfdf5731d18bfff74ull},
    {"7_5", 0xd02847e8c4df8748ull},  {"7_6", 0x1dc7c2fb17692ebfull},
    {"8_1", 0x794afdfe0438837bull},  {"8_2", 0x0d5a0396b64ecd11ull},
    {"8_3", 0x8a80f423f01bb876ull},  {"8_4", 0xa4a24f16a21a56eeull},
    {"8_5", 0x2f21b9274fd2e729ull},  {"8_6", 0xffac03d346186ee6ull},
    {"9_1", 0x17a15d908547383full},  {"9_2", 0xa7f6b6694b5858bcull},
    {"9_3", 0x84538f9496436a04ull},  {"9_4", 0x37baf19c1decd381ull},
    {"9_5", 0xdc793d8df376f225ull},  {"9_6", 0x51cf0a8efac8d118ull},
    {"10_1", 0x509e3f55f0a12c62ull}, {"10_2", 0x802cc91fa6183a1full},
    {"10_3", 0x3aed2af0b24198e5ull}, {"10_4", 0xbecb57227b8a7bf4ull},
    {"10_5", 0xe88b2e6bf422bd4bull}, {"10_6", 0xbbdc9ab572bbfd37ull},
    {"11_1", 0x72c22aabc1228edfull}, {"11_2", 0x5f057afa52acbf4cull},
    {"11_3", 0x8b49a61220ae0c8bull}, {"11_4", 0x61c148595715072eull},
    {"11_5", 0x451fb7822482e99eull}, {"11_6", 0xd07c3a9733807fe5ull},
    {"12_1", 0x6ef35eb8891422dbull}, {"12_2", 0xca8f6295be2147caull},
    {"12_3", 0xf5342ce454e7e87aull}, {"12_4", 0x9af3cc6e6e55aa3aull},
    {"12_5", 0x22149eb16742eb0eull}, {"12_6", 0xca9eef4dccaa63acull},
};

TEST_F(BuildingGeometryTest, EveryBuildingIsBuiltExactlyAsRecorded) {
    std::string table;
    std::string changed;
    size_t index = 0;
    for (int district = 1; district <= 12; ++district) {
        for (int building = 1; building <= 6; ++building, ++index) {
            const std::string name = std::to_string(district) + "_" + std::to_string(building);
            const uint64_t hash = HashOf(BuildBuildingGeometry(Descriptor(district, building)));
            // The longest line, for a name such as 12_6, takes 37 characters and the terminator,
            // so 64 is enough.
            char line[64];
            std::snprintf(line, sizeof line, "    {\"%s\", 0x%016llxull},\n", name.c_str(),
                          static_cast<unsigned long long>(hash));
            table += line;
            // The size is tested first, so a building beyond the end of the table counts as
            // changed and nothing is read past it. Comparing with a std::string compares the text,
            // not the pointers.
            const bool same = index < std::size(kMeshHashes) &&
                              kMeshHashes[index].building == name &&
                              kMeshHashes[index].hash == hash;
            if (!same) {
                changed += " " + name;
            }
        }
    }
    // Checked once after all buildings, so a single failure names each one that differs and prints
    // the whole table, unchanged lines included, ready to paste.
    EXPECT_EQ(changed, "") << "These buildings are not built as recorded:" << changed
                           << ".\nIf their looks changed "
                           << "on purpose, replace the lines of kMeshHashes in " << __FILE__
                           << " with these:\n"
                           << table;
}

}  // namespace
}  // namespace content
