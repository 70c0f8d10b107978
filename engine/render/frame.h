#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_draw_list.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class Camera;
class Engine;
class Font;
struct RenderTexture;

// One frame as a device draws it, taken from the scene by DescribeFrame: what each camera sees,
// already culled and in drawing order, and the UI on top. It names no scene object, so a back end
// needs nothing but this. Materials, meshes and the particle and UI lists are borrowed from the
// scene: a description is drawn at once, in the frame step that made it.

// A mesh to draw with a material at a place in the world.
struct MeshDraw {
    std::shared_ptr<Mesh> mesh;          // never empty
    const Material* material = nullptr;  // never null
    glm::mat4 model{1};                  // local to world
    float distance = 0;                  // from the camera to the object's position
};

// Text standing in the world, laid out in the x-y plane of `model`.
struct WorldTextDraw {
    std::string text;
    float fontSize = 1;
    glm::vec4 color{1};
    glm::vec4 outlineColor{0};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    glm::vec2 boxSize{0};  // width 0: no wrapping
    glm::mat4 model{1};
};

// What one camera sees, into one picture.
struct ViewDescription {
    glm::mat4 view{1};        // world to camera
    glm::mat4 projection{1};  // for the picture's shape, `target` or the screen
    glm::vec3 position{0};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    bool clearBackground = true;
    glm::vec4 backgroundColor{0, 0, 0, 1};     // the bottom of the sky
    glm::vec4 backgroundTopColor{0, 0, 0, 1};  // its top
    RenderTexture* target = nullptr;           // none: the screen
    // The rows drawn, counted from the picture's top: all of them while rowCount is 0; the
    // others keep what they hold.
    int firstRow = 0;
    int rowCount = 0;
    bool buildsOnly = false;  // the camera's (camera.h): draws no pixel
    // Opaque draws by render queue, then shader, then nearest first; then the blended ones,
    // transparent before additive, by render queue, then farthest first.
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> blended;
    std::vector<WorldTextDraw> texts;
    std::vector<const ParticleBatch*> particles;  // in the particle list's order
};

// The one directional light; black when the scene has none.
struct LightDescription {
    glm::vec3 directionToLight{0, 1, 0};
    glm::vec3 color{0};
};

struct FrameDescription {
    int screenWidth = 0;
    int screenHeight = 0;
    float time = 0;  // game time, for shaders that move
    glm::vec3 ambient{0};
    LightDescription light;
    // Cameras with a target texture, lowest depth first, each into its own target.
    std::vector<ViewDescription> offscreen;
    // The main camera's view of the screen; none: the screen is cleared to black.
    std::optional<ViewDescription> screen;
    // The share of the screen's width and height that view is drawn at before it is stretched
    // to the screen (0.5 to 1); the UI is drawn at the screen's own size.
    float sceneScale = 1;
    // Drawn over the screen, back to front; null when the UI draws nothing.
    const UiDrawList* ui = nullptr;
    // The font of every world text and UI text; loaded only when there is text to write.
    std::shared_ptr<Font> font;
};

// Fills `frame` from `engine`'s scene, reusing its storage.
void DescribeFrame(Engine& engine, FrameDescription& frame);
// The same for one camera drawing into `target` (its own target is ignored): `frame.offscreen`
// holds that view alone, the screen view stays empty and the UI is left out.
void DescribeCameraFrame(Engine& engine, const Camera& camera, RenderTexture& target,
                         FrameDescription& frame);
// `mesh` alone drawn with `material` at `model` into `target`, over what the target holds (no
// background, no camera: the view and projection are the identity), in the scene's light: for
// bakes, whose shaders put each triangle where it belongs in the picture themselves.
void DescribeMeshFrame(Engine& engine, const std::shared_ptr<Mesh>& mesh, const Material& material,
                       const glm::mat4& model, RenderTexture& target, FrameDescription& frame);

}  // namespace engine
