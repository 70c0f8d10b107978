#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>

#include "engine/render/frame.h"
#include "engine/render/sprite.h"

namespace engine {

// A place to draw: the screen (framebuffer 0) or a texture. Textures are drawn upside down so
// their first row is the picture's top, as uploaded pictures are.
struct GlTarget {
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
    bool flip = false;
};

// What every program of a view reads: the camera, the light, the time.
struct GlViewUniforms {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 cameraPosition{0};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};
    glm::vec3 lightDirection{0, 1, 0};
    glm::vec3 lightColor{0};
    glm::vec3 ambient{0};
    float time = 0;

    // The uniforms of `view` in `frame`, its projection mirrored for a flipped target.
    static GlViewUniforms Of(const FrameDescription& frame, const ViewDescription& view,
                             const GlTarget& target);
};

// The target's pixels, bottom row first; framebuffer 0 is bound afterwards.
void ReadTargetPixels(const GlTarget& target, Image& into);

}  // namespace engine
