#pragma once

#include "engine/render/gl/gl_renderer.h"

namespace engine {

// The GL renderer on a page's WebGL 2 context. A browser runs WebGL's commands in a process of
// its own, and its glFinish returns without waiting for them; reading back one pixel does wait,
// so the adaptive scene scale measures what the drawing really costs. Asking for a GL error waits
// for that process just as much, so it is asked once a second rather than every frame.
class WebGlRenderer : public GlRenderer {
public:
    WebGlRenderer() { CheckErrorsEvery(60); }

protected:
    void FinishDrawing() override;
};

}  // namespace engine
