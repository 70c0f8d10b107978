#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/render/gl/gl_gpu_map.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"

namespace engine {

// A texture's GPU copy; a target's also has the framebuffer that draws into it.
struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    bool target = false;        // drawn into; its pixels live on the GPU
    int width = 0, height = 0;  // of the GPU copy
    GLuint framebuffer = 0;
    bool depth = false;  // a target that draws with the depth buffer of its size
};

// The textures' GPU copies: uploaded on first draw and again, the changed rows only where it
// can, after their pictures change; freed by the sweep after their owners go. Targets of one size
// share a depth buffer: every view clears depth before it draws, and views are drawn one after
// another. Made, used and destroyed with a current context.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GPU texture to sample for `texture`: white for none, an empty one or one whose pixels
    // do not match its size (said once in the log). A redrawable texture lets go of its pixels
    // once they are uploaded. A texture drawn on the GPU that has not been
    // drawn into yet is made transparent black.
    GLuint For(const std::shared_ptr<Texture>& texture);
    // The GPU copy of a texture drawn into, with its framebuffer; made afresh when first drawn
    // into or sampled, or resized.
    GpuTexture& TargetFor(RenderTexture& target);
    GpuTexture& TargetFor(const std::shared_ptr<Texture>& texture, bool depth = true);
    // A 1 x 1 white picture, for what has no texture of its own.
    const std::shared_ptr<Texture>& white() const { return white_; }

    // Frees the copies whose owners are gone.
    void Sweep();
    int textures() const;
    int targets() const;
    int depthBuffers() const { return static_cast<int>(depths_.size()); }

private:
    void Upload(GpuTexture& gpu, Texture& texture);
    GLuint DepthFor(int width, int height);

    GpuMap<Texture, GpuTexture> textures_;
    std::map<std::pair<int, int>, GLuint> depths_;  // by width and height
    std::shared_ptr<Texture> white_;
    bool reportedBadTexture_ = false;
};

}  // namespace engine
