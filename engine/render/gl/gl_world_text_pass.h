#pragma once

#include "engine/render/frame.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_stream_buffer.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_view.h"
#include "engine/render/renderer.h"

namespace engine {

// A view's world texts in one draw call: every text's glyphs from the bold font's atlas, placed by
// its model matrix, blended over the scene without writing depth. Made, used and destroyed with a
// current context.
class GlWorldTextPass {
public:
    GlWorldTextPass();
    ~GlWorldTextPass() { glDeleteProgram(program_.id); }
    GlWorldTextPass(const GlWorldTextPass&) = delete;
    GlWorldTextPass& operator=(const GlWorldTextPass&) = delete;

    void Draw(const FrameDescription& frame, const ViewDescription& view,
              const GlViewUniforms& uniforms, GlTextureCache& textures, FrameStats& stats);

private:
    GlProgram program_;
    GlStreamBuffer buffer_;
};

}  // namespace engine
