#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace engine {

// The renderer on OpenGL ES 3.0 (and so WebGL2): draws frame descriptions, needs a current context
// when made and for every call after. GPU copies of meshes, textures (with a render target's
// framebuffer and depth buffer) and shaders are made on first draw and freed, all of their parts,
// within two seconds of frames after their owners go.
class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool drawsPixels() const override { return true; }
    FrameStats lastFrameStats() const override;

    // The GPU copies held now.
    struct Residents {
        int textures = 0;
        int targets = 0;       // textures drawn into, each with its framebuffer
        int depthBuffers = 0;  // one for each size of target
        int meshes = 0;
        int programs = 0;
        bool compilerHeld = false;  // the shader compiler's tables, kept while programs come
    };
    Residents residents() const;
    // Clears the current context's window to black, for a window shown before the first frame.
    static void ClearToBlack();
    // The current context's GL_RENDERER ("llvmpipe (LLVM 15.0.7, 256 bits)"), empty without one.
    static std::string DriverName();

protected:
    // Looks for a GL error once in `frames` frames (every frame unless told): where asking waits
    // for another process to run every command before it, as in a browser, once a frame is a
    // stall a frame.
    void CheckErrorsEvery(int frames);

    void Draw(const FrameDescription& frame) override;
    bool DrawOffscreen(const FrameDescription& frame) override;
    std::optional<Image> Capture(const FrameDescription& frame, std::string& error) override;
    // Through a pixel buffer and a fence; a browser's WebGL cannot map a buffer for reading, so
    // there the pixels are read, at the start of the next frame, straight into memory.
    void ReadLater(const RenderTexture& target) override;
    std::optional<Image> TakeLaterRead(const RenderTexture& target) override;
    void FinishDrawing() override;
    // Through EXT_disjoint_timer_query (EXT_disjoint_timer_query_webgl2 in a browser).
    bool HasGpuTimer() const override;
    bool StartGpuTimer() override;
    void StopGpuTimer() override;
    std::optional<double> TakeGpuTime() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
