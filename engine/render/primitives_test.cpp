/*
 * Checks on finished meshes that winding, stored normals and the outside of the shape agree, using
 * a vector computed from each triangle's corners.
 */
#include "engine/render/primitives.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Fronts face out: every triangle's winding agrees with the normals of its corners, and those
// point away from the shape's centre.
TEST(PrimitivesTest, TrianglesFaceOutwards) {
    // Flat shapes have no inside, so their centre is put one unit behind the front: below the
    // plane, and at +z for the quad, which faces -z.
    const struct {
        const char* name;
        Mesh mesh;
        glm::vec3 centre;
    } cases[] = {
        {"box", primitives::Box({2, 1, 3}), {0, 0, 0}},
        {"plane", primitives::Plane(4), {0, -1, 0}},
        {"quad", primitives::Quad(2, 1), {0, 0, 1}},
        {"cylinder", primitives::Cylinder(1, 2, 12), {0, 1, 0}},
        {"roof", primitives::GableRoof(3, 2, 1), {0, 0.3f, 0}},
    };
    for (const auto& c : cases) {
        const Mesh& m = c.mesh;
        ASSERT_EQ(m.normals.size(), m.positions.size()) << c.name;
        ASSERT_GT(m.triangleCount(), 0) << c.name;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.positions[m.indices[i]];
            const glm::vec3 b = m.positions[m.indices[i + 1]];
            const glm::vec3 cc = m.positions[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b - a, cc - a);
            const glm::vec3 middle = (a + b + cc) / 3.0f;
            // Only the sign counts, so the face vector is not normalised; a triangle without area
            // gives 0 and fails.
            EXPECT_GT(glm::dot(face, middle - c.centre), 0) << c.name << " triangle " << i / 3;
            for (size_t k = 0; k < 3; ++k) {
                // Equality would be too strict: the normals of a 12-sided cylinder lean 15 degrees
                // from its flat sides.
                EXPECT_GT(glm::dot(face, m.normals[m.indices[i + k]]), 0)
                    << c.name << " triangle " << i / 3;
            }
        }
    }
}

}  // namespace
}  // namespace engine
