#include "engine/render/gl/gl_renderer.h"

#include <GLES3/gl3.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/frame.h"
#include "engine/render/gl/gl_gpu_timer.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_program_cache.h"
#include "engine/render/gl/gl_scene_pass.h"
#include "engine/render/gl/gl_screen_pass.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_ui_pass.h"
#include "engine/render/gl/gl_view.h"
#include "engine/render/render_texture.h"

namespace engine {

namespace {

// Blocks of a quarter megabyte and more are mapped on their own, so that each goes back to the
// system as soon as it is freed. By default glibc raises that bound to the largest block freed so
// far (up to 32 MB); from then on a software rasteriser's copies of textures and buffers, the
// atlas's bake and the music's samples, megabytes each and short-lived, come from the heap, whose
// freed middle stays with the process: about 7 MB of a windowed run's peak.
void MapLargeBlocksOnTheirOwn() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace

// The GPU copies first: the passes draw from them and go before them.
struct GlRenderer::Impl {
    GlGpuTimer timer;
    GlProgramCache programs;
    GlCompilerRelease compiler;
    GlTextureCache textures;
    GlMeshCache meshes;
    GlScenePass scene{programs, meshes, textures};
    GlUiPass ui;
    GlScreenPass screen{scene, ui, textures};
    std::unique_ptr<RenderTexture> capture;
    FrameStats stats;
    FrameStats lastStats;
    bool reportedError = false;
    int errorCheckInterval = 1;
    int framesSinceErrorCheck = 0;

    // A target's pixels on their way back to the CPU (ReadLater): read with the frame after the
    // one it was drawn in, when a rasteriser on the CPU has finished drawing it in that frame's
    // swap, into a pixel buffer whose fence says when the copy is done.
    struct LaterRead {
        std::weak_ptr<Texture> texture;  // the target's; the read goes with it
        int askedInFrame = 0;
        bool started = false;
        GLuint buffer = 0;
        GLsync fence = nullptr;
        Image pixels;  // width and height; the rows themselves where nothing can be mapped
    };
    std::vector<LaterRead> laterReads;
    int framesDrawn = 0;

