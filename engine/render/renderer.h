#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/frame.h"
#include "engine/render/resolution_scale.h"
#include "engine/render/sprite.h"

namespace engine {

class Camera;
class Engine;
struct RenderTexture;

// Rows of a picture, from its top; a count of 0 is all of them.
struct PictureRows {
    int first = 0;
    int count = 0;
};

// What one frame cost the GPU side.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
};

// Draws the world each frame: every enabled camera with a target texture into it, then the main
// camera to the screen with the scene's mesh renderers, world texts and particles, then the UI
// draw list on top. The scene is described first (frame.h: culled and sorted, naming no scene
// object); a back end draws that description and nothing else. The desktop back end installs the
// OpenGL ES one; without it the null renderer stands in, drawing nothing, so headless runs take
// the same paths.
class Renderer {
public:
    virtual ~Renderer() = default;

    // `engine`'s renderer.
    static Renderer& Of(Engine& engine);
    // The current engine's, for game code without an engine at hand.
    static Renderer& Get();
    // Makes `renderer` the engine's renderer: it draws in the render phase of each frame.
    static void Install(Engine& engine, std::shared_ptr<Renderer> renderer);
    // The engine's own set-up: the null renderer, and the render phase calling whichever
    // renderer is installed.
    static void Hook(Engine& engine);

    // False for the null renderer: pictures it "draws" stay as they were.
    virtual bool drawsPixels() const = 0;
    // The whole frame, as described above. Runs in the render phase of the frame step.
    void RenderFrame();
    // Draws `camera`'s view into `target` now (the camera's own target is ignored), or only its
    // `rows`, so that a picture can be drawn a part a frame. False when nothing was drawn.
    bool RenderToTexture(Camera& camera, RenderTexture& target, PictureRows rows = {});
    // Draws as RenderToTexture does and has the picture copied back to the CPU without waiting
    // for the drawing: the copy starts with the next frame, into a buffer the driver fills on its
    // own time, so no frame stalls for it. TakeReadBack gives the pixels once they are there,
    // usually two frames on. A later call for the same target replaces a copy not yet taken.
    // False when nothing was drawn.
    bool RenderToTextureAndReadLater(Camera& camera, RenderTexture& target, PictureRows rows = {});
    // Draws `mesh` with `material` at `model` into `target` now, or only its `rows`, over what
    // the target holds (DescribeMeshFrame): a bake, spread over frames a part a frame. False when
    // nothing was drawn.
    bool BakeToTexture(const std::shared_ptr<Mesh>& mesh, const Material& material,
                       const glm::mat4& model, RenderTexture& target, PictureRows rows = {});
    // The pixels asked for by RenderToTextureAndReadLater of `target`, rows top to bottom, once
    // they have come, and only once; nothing before then, nor when none were asked for.
    std::optional<Image> TakeReadBack(const RenderTexture& target);
    // The current frame (the scene as it is now, as RenderFrame would draw it), rows top to
    // bottom; nothing, with the reason in `error`, when there is no picture to read.
    std::optional<Image> CaptureFrame(std::string& error);
    // The figures of the last RenderFrame.
    virtual FrameStats lastFrameStats() const = 0;

    // Writes the current frame as a PNG file; the error text when that failed.
    std::optional<std::string> SaveScreenshot(const std::string& path);

    // The 3D scene's share of the window's size (resolution_scale.h). `scale` 0.5 to 1 fixes
    // it (at 1 by default), 0 lets it adapt to how long frames take to draw.
    void SetResolutionScale(float scale) { resolution_.Fix(scale); }
    float resolutionScale() const { return resolution_.scale(); }
    ResolutionScale& resolution() { return resolution_; }
    // The platform's word on the frame it has just shown: `seconds` from the end of the frame
    // before (after any wait for the frame rate) to the return of this one's swap. That is the
    // frame as the player gets it, with the drawing a driver leaves for the swap (a rasteriser on
    // the CPU finishes its frame there). Without a GPU timer an adaptive scale moves on these,
    // and nothing is waited for; a platform that never says waits for one frame in four instead.
    void FramePresented(double seconds);

protected:
    // A back end's part: draw `frame` (offscreen views into their targets, then the screen).
    virtual void Draw(const FrameDescription& frame) = 0;
    // Draws the one view of `frame.offscreen` into its target; false when nothing was drawn.
    virtual bool DrawOffscreen(const FrameDescription& frame) = 0;
    // Starts copying `target`'s pixels back after the frame drawing now, without waiting for it
    // (see RenderToTextureAndReadLater); TakeLaterRead gives them once they have come.
    virtual void ReadLater(const RenderTexture& /*target*/) {}
    virtual std::optional<Image> TakeLaterRead(const RenderTexture& /*target*/) {
        return std::nullopt;
    }
    // Draws the screen part of `frame` somewhere it can be read back, and reads it.
    virtual std::optional<Image> Capture(const FrameDescription& frame, std::string& error) = 0;
    // Waits until what Draw asked for is drawn, so that its time can be measured.
    virtual void FinishDrawing() {}
    // Timing on the GPU, where the back end has a timer there: the drawing between StartGpuTimer
    // and StopGpuTimer is timed without waiting for it, and its seconds come from TakeGpuTime a
    // frame or more later (nothing until then, nor when the timing was lost). StartGpuTimer is
    // false while the last timing has not been taken.
    virtual bool HasGpuTimer() const { return false; }
    virtual bool StartGpuTimer() { return false; }
    virtual void StopGpuTimer() {}
    virtual std::optional<double> TakeGpuTime() { return std::nullopt; }

private:
    void DrawTimedOnGpu();
    // Draws the one offscreen view just described into `frame_`, kept to `rows`.
    bool DrawDescribedRows(PictureRows rows);

    ResolutionScale resolution_;
    int framesSinceMeasured_ = 0;
    bool presentsTimed_ = false;  // the platform says how long its frames take to show
    Engine* engine_ = nullptr;    // the engine this renderer draws; set when it is installed
    FrameDescription frame_;      // rebuilt for every drawing
};

class NullRenderer : public Renderer {
public:
    bool drawsPixels() const override { return false; }
    FrameStats lastFrameStats() const override { return {}; }

protected:
    void Draw(const FrameDescription& /*frame*/) override {}
    bool DrawOffscreen(const FrameDescription& /*frame*/) override { return false; }
    std::optional<Image> Capture(const FrameDescription& frame, std::string& error) override;
};

// PNG files through stb_image(_write). Errors come back as text.
// The PNG file's bytes for `image`; nothing, with the reason in `error`, when it cannot be made.
// Safe on any thread.
std::optional<std::vector<unsigned char>> EncodePng(const Image& image, std::string& error);
std::optional<std::string> WritePng(const std::string& path, const Image& image);
std::optional<Image> ReadPng(const std::string& path, std::string& error);

}  // namespace engine
