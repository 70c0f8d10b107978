#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>

#include "engine/render/gl/gl_gpu_map.h"
#include "engine/render/mesh.h"

namespace engine {

// A mesh's GPU copy: position 3, normal 3, uv 2, colour 4 per vertex, and its triangles.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    GLsizei indexCount = 0;
};

// The meshes' GPU copies: uploaded on first draw and again after they change; freed by the sweep
// after their meshes go. Made, used and destroyed with a current context.
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy to draw `mesh` with; nullptr when it has no whole triangle to draw.
    GpuMesh* For(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies whose meshes are gone.
    void Sweep();
    int size() const { return static_cast<int>(meshes_.size()); }

private:
    GpuMap<Mesh, GpuMesh> meshes_;
};

}  // namespace engine