    ~Impl() {
        for (LaterRead& read : laterReads) {
            Release(read);
        }
    }
    static void Release(LaterRead& read);
    std::vector<LaterRead>::iterator LaterReadOf(const RenderTexture& target);
    void StartLaterReads();
    void Sweep();
    bool RenderOffscreen(const FrameDescription& frame, const ViewDescription& view);
    void CheckErrors();
};

// Drops GPU copies whose owners are gone, every frame: a look at each copy's owner costs next to
// nothing, while a gone building's buffers kept for seconds add up to tens of megabytes when the
// map's pictures are made one building a frame.
void GlRenderer::Impl::Sweep() {
    textures.Sweep();
    meshes.Sweep();
    programs.Sweep();
}

bool GlRenderer::Impl::RenderOffscreen(const FrameDescription& frame, const ViewDescription& view) {
    RenderTexture* texture = view.target;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        return false;
    }
    GpuTexture& gpu = textures.TargetFor(*texture);
    const GlTarget into{gpu.framebuffer, texture->width(), texture->height(), true};
    scene.Draw(frame, view, into, stats);
    if (texture->readBack) {
        ReadTargetPixels(into, texture->texture->mutableImage());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GlRenderer::Impl::Release(LaterRead& read) {
    if (read.fence) {
        glDeleteSync(read.fence);
        read.fence = nullptr;
    }
    if (read.buffer) {
        glDeleteBuffers(1, &read.buffer);
        read.buffer = 0;
    }
}

std::vector<GlRenderer::Impl::LaterRead>::iterator GlRenderer::Impl::LaterReadOf(
    const RenderTexture& target) {
    return std::find_if(laterReads.begin(), laterReads.end(), [&](const LaterRead& read) {
        return read.texture.lock() == target.texture;
    });
}

void GlRenderer::Impl::StartLaterReads() {
    for (auto it = laterReads.begin(); it != laterReads.end();) {
        const std::shared_ptr<Texture> texture = it->texture.lock();
        if (!texture) {
            Release(*it);
            it = laterReads.erase(it);
            continue;
        }
        if (!it->started && it->askedInFrame < framesDrawn) {
            it->started = true;
            const GlTarget from{textures.TargetFor(texture).framebuffer, texture->width(),
                                texture->height(), true};
#ifdef __EMSCRIPTEN__
            ReadTargetPixels(from, it->pixels);
#else
            it->pixels.width = from.width;
            it->pixels.height = from.height;
            const auto size = static_cast<GLsizeiptr>(from.width) * from.height * 4;
            glGenBuffers(1, &it->buffer);
            glBindBuffer(GL_PIXEL_PACK_BUFFER, it->buffer);
            glBufferData(GL_PIXEL_PACK_BUFFER, size, nullptr, GL_STREAM_READ);
            glBindFramebuffer(GL_FRAMEBUFFER, from.framebuffer);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, from.width, from.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            it->fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
        }
        ++it;
    }
}

// A GL error is a renderer bug: said once, so the log is not flooded every frame.
void GlRenderer::Impl::CheckErrors() {
    if (++framesSinceErrorCheck < errorCheckInterval) {
        return;
    }
    framesSinceErrorCheck = 0;
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && !reportedError) {
        reportedError = true;
        Log::Error("renderer: OpenGL error " + std::to_string(error) + " in this frame" +
                   (errorCheckInterval > 1 ? " or the ones before it" : ""));
    }
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    MapLargeBlocksOnTheirOwn();
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::CheckErrorsEvery(int frames) {
    impl_->errorCheckInterval = std::max(1, frames);
}

void GlRenderer::Draw(const FrameDescription& frame) {
    impl_->stats = {};
    impl_->Sweep();
    impl_->StartLaterReads();
    for (const ViewDescription& view : frame.offscreen) {
        impl_->RenderOffscreen(frame, view);
    }
    impl_->screen.Draw(frame, GlTarget{0, frame.screenWidth, frame.screenHeight, false},
                       impl_->stats);
    impl_->lastStats = impl_->stats;
    impl_->CheckErrors();
    impl_->compiler.EndFrame();
    ++impl_->framesDrawn;
}

void GlRenderer::ReadLater(const RenderTexture& target) {
    std::vector<Impl::LaterRead>& reads = impl_->laterReads;
    if (const auto it = impl_->LaterReadOf(target); it != reads.end()) {
        Impl::Release(*it);
        reads.erase(it);
    }
    Impl::LaterRead read;
    read.texture = target.texture;
    read.askedInFrame = impl_->framesDrawn;
    reads.push_back(std::move(read));
}

std::optional<Image> GlRenderer::TakeLaterRead(const RenderTexture& target) {
    std::vector<Impl::LaterRead>& reads = impl_->laterReads;
    const auto it = impl_->LaterReadOf(target);
    if (it == reads.end() || !it->started) {
        return std::nullopt;
    }
    Image image = std::move(it->pixels);
#ifndef __EMSCRIPTEN__
    const GLenum waited = glClientWaitSync(it->fence, 0, 0);
    if (waited == GL_TIMEOUT_EXPIRED) {
        it->pixels = std::move(image);
        return std::nullopt;
    }
    const auto size = static_cast<size_t>(image.width) * image.height * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, it->buffer);
    const void* mapped = waited == GL_WAIT_FAILED
                             ? nullptr
                             : glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                                static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
    if (mapped) {
        image.rgba.resize(size);
        std::memcpy(image.rgba.data(), mapped, size);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
#endif
    Impl::Release(*it);
    reads.erase(it);
    if (image.rgba.empty()) {
        return std::nullopt;
    }
    return image;
}

bool GlRenderer::DrawOffscreen(const FrameDescription& frame) {
    return !frame.offscreen.empty() && impl_->RenderOffscreen(frame, frame.offscreen.front());
}

std::optional<Image> GlRenderer::Capture(const FrameDescription& frame, std::string& /*error*/) {
    const int width = frame.screenWidth;
    const int height = frame.screenHeight;
    if (!impl_->capture || impl_->capture->width() != width || impl_->capture->height() != height) {
        impl_->capture = std::make_unique<RenderTexture>(width, height);
    }
    // Drawn again off screen: the window's back buffer is gone once the frame is shown. A
    // picture is taken with its text, even one of the first frames.
    if (frame.font) {
        frame.font->atlas();
    }
    const FrameStats kept = impl_->stats;
    GpuTexture& gpu = impl_->textures.TargetFor(*impl_->capture);
    const GlTarget into{gpu.framebuffer, width, height, true};
    impl_->screen.Draw(frame, into, impl_->stats);
    Image image;
    ReadTargetPixels(into, image);
    impl_->stats = kept;
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

void GlRenderer::FinishDrawing() {
    glFinish();
}

bool GlRenderer::HasGpuTimer() const {
    return impl_->timer.available();
}

bool GlRenderer::StartGpuTimer() {
    return impl_->timer.Start();
}

void GlRenderer::StopGpuTimer() {
    impl_->timer.Stop();
}

std::optional<double> GlRenderer::TakeGpuTime() {
    return impl_->timer.Take();
}

FrameStats GlRenderer::lastFrameStats() const {
    return impl_->lastStats;
}

GlRenderer::Residents GlRenderer::residents() const {
    Residents r;
    r.textures = impl_->textures.textures();
    r.targets = impl_->textures.targets();
    r.depthBuffers = impl_->textures.depthBuffers();
    r.meshes = impl_->meshes.size();
    r.programs = impl_->programs.size();
    r.compilerHeld = impl_->compiler.held();
    return r;
}

std::string GlRenderer::DriverName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void GlRenderer::ClearToBlack() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace engine
