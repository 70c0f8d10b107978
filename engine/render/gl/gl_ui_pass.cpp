/*
 * Draws the UI on top of whatever the target already holds. Each call turns the frame's items into
 * vertices, indices and batches, uploads them whole, then draws the batches in order, with one
 * program for those that have a texture and a cheaper one for those that do not. The vertex layout
 * is recorded once, at construction, so both programs have to take the same attributes.
 */
#include "engine/render/gl/gl_ui_pass.h"

#include <cstddef>

#include "engine/render/gl/gl_draw_state.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/ui_batch_builder.h"

namespace engine {

GlUiPass::GlUiPass()
    : program_(GlProgram::BuiltIn(gl_shaders::kUiVertex, gl_shaders::kUiFragment, "ui")),
      plain_(GlProgram::BuiltIn(gl_shaders::kUiVertex, gl_shaders::kUiPlainFragment, "ui plain")) {
    glBindVertexArray(buffer_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.vbo);
    // The vertex array remembers this binding, so it must be made while the array is bound. The
    // GL_ARRAY_BUFFER binding is not remembered, which is why Draw binds the vertex buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(kGlPosition);
    glVertexAttribPointer(kGlPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          GlBufferOffset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(kGlUv);
    glVertexAttribPointer(kGlUv, 2, GL_FLOAT, GL_FALSE, stride,
                          GlBufferOffset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(kGlColor);
    glVertexAttribPointer(kGlColor, 4, GL_FLOAT, GL_FALSE, stride,
                          GlBufferOffset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(kGlMode);
    // Sent as a float: the fragment shader splits the modes at 0.5 and 1.5, well clear of 0, 1 and
    // 2.
    glVertexAttribPointer(kGlMode, 1, GL_FLOAT, GL_FALSE, stride,
                          GlBufferOffset(offsetof(UiVertex, mode)));
    glEnableVertexAttribArray(kGlOutline);
    glVertexAttribPointer(kGlOutline, 4, GL_FLOAT, GL_FALSE, stride,
                          GlBufferOffset(offsetof(UiVertex, outline)));
    glBindVertexArray(0);
}

void GlUiPass::Draw(const FrameDescription& frame, const GlTarget& target, GlTextureCache& textures,
                    FrameStats& stats) {
    // One frame can need both programs, so if either failed the whole UI is left out.
    if (!frame.ui || frame.ui->items.empty() || program_.failed || plain_.failed) {
        return;
    }
    // The first frames are shown without their text rather than wait for the font's atlas.
    const UiGeometry g = BuildUiGeometry(*frame.ui, frame.font.get(), false);
    if (g.indices.empty()) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // The scene's depth must not hide the UI; its batches cover one another in drawing order
    // alone.
    glDisable(GL_DEPTH_TEST);
    SetPremultipliedBlend();
    for (GlProgram* program : {&plain_, &program_}) {
        glUseProgram(program->id);
        // Positions are in target pixels: x 270 on a target 1080 wide becomes 270 / 1080 * 2 - 1 =
        // -0.5.
        glUniform2f(program->Location("u_screen"), static_cast<float>(target.width),
                    static_cast<float>(target.height));
        glUniform1f(program->Location("u_flip"), target.flip ? -1.0f : 1.0f);
    }
    // True only because the loop above ends with this program; reordering its list would leave the
    // first textured batch drawn with the wrong one.
    const GlProgram* current = &program_;
    glBindVertexArray(buffer_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(UiVertex)),
                 g.vertices.data(), GL_STREAM_DRAW);
    // Fills the index buffer that came with the vertex array bound above.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)), g.indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& batch : g.batches) {
        const GlProgram* program = batch.texture ? &program_ : &plain_;
        if (program != current) {
            current = program;
            glUseProgram(program->id);
        }
        if (batch.texture) {
            glBindTexture(GL_TEXTURE_2D, textures.For(batch.texture));
        }
        // The offset is in bytes: a batch starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       GlBufferOffset(batch.firstIndex * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(batch.indexCount / 3);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
