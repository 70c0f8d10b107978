/*
 * Builds the glyph quads of a view's world texts on the CPU each time it draws, and sends them to
 * the GPU as one vertex and one index array. The constructor records the vertex layout once; Draw
 * lays out each text, moves its glyphs into world space and uploads the lot. As the positions are
 * already in world space, the program is given only the view and projection matrices. The order in
 * which Draw writes a vertex's floats must match the attribute offsets set in the constructor.
 */
#include "engine/render/gl/gl_world_text_pass.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/font.h"
#include "engine/render/gl/gl_draw_state.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/ui_batch_builder.h"

namespace engine {

namespace {

// Floats per world-text vertex: position 3, uv 2, colour 4, outline colour 4.
constexpr int kTextFloats = 13;

}  // namespace

GlWorldTextPass::GlWorldTextPass()
    : program_(
          GlProgram::BuiltIn(gl_shaders::kTextVertex, gl_shaders::kTextFragment, "world text")) {
    glBindVertexArray(buffer_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.vbo);
    // The vertex array remembers this binding, and each attribute pointer remembers the array
    // buffer bound when it is set, so both come after binding the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_.ibo);
    // 13 floats of 4 bytes make 52 bytes per vertex, with uv at byte 12, colour at 20 and outline
    // at 36.
    constexpr GLsizei kTextStride = kTextFloats * sizeof(float);
    glEnableVertexAttribArray(kGlPosition);
    glVertexAttribPointer(kGlPosition, 3, GL_FLOAT, GL_FALSE, kTextStride, nullptr);
    glEnableVertexAttribArray(kGlUv);
    glVertexAttribPointer(kGlUv, 2, GL_FLOAT, GL_FALSE, kTextStride,
                          GlBufferOffset(3 * sizeof(float)));
    glEnableVertexAttribArray(kGlColor);
    glVertexAttribPointer(kGlColor, 4, GL_FLOAT, GL_FALSE, kTextStride,
                          GlBufferOffset(5 * sizeof(float)));
    glEnableVertexAttribArray(kGlOutline);
    glVertexAttribPointer(kGlOutline, 4, GL_FLOAT, GL_FALSE, kTextStride,
                          GlBufferOffset(9 * sizeof(float)));
    glBindVertexArray(0);
}

void GlWorldTextPass::Draw(const FrameDescription& frame, const ViewDescription& view,
                           const GlViewUniforms& uniforms, GlTextureCache& textures,
                           FrameStats& stats) {
    // One atlas for one draw call: the bold font serves every world text.
    const Font* font = frame.font.get();
    const std::shared_ptr<Texture> atlas = font ? font->atlasIfBaked() : nullptr;
    if (view.texts.empty() || !atlas || program_.failed) {
        return;
    }
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    for (const WorldTextDraw& t : view.texts) {
        // The layout box is centred on the object's origin: a box of 4 by 2 runs from (-2, -1) to
        // (2, 1).
        const glm::vec2 half = t.boxSize * 0.5f;
        const TextLayout layout =
            font->Layout(t.text, t.fontSize, -half, half, t.alignment, t.boxSize.x > 0);
        UiGeometry g;
        g.batches.emplace_back();
        AppendGlyphs(g, layout, atlas, t.color, t.outlineColor);
        // Each text's geometry numbers its vertices from zero, so its indices are shifted past
        // those already gathered: after 52 floats, which are 4 vertices, index 0 becomes 4.
        const auto base = static_cast<uint32_t>(vertices.size() / kTextFloats);
        for (const UiVertex& v : g.vertices) {
            const glm::vec4 p = t.model * glm::vec4(v.position, 0, 1);
            vertices.insert(vertices.end(),
                            {p.x, p.y, p.z, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b,
                             v.color.a, v.outline.r, v.outline.g, v.outline.b, v.outline.a});
        }
        for (uint32_t i : g.indices) {
            indices.push_back(base + i);
        }
    }
    // Texts that produce no glyphs leave nothing to upload, and the draw call is not counted.
    if (indices.empty()) {
        return;
    }
    glUseProgram(program_.id);
    glUniformMatrix4fv(program_.Location("u_view"), 1, GL_FALSE, glm::value_ptr(uniforms.view));
    glUniformMatrix4fv(program_.Location("u_projection"), 1, GL_FALSE,
                       glm::value_ptr(uniforms.projection));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.For(atlas));
    SetPremultipliedBlend();
    glBindVertexArray(buffer_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    // Goes to the index buffer recorded in the vertex array bound above; no separate bind is
    // needed.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(indices.size() / 3);
}

}  // namespace engine
