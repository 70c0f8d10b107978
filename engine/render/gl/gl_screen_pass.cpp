#include "engine/render/gl/gl_screen_pass.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GlScreenPass::Draw(const FrameDescription& frame, const GlTarget& target, FrameStats& stats) {
    const auto scaledSize = [&](int size) {
        return std::max(1,
                        static_cast<int>(std::lround(static_cast<float>(size) * frame.sceneScale)));
    };
    const int width = scaledSize(target.width);
    const int height = scaledSize(target.height);
    if (frame.screen && (width < target.width || height < target.height)) {
        DrawStretched(frame, target, width, height, stats);
    } else {
        // At full size the smaller scene's target and its depth go (the sweep frees their GPU
        // copies): made again should the scale drop once more.
        scaled_.reset();
        if (frame.screen) {
            scene_.Draw(frame, *frame.screen, target, stats);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            glViewport(0, 0, target.width, target.height);
            glClearColor(0, 0, 0, 1);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    ui_.Draw(frame, target, textures_, stats);
}

// Fewer pixels to shade, stretched to the screen; the UI stays sharp on top.
void GlScreenPass::DrawStretched(const FrameDescription& frame, const GlTarget& target, int width,
                                 int height, FrameStats& stats) {
    if (!scaled_ || scaled_->width() != width || scaled_->height() != height) {
        scaled_ = std::make_unique<RenderTexture>(width, height);
    }
    GpuTexture& gpu = textures_.TargetFor(*scaled_);
    scene_.Draw(frame, *frame.screen, GlTarget{gpu.framebuffer, width, height, false}, stats);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    // Bilinear, not nearest: at a scale between 0.5 and 1 nearest doubles some rows and
    // columns and not others, and the doubled lines crawl over every edge as the scene moves.
    // It costs a software rasteriser 2-3 ms at 1080 x 1920 on two cores (llvmpipe copies a
    // nearest stretch), which the adaptive scale pays for out of the frame's budget.
    const int top = target.flip ? 0 : target.height;
    glBlitFramebuffer(0, 0, width, height, 0, target.height - top, target.width, top,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    ++stats.drawCalls;
}

}  // namespace engine
