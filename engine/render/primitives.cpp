/*
 * Builds simple meshes face by face: the shape functions list corners, and two helpers append them
 * with normal, colour, UVs and indices. Faces do not share vertices, so each can keep its own flat
 * normal. The order of the corners decides both the winding and the normal, so reversing it turns
 * a face around. The cylinder writes its side quads itself, because their normals differ from
 * corner to corner.
 */
#include "engine/render/primitives.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine::primitives {

namespace {

constexpr float kPi = 3.14159265358979f;

// One flat quad a-b-c-d (in order around its edge) with its own normal.
void AddQuad(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    // Taken from a, b and c alone, so d must lie in their plane, and the three must not be on one
    // line or there is no length to normalise.
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    for (const glm::vec3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
        mesh.colors.push_back(color);
    }
    mesh.uvs.insert(mesh.uvs.end(), {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
    // Splits the quad along a-c: with 4 vertices already there, the triangles are 4, 5, 6 and 4,
    // 6, 7.
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// One flat triangle, its corners clockwise as seen from the front; b gets the top middle of the
// picture.
void AddTriangle(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    for (const glm::vec3& p : {a, b, c}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
        mesh.colors.push_back(color);
    }
    mesh.uvs.insert(mesh.uvs.end(), {{0, 1}, {0.5f, 0}, {1, 1}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

}  // namespace

// In this left-handed space cross(b - a, c - a) points outwards when a, b, c run clockwise seen
// from outside; every face below is listed that way.
Mesh Box(glm::vec3 size, glm::vec4 color) {
    const glm::vec3 h = size * 0.5f;
    Mesh m;
    // front (-z), back (+z), left (-x), right (+x), bottom (-y), top (+y)
    AddQuad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, color);
    AddQuad(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, color);
    AddQuad(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, color);
    AddQuad(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, color);
    AddQuad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, color);
    AddQuad(m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, color);
    return m;
}

Mesh Plane(float size, glm::vec4 color) {
    const float h = size * 0.5f;
    Mesh m;
    // For size 4 the edges from the first corner are (0, 0, 4) and (4, 0, 4); their cross product
    // (0, 16, 0) points up.
    AddQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, color);
    return m;
}

Mesh Quad(float width, float height, glm::vec4 color) {
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    Mesh m;
    AddQuad(m, {-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}, color);
    return m;
}

Mesh Cylinder(float radius, float height, int segments, glm::vec4 color) {
    Mesh m;
    // Fewer than three sides would enclose no space.
    segments = segments < 3 ? 3 : segments;
    auto rim = [&](int i, float y) {
        // The angle runs from +x towards +z: with 4 segments, point 1 lies on the z axis. Point
        // `segments` closes the circle.
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(radius * std::cos(a), y, radius * std::sin(a));
    };
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 b0 = rim(i, 0), b1 = rim(i + 1, 0);
        const glm::vec3 t0 = rim(i, height), t1 = rim(i + 1, height);
        // Side quads get smooth normals so a many-sided cylinder reads round.
        const auto base = static_cast<uint32_t>(m.positions.size());
        // Normals point straight away from the axis, so neighbouring quads agree along their
        // common edge. This needs a radius other than zero.
        const glm::vec3 n0 = glm::normalize(glm::vec3(b0.x, 0, b0.z));
        const glm::vec3 n1 = glm::normalize(glm::vec3(b1.x, 0, b1.z));
        m.positions.insert(m.positions.end(), {b0, t0, t1, b1});
        m.normals.insert(m.normals.end(), {n0, n0, n1, n1});
        m.colors.insert(m.colors.end(), 4, color);
        m.uvs.insert(m.uvs.end(), {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        // The caps are fans around their centres. The top takes t1 before t0 and the bottom b0
        // before b1, so one faces up and the other down.
        AddTriangle(m, glm::vec3(0, height, 0), t1, t0, color);
        AddTriangle(m, glm::vec3(0, 0, 0), b0, b1, color);
    }
    return m;
}

Mesh GableRoof(float width, float depth, float height, glm::vec4 color) {
    const float w = width * 0.5f;
    const float d = depth * 0.5f;
    Mesh m;
    const glm::vec3 ridgeLeft{-w, height, 0}, ridgeRight{w, height, 0};
    // Two slopes meet at the ridge and two triangles close the ends; the underside stays open.
    AddQuad(m, {-w, 0, -d}, ridgeLeft, ridgeRight, {w, 0, -d}, color);
    AddQuad(m, {w, 0, d}, ridgeRight, ridgeLeft, {-w, 0, d}, color);
    AddTriangle(m, {-w, 0, d}, ridgeLeft, {-w, 0, -d}, color);
    AddTriangle(m, {w, 0, -d}, ridgeRight, {w, 0, d}, color);
    return m;
}

}  // namespace engine::primitives
