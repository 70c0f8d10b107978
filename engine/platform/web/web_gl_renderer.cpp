#include "engine/platform/web/web_gl_renderer.h"

#include <emscripten/emscripten.h>

// clang-format off
// A one-pixel read of what is bound for reading returns only once every command before it ran.
EM_JS(void, sudsville_wait_for_webgl, (), {
    if (typeof GLctx === 'undefined' || !GLctx) return;
    if (!Module.sudsvillePixel) Module.sudsvillePixel = new Uint8Array(4);
    GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, Module.sudsvillePixel);
});
// clang-format on

namespace engine {

void WebGlRenderer::FinishDrawing() {
    GlRenderer::FinishDrawing();
    sudsville_wait_for_webgl();
}

}  // namespace engine
