#pragma once

#include <memory>

#include "engine/render/frame.h"
#include "engine/render/gl/gl_scene_pass.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_ui_pass.h"
#include "engine/render/gl/gl_view.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

// What the screen shows, into the window or a texture the size of it: the main view (or black
// without one), at the frame's scene scale, where less than 1 draws the scene into a smaller
// texture and stretches it over the target; then the UI at the target's full size on top. The
// passes and the cache belong to the renderer. Made, used and destroyed with a current context.
class GlScreenPass {
public:
    GlScreenPass(GlScenePass& scene, GlUiPass& ui, GlTextureCache& textures)
        : scene_(scene), ui_(ui), textures_(textures) {}

    void Draw(const FrameDescription& frame, const GlTarget& target, FrameStats& stats);

private:
    // Draws the view at `width` x `height` and stretches it over `target`.
    void DrawStretched(const FrameDescription& frame, const GlTarget& target, int width, int height,
                       FrameStats& stats);

    GlScenePass& scene_;
    GlUiPass& ui_;
    GlTextureCache& textures_;
    std::unique_ptr<RenderTexture> scaled_;  // the 3D scene at less than the screen's size
};

}  // namespace engine
