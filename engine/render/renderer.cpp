/*
 * Describes the engine's scene, hands the description to whichever back end is installed, and
 * picks how to time the drawing when the resolution scale is adaptive. Frames, offscreen views,
 * bakes and captures share the one frame_ member, so a description lasts only until the next of
 * them. Install has to come first, since it gives the renderer the engine to describe. The PNG
 * functions at the end use no renderer state.
 */
#include "engine/render/renderer.h"

#include <cassert>
#include <chrono>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/platform/whole_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine {

Renderer& Renderer::Of(Engine& engine) {
    Renderer* renderer = engine.FindService<Renderer>();
    assert(renderer && "the engine installs a renderer when it is made");
    return *renderer;
}

Renderer& Renderer::Get() {
    return Of(Engine::Get());
}

// The null renderer goes in before the hook, so the lookup in the render phase finds one even
// without a back end.
void Renderer::Hook(Engine& engine) {
    Install(engine, std::make_shared<NullRenderer>());
    // Looked up each frame, so a later Install replaces what draws.
    engine.hooks.render.push_back([&engine] { engine.FindService<Renderer>()->RenderFrame(); });
}

void Renderer::Install(Engine& engine, std::shared_ptr<Renderer> renderer) {
    // Set before the move below, which leaves `renderer` empty.
    renderer->engine_ = &engine;
    engine.SetService<Renderer>(std::move(renderer));
}

// A renderer draws the scene of the engine that installed it; one never installed has none.

void Renderer::RenderFrame() {
    if (!engine_) {
        return;
    }
    DescribeFrame(*engine_, frame_);
    frame_.sceneScale = resolution_.scale();
    if (!resolution_.adaptive() || !drawsPixels()) {
        Draw(frame_);
        return;
    }
    // A GPU timer wins over swap times, here and in FramePresented, so one frame is not counted by
    // both.
    if (HasGpuTimer()) {
        DrawTimedOnGpu();
        return;
    }
    if (presentsTimed_) {
        // Timed by its swap, in FramePresented.
        Draw(frame_);
        return;
    }
    // Without a GPU timer or the swaps' times the drawing is waited for, which stops the CPU and
    // the GPU working side by side, so only one frame in four is measured.
    if (++framesSinceMeasured_ < 4) {
        Draw(frame_);
        return;
    }
    // Reached when the count gets to 4: three frames are just drawn, the fourth is measured.
    framesSinceMeasured_ = 0;
    const auto start = std::chrono::steady_clock::now();
    Draw(frame_);
    // Draw may return before the GPU is done; without this wait the clock could cover only the
    // handing over of the work.
    FinishDrawing();
    resolution_.Update(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// The first call turns RenderFrame's waiting off for good, even if the scale is fixed at that
// moment. These times cover the whole frame, hence shownBudget.
void Renderer::FramePresented(double seconds) {
    presentsTimed_ = true;
    if (resolution_.adaptive() && drawsPixels() && !HasGpuTimer()) {
        resolution_.Update(seconds, resolution_.shownBudget);
    }
}

// One frame in four is timed, as with waiting, so the scale moves at the same pace either way.
void Renderer::DrawTimedOnGpu() {
    // Taken before StartGpuTimer, which refuses while the last timing is still out.
    if (const std::optional<double> seconds = TakeGpuTime()) {
        resolution_.Update(*seconds);
    }
    // When the timer refuses, the count is not reset, so each following frame tries again until a
    // timing starts.
    if (++framesSinceMeasured_ < 4 || !StartGpuTimer()) {
        Draw(frame_);
        return;
    }
    framesSinceMeasured_ = 0;
    Draw(frame_);
    StopGpuTimer();
}

bool Renderer::RenderToTexture(Camera& camera, RenderTexture& target, PictureRows rows) {
    if (!engine_) {
        return false;
    }
    DescribeCameraFrame(*engine_, camera, target, frame_);
    return DrawDescribedRows(rows);
}

bool Renderer::BakeToTexture(const std::shared_ptr<Mesh>& mesh, const Material& material,
                             const glm::mat4& model, RenderTexture& target, PictureRows rows) {
    if (!engine_) {
        return false;
    }
    DescribeMeshFrame(*engine_, mesh, material, model, target, frame_);
    return DrawDescribedRows(rows);
}

bool Renderer::DrawDescribedRows(PictureRows rows) {
    // front() below needs at least one described view.
    if (frame_.offscreen.empty()) {
        return false;
    }
    frame_.offscreen.front().firstRow = rows.first;
    frame_.offscreen.front().rowCount = rows.count;
    return DrawOffscreen(frame_);
}

bool Renderer::RenderToTextureAndReadLater(Camera& camera, RenderTexture& target,
                                           PictureRows rows) {
    if (!RenderToTexture(camera, target, rows)) {
        return false;
    }
    ReadLater(target);
    return true;
}

std::optional<Image> Renderer::TakeReadBack(const RenderTexture& target) {
    return TakeLaterRead(target);
}

std::optional<Image> Renderer::CaptureFrame(std::string& error) {
    // The null renderer gets an empty description, and its Capture supplies the reason in `error`.
    if (!drawsPixels() || !engine_) {
        return Capture(FrameDescription{}, error);
    }
    DescribeFrame(*engine_, frame_);
    frame_.sceneScale = resolution_.scale();
    // Only the screen is read: the targets keep what the last frame drew into them.
    frame_.offscreen.clear();
    return Capture(frame_, error);
}

std::optional<std::string> Renderer::SaveScreenshot(const std::string& path) {
    std::string error;
    const std::optional<Image> frame = CaptureFrame(error);
    if (!frame) {
        return error;
    }
    return WritePng(path, *frame);
}

std::optional<Image> NullRenderer::Capture(const FrameDescription& /*frame*/, std::string& error) {
    error = "there is no window to read: nothing is drawn headless";
    return std::nullopt;
}

std::optional<std::vector<unsigned char>> EncodePng(const Image& image, std::string& error) {
    // RGBA takes four bytes a pixel, so a 2 by 3 picture must hold exactly 24; the encoder would
    // read past the end of a shorter buffer. Widening to size_t first keeps the product out of
    // int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "the picture is empty";
        return std::nullopt;
    }
    std::vector<unsigned char> png;
    // stb_image_write may deliver the bytes in several pieces, so each goes on the end. The lambda
    // captures nothing because it must convert to a plain function pointer.
    const auto append = [](void* to, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(to)->insert(
            static_cast<std::vector<unsigned char>*>(to)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        error = "the picture cannot be encoded";
        return std::nullopt;
    }
    return png;
}

std::optional<std::string> WritePng(const std::string& path, const Image& image) {
    std::string error;
    const std::optional<std::vector<unsigned char>> png = EncodePng(image, error);
    if (!png) {
        return "cannot write " + path + ": " + error;
    }
    return WriteWholeFile(path, *png);
}

std::optional<Image> ReadPng(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds; `channels` receives the file's own count, which
    // is not needed.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = "cannot read " + path + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
