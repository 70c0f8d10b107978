#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/sprite.h"

namespace engine {

class Camera;
class Engine;
struct RenderTexture;

// What one frame cost the GPU side.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
};

// Draws the world each frame: every enabled camera with a target texture into it, then the main
// camera to the screen with the scene's mesh renderers, world texts and particles, then the UI
// draw list on top. The desktop back end installs the OpenGL ES one; without it the null renderer
// stands in, drawing nothing, so headless runs take the same paths.
class Renderer {
public:
    virtual ~Renderer() = default;

    // The running engine's renderer; installs the null one when there is none yet.
    static Renderer& Get();
    // Makes `renderer` the engine's renderer and draws with it in the render phase of each frame.
    static void Install(Engine& engine, std::shared_ptr<Renderer> renderer);

    // False for the null renderer: pictures it "draws" stay as they were.
    virtual bool drawsPixels() const = 0;
    // The whole frame, as described above. Runs in the render phase of the frame step.
    virtual void RenderFrame() = 0;
    // Draws `camera`'s view into `target` now (the camera's own target is ignored). False when
    // nothing was drawn.
    virtual bool RenderToTexture(Camera& camera, RenderTexture& target) = 0;
    // The current frame (what RenderFrame last drew), rows top to bottom; nothing, with the
    // reason in `error`, when there is no picture to read.
    virtual std::optional<Image> CaptureFrame(std::string& error) = 0;
    // The figures of the last RenderFrame.
    virtual FrameStats lastFrameStats() const = 0;

    // Writes the current frame as a PNG file; the error text when that failed.
    std::optional<std::string> SaveScreenshot(const std::string& path);
};

class NullRenderer : public Renderer {
public:
    bool drawsPixels() const override { return false; }
    void RenderFrame() override {}
    bool RenderToTexture(Camera& /*camera*/, RenderTexture& /*target*/) override { return false; }
    std::optional<Image> CaptureFrame(std::string& error) override;
    FrameStats lastFrameStats() const override { return {}; }
};

// PNG files through stb_image(_write). Errors come back as text.
std::optional<std::string> WritePng(const std::string& path, const Image& image);
std::optional<Image> ReadPng(const std::string& path, std::string& error);

}  // namespace engine
