/*
 * Sets blending and depth writes together, so a draw does not inherit either from the one before.
 */
#include "engine/render/gl/gl_draw_state.h"

namespace engine {

void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (mode == BlendMode::Additive) {
        // Factors of zero and one leave the target's alpha unchanged; only colour is added.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void SetPremultipliedBlend() {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // The source factor is one because the colour already carries its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
