#pragma once

#include "engine/render/frame.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_stream_buffer.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_view.h"
#include "engine/render/renderer.h"

namespace engine {

// The frame's UI draw list over everything in the target, neither tested against nor written to
// the depth buffer: one buffer of the whole list's geometry (ui_batch_builder.h), one draw call
// per batch: a picture's by the program that reads it, a plain one's by one that reads none
// (on a rasteriser on the CPU the read is most of a UI pixel's cost). Made, used and destroyed
// with a current context.
class GlUiPass {
public:
    GlUiPass();
    ~GlUiPass() {
        glDeleteProgram(program_.id);
        glDeleteProgram(plain_.id);
    }
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    void Draw(const FrameDescription& frame, const GlTarget& target, GlTextureCache& textures,
              FrameStats& stats);

private:
    GlProgram program_;
    GlProgram plain_;
    GlStreamBuffer buffer_;
};

}  // namespace engine
