/*
 * Gathers what a view's programs read into one plain struct, and copies a target's pixels back to
 * the CPU.
 */
#include "engine/render/gl/gl_view.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

GlViewUniforms GlViewUniforms::Of(const FrameDescription& frame, const ViewDescription& view,
                                  const GlTarget& target) {
    GlViewUniforms v;
    v.view = view.view;
    v.projection = view.projection;
    if (target.flip) {
        // Multiplied from the left, the scale acts after the projection: a point at clip y 0.5
        // lands at -0.5. This also reverses the winding of triangles on the target.
        v.projection = glm::scale(glm::mat4(1), glm::vec3(1, -1, 1)) * v.projection;
    }
    v.cameraPosition = view.position;
    v.cameraRight = view.right;
    v.cameraUp = view.up;
    v.ambient = frame.ambient;
    v.lightDirection = frame.light.directionToLight;
    v.lightColor = frame.light.color;
    v.time = frame.time;
    return v;
}

void ReadTargetPixels(const GlTarget& target, Image& into) {
    into.width = target.width;
    into.height = target.height;
    into.rgba.resize(static_cast<size_t>(target.width) * target.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // Rows must follow each other without padding, as the buffer is sized width * height * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, into.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
