#pragma once

#include <memory>

#include "engine/render/renderer.h"

namespace engine {

// The renderer on OpenGL ES 3.0 (and so WebGL2): needs a current context when made, and for every
// call after. GPU copies of meshes and textures are made on first draw and dropped a little after
// their owners go.
class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool drawsPixels() const override { return true; }
    void RenderFrame() override;
    bool RenderToTexture(Camera& camera, RenderTexture& target) override;
    std::optional<Image> CaptureFrame(std::string& error) override;
    FrameStats lastFrameStats() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
