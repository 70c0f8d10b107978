/*
 * Joins meshes and rewrites their colours or normals, raising the version at the end of each
 * change.
 */
#include "engine/render/mesh.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {

// Extends one optional vertex array, which stays empty if both sides are. Otherwise missing values
// are filled in, so it keeps one per vertex: 3 vertices without colours joined to 3 red ones give
// 3 white, then 3 red.
template <class T>
void AppendOrFill(std::vector<T>& to, const std::vector<T>& from, size_t oldCount, size_t added,
                  T fill) {
    if (to.empty() && from.empty()) {
        return;
    }
    to.resize(oldCount, fill);
    if (from.size() == added) {
        to.insert(to.end(), from.begin(), from.end());
    } else {
        to.resize(oldCount + added, fill);
    }
}

}  // namespace

void Mesh::Append(const Mesh& other, glm::vec3 offset) {
    const size_t base = positions.size();
    const size_t added = other.positions.size();
    AppendOrFill(normals, other.normals, base, added, glm::vec3(0, 1, 0));
    AppendOrFill(uvs, other.uvs, base, added, glm::vec2(0));
    AppendOrFill(colors, other.colors, base, added, glm::vec4(1));
    for (const glm::vec3& p : other.positions) {
        positions.push_back(p + offset);
    }
    for (uint32_t index : other.indices) {
        // Index 1 of a part appended after 3 vertices becomes 4.
        indices.push_back(static_cast<uint32_t>(base) + index);
    }
    MarkChanged();
}

void Mesh::SetColor(glm::vec4 color) {
    colors.assign(positions.size(), color);
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh
        // more in the sum.
        const glm::vec3 n = glm::cross(b - a, c - a);
        for (size_t k = 0; k < 3; ++k) {
            normals[indices[i + k]] += n;
        }
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // A vertex in no triangle, or whose normals cancel out, gets up instead of a division by
        // zero.
        n = length > 0 ? n / length : glm::vec3(0, 1, 0);
    }
    MarkChanged();
}

}  // namespace engine
