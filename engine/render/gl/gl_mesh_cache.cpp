/*
 * Keeps one vertex array with an interleaved vertex buffer and an index buffer for each mesh asked
 * for. For creates the GL objects at the first request and refills them whenever the stored
 * version differs from the mesh's own. Sweep and the destructor free copies through the same
 * helper.
 */
#include "engine/render/gl/gl_mesh_cache.h"

#include <vector>

#include "engine/render/gl/gl_draw_state.h"

namespace engine {

namespace {

void ReleaseGpuMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
}

void MakeMeshBuffers(GpuMesh& gpu) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    // Twelve floats make a 48-byte vertex; the loop puts slots 0 to 3 at byte offsets 0, 12, 24
    // and 32. UploadMesh must write its floats in this same order.
    const GLsizei stride = 12 * sizeof(float);
    const GLint sizes[] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint slot = 0; slot < 4; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, sizes[slot], GL_FLOAT, GL_FALSE, stride,
                              GlBufferOffset(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[slot]);
    }
}

void UploadMesh(GpuMesh& gpu, const Mesh& mesh) {
    const size_t n = mesh.positions.size();
    std::vector<float> data;
    data.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = mesh.positions[i];
        const glm::vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0);
        const glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1);
        data.insert(data.end(),
                    {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    // Indices past the vertices would read outside the buffer: drop those triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Stops before an incomplete last triangle: with 7 indices it visits 0 and 3 and ignores the
    // seventh.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n) {
            indices.insert(indices.end(), mesh.indices.begin() + static_cast<long>(i),
                           mesh.indices.begin() + static_cast<long>(i) + 3);
        }
    }
    // The vertex array remembers its index buffer, so binding it is enough for the element upload
    // below; the GL_ARRAY_BUFFER binding is not part of it and is set separately.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.version = mesh.version();
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, m] : meshes_) {
        ReleaseGpuMesh(m);
    }
}

GpuMesh* GlMeshCache::For(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) {
        return nullptr;
    }
    GpuMesh& gpu = meshes_[mesh];
    if (!gpu.vao) {
        MakeMeshBuffers(gpu);
    }
    // A new entry holds version 0, so it is filled only when the mesh reports another number.
    if (gpu.version != mesh->version()) {
        UploadMesh(gpu, *mesh);
    }
    // The count is zero when every triangle was dropped; the entry stays, so an unchanged mesh is
    // not filtered again.
    return gpu.indexCount > 0 ? &gpu : nullptr;
}

void GlMeshCache::Sweep() {
    SweepGpuMap(meshes_, [](GpuMesh& m) { ReleaseGpuMesh(m); });
}

}  // namespace engine
