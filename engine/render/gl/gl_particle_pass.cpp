/*
 * Draws particle batches as instanced quads. The constructor records the attribute layout once in
 * a vertex array, over a fixed corner buffer and an instance buffer. Draw then packs each batch
 * into eight floats per particle, refills the instance buffer and issues one call. Textures come
 * from the cache passed in, which also serves the built-in dot.
 */
#include "engine/render/gl/gl_particle_pass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/gl_draw_state.h"
#include "engine/render/gl/gl_shaders.h"

namespace engine {

namespace {

// A round dot fading to its edge, for particles without a picture of their own.
std::shared_ptr<Texture> MakeDotTexture() {
    constexpr int kSize = 64;
    Image image;
    image.width = image.height = kSize;
    // Fills all channels with 255, so the loop only has to write alpha and the dot stays white,
    // taking no tint of its own.
    image.rgba.resize(static_cast<size_t>(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Maps the pixel's centre to -1..1: for 64 pixels, x = 0 gives about -0.984 and x = 63
            // about 0.984, so the dot is symmetrical.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Opaque up to r = 0.6, then falling linearly to zero at r = 1: r = 0.8 gives 0.5,
            // stored as 127. The clamp keeps the corners, where r exceeds 1, from going negative.
            const float a = std::clamp((1.0f - r) * 2.5f, 0.0f, 1.0f);
            image.rgba[(static_cast<size_t>(y) * kSize + x) * 4 + 3] =
                static_cast<uint8_t>(a * 255);
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

}  // namespace

// A shared quad of corners, then per instance centre 3, size 1, colour 4.
GlParticlePass::GlParticlePass()
    : program_(GlProgram::BuiltIn(gl_shaders::kParticleVertex, gl_shaders::kParticleFragment,
                                  "particles")),
      dot_(MakeDotTexture()) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    // The corners run around the quad's edge, the order a four-vertex triangle fan needs.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // A divisor of 1 advances these slots once per particle, while slot 0 keeps the default and
    // advances per corner.
    for (GLuint slot = 1; slot <= 3; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    // Each pointer call captures the buffer bound at that moment, so instances_ must be bound by
    // now. The 32-byte stride and offsets 0, 12 and 16 must match the order in which Draw packs
    // its floats.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          GlBufferOffset(3 * sizeof(float)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          GlBufferOffset(4 * sizeof(float)));
    glBindVertexArray(0);
}

GlParticlePass::~GlParticlePass() {
    glDeleteProgram(program_.id);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &instances_);
}

void GlParticlePass::Draw(const ViewDescription& view, const GlViewUniforms& uniforms,
                          GlTextureCache& textures, FrameStats& stats) {
    if (view.particles.empty() || program_.failed) {
        return;
    }
    std::vector<float> data;
    for (const ParticleBatch* batch : view.particles) {
        data.clear();
        data.reserve(batch->positions.size() * 8);
        for (size_t i = 0; i < batch->positions.size(); ++i) {
            const glm::vec3 p = batch->positions[i];
            // Sizes and colours may be shorter than positions; the particles left over get size 1
            // and white.
            const float size = i < batch->sizes.size() ? batch->sizes[i] : 1.0f;
            const glm::vec4 c = i < batch->colors.size() ? batch->colors[i] : glm::vec4(1);
            data.insert(data.end(), {p.x, p.y, p.z, size, c.r, c.g, c.b, c.a});
        }
        glUseProgram(program_.id);
        glUniformMatrix4fv(program_.Location("u_view"), 1, GL_FALSE, glm::value_ptr(uniforms.view));
        glUniformMatrix4fv(program_.Location("u_projection"), 1, GL_FALSE,
                           glm::value_ptr(uniforms.projection));
        glUniform3fv(program_.Location("u_right"), 1, glm::value_ptr(uniforms.cameraRight));
        glUniform3fv(program_.Location("u_up"), 1, glm::value_ptr(uniforms.cameraUp));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures.For(batch->texture ? batch->texture : dot_));
        SetBlend(batch->blend == BlendMode::Opaque ? BlendMode::Transparent : batch->blend);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // Gives the same buffer name a new store for each batch, so the pointers recorded in the
        // vertex array stay valid and draws already issued keep their data.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        const auto count = static_cast<GLsizei>(batch->positions.size());
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, count);
        ++stats.drawCalls;
        // A fan of four corners is two triangles, so 300 particles add 600 triangles and one draw
        // call.
        stats.triangles += 2 * count;
    }
}

}  // namespace engine
