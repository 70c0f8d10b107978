#pragma once

#include <memory>

#include "engine/render/frame.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_view.h"
#include "engine/render/renderer.h"

namespace engine {

// A view's particles, one instanced draw per batch: a quad facing the camera for each particle,
// blended by its batch's mode (an opaque batch blends as transparent), with the batch's picture
// or a soft round dot. Made, used and destroyed with a current context.
class GlParticlePass {
public:
    GlParticlePass();
    ~GlParticlePass();
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    void Draw(const ViewDescription& view, const GlViewUniforms& uniforms, GlTextureCache& textures,
              FrameStats& stats);

private:
    GlProgram program_;
    GLuint vao_ = 0, corners_ = 0, instances_ = 0;
    std::shared_ptr<Texture> dot_;
};

}  // namespace engine
