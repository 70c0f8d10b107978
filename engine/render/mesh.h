#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Triangles in an object's local space: one position, normal, UV and colour per vertex, and
// three indices per triangle. A triangle's front is the side from which its corners run
// clockwise (left-handed space, as space.h has it); then cross(b - a, c - a) points out of the
// front. Materials draw fronts only unless they are double-sided. Arrays other than positions may
// be empty: normals then default to up, UVs to zero, colours to white.
class Mesh {
public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;

    // Call after changing the arrays, so the renderer uploads them again.
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // Appends `other` with its vertices moved by `offset` (a builder's way to join parts).
    void Append(const Mesh& other, glm::vec3 offset = glm::vec3(0));
    // Sets every vertex colour.
    void SetColor(glm::vec4 color);
    // Smooth normals from the triangles, for meshes built without them.
    void RecalculateNormals();

private:
    uint64_t version_ = 1;
};

}  // namespace engine
