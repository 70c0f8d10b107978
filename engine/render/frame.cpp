/*
 * Builds a FrameDescription from the live scene. Each entry point starts with DescribeShared,
 * which drops the last frame's views and fills in what no camera affects, and then adds its own
 * views. DescribeView culls and sorts for one camera at one picture size; the whole-frame path
 * runs it for each usable target camera and then for the screen. NeedsFont reads the finished
 * views and UI pointer, so it has to come last. The mesh path skips DescribeView and keeps a new
 * view's identity matrices.
 */
#include "engine/render/frame.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_texture.h"
#include "engine/render/world_text.h"

namespace engine {

namespace {

// Drawn with what a renderer without a material of its own gets.
const Material& DefaultMaterial() {
    // One instance lives until the program ends, so draws can hold its address as they would a
    // scene material's.
    static const Material material;
    return material;
}

bool Shows(const Camera& camera, int layer) {
    // The range is tested first because shifting by a negative amount or by 32 or more is
    // undefined. With the mask ~(1u << 3), layer 3 gives 0 and is hidden, while layer 0 passes.
    return layer >= 0 && layer < 32 && (camera.cullingMask & (1u << layer)) != 0;
}

// Still in the world this frame: what is to be destroyed is no longer drawn.
bool Present(const Component& component) {
    return !component.gameObject()->IsDestroyRequested();
}

void DescribeShared(Engine& engine, FrameDescription& frame) {
    frame.screenWidth = engine.screen.width;
    frame.screenHeight = engine.screen.height;
    frame.time = static_cast<float>(engine.time.time);
    frame.ambient = engine.Service<RenderSettings>().ambientLight;
    // Reset first, so that the colour is black when the loop finds no light that is present.
    frame.light = {};
    // The first present light in list order wins. Its colour is scaled by intensity and not
    // clamped: (1, 0.5, 0.25) at intensity 2 becomes (2, 1, 0.5).
    for (const Light* light : engine.Service<RenderScene>().lights.items()) {
        if (Present(*light)) {
            frame.light.directionToLight = light->directionToLight();
            frame.light.color = glm::vec3(light->color) * light->intensity;
            break;
        }
    }
    // Clearing here, before an entry point can return early, leaves no view of an earlier frame
    // behind. sceneScale is not touched and keeps the value it came with.
    frame.offscreen.clear();
    frame.screen.reset();
    frame.ui = nullptr;
    frame.font.reset();
}

// Fills everything but the target and the row range: a caller drawing into a texture sets `target`
// itself, and a null one means the screen.
void DescribeView(Engine& engine, const Camera& camera, int width, int height,
                  ViewDescription& view) {
    view.view = camera.worldToCameraMatrix();
    // A 64 x 32 picture gives 2. The screen's size is not checked by the caller, so a height of 0
    // falls back to 1 instead of dividing by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    view.projection = camera.projectionMatrix(aspect);
    const Transform* eye = camera.transform();
    const glm::quat rotation = eye->rotation();
    view.position = eye->position();
    view.right = rotation * kVectorRight;
    view.up = rotation * kVectorUp;
    view.clearBackground = camera.clearBackground;
    view.backgroundColor = camera.backgroundColor;
    view.backgroundTopColor = camera.backgroundTopColor;
    view.buildsOnly = camera.buildsOnly;

    view.opaque.clear();
    view.blended.clear();
    for (MeshRenderer* renderer : engine.Service<RenderScene>().meshRenderers.items()) {
        // The mesh is tested for null before its indices are read. Culling goes by layer and
        // content, not by position: a mesh behind the camera is still listed.
        if (!Present(*renderer) || !renderer->mesh || renderer->mesh->indices.empty() ||
            !Shows(camera, renderer->layer)) {
            continue;
        }
        // Replacing null here lets the blend test and both sort orders below read the material
        // unchecked.
        const Material* material = renderer->drawMaterial();
        if (!material) {
            material = &DefaultMaterial();
        }
        const Transform* place = renderer->transform();
        // The distance runs in a straight line to the object's origin, so a large mesh sorts by
        // that point and not by its nearest face.
        MeshDraw draw{renderer->mesh, material, place->localToWorldMatrix(),
                      glm::length(place->position() - view.position)};
        (material->blend == BlendMode::Opaque ? view.opaque : view.blended)
            .push_back(std::move(draw));
    }
    // Opaque ones grouped by shader, nearer first so that what they hide costs less; blended
    // ones farthest first so nearer ones cover them.
    std::stable_sort(view.opaque.begin(), view.opaque.end(),
                     [](const MeshDraw& a, const MeshDraw& b) {
                         // The queue outranks shader and distance: queue 5 at distance 1 draws
                         // after queue 0 at distance 9.
                         if (a.material->renderQueue != b.material->renderQueue) {
                             return a.material->renderQueue < b.material->renderQueue;
                         }
                         // The order between two shaders carries no meaning; comparing them only
                         // brings draws of the same shader together.
                         if (a.material->shader != b.material->shader) {
                             return a.material->shader < b.material->shader;
                         }
                         return a.distance < b.distance;
                     });
    std::stable_sort(view.blended.begin(), view.blended.end(),
                     [](const MeshDraw& a, const MeshDraw& b) {
                         // The blend mode outranks the queue, so an additive draw in queue -10
                         // still follows a transparent one in queue 2. This relies on the order of
                         // BlendMode's values.
                         if (a.material->blend != b.material->blend) {
                             return a.material->blend < b.material->blend;
                         }
                         if (a.material->renderQueue != b.material->renderQueue) {
                             return a.material->renderQueue < b.material->renderQueue;
                         }
                         return a.distance > b.distance;
                     });

    view.texts.clear();
    for (WorldText* text : engine.Service<RenderScene>().worldTexts.items()) {
        if (!Present(*text) || text->text.empty() || !Shows(camera, text->layer)) {
            continue;
        }
        // The string is copied and the order is the scene list's; texts are not sorted by
        // distance.
        view.texts.push_back({text->text, text->fontSize, text->color, text->outlineColor,
                              text->alignment, text->boxSize,
                              text->transform()->localToWorldMatrix()});
    }

    view.particles.clear();
    if (const ParticleDrawList* list = engine.FindService<ParticleDrawList>()) {
        for (const ParticleBatch& batch : list->batches) {
            if (!batch.positions.empty() && Shows(camera, batch.layer)) {
                // Points into the list's own storage, so the batches must not be resized until the
                // frame is drawn.
                view.particles.push_back(&batch);
            }
        }
    }
}

bool NeedsFont(const FrameDescription& frame) {
    if (frame.ui) {
        for (const UiDrawItem& item : frame.ui->items) {
            if (item.kind == UiDrawItem::Kind::Text) {
                return true;
            }
        }
    }
    if (frame.screen && !frame.screen->texts.empty()) {
        return true;
    }
    return std::any_of(frame.offscreen.begin(), frame.offscreen.end(),
                       [](const ViewDescription& view) { return !view.texts.empty(); });
}

}  // namespace

void DescribeFrame(Engine& engine, FrameDescription& frame) {
    DescribeShared(engine, frame);
    std::vector<const Camera*> cameras;
    for (const Camera* camera : engine.Service<RenderScene>().cameras.items()) {
        if (Present(*camera)) {
            cameras.push_back(camera);
        }
    }
    // A stable sort keeps cameras of equal depth in the scene list's order, which also settles
    // which of them gets the screen.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const Camera* main = nullptr;
    for (const Camera* camera : cameras) {
        const std::shared_ptr<RenderTexture>& target = camera->targetTexture;
        if (!target) {
            // The first camera without a target has the lowest depth and keeps the screen; later
            // ones without a target are not drawn at all.
            main = main ? main : camera;
            continue;
        }
        if (target->width() <= 0 || target->height() <= 0) {
            continue;
        }
        // The reference holds only until the next emplace_back may move the views, so it is used
        // within this pass alone.
        ViewDescription& view = frame.offscreen.emplace_back();
        DescribeView(engine, *camera, target->width(), target->height(), view);
        view.target = target.get();
    }
    if (main) {
        DescribeView(engine, *main, frame.screenWidth, frame.screenHeight, frame.screen.emplace());
    }
    const UiDrawList* ui = engine.FindService<UiDrawList>();
    // An empty list counts as none, so a non-null `ui` has at least one item.
    frame.ui = ui && !ui->items.empty() ? ui : nullptr;
    if (NeedsFont(frame)) {
        frame.font = engine.Service<FontLibrary>().Bold();
    }
}

// The camera is taken as given: unlike in DescribeFrame, its own destroy request is not checked. A
// target without pixels leaves only the shared values and no view.
void DescribeCameraFrame(Engine& engine, const Camera& camera, RenderTexture& target,
                         FrameDescription& frame) {
    DescribeShared(engine, frame);
    if (target.width() <= 0 || target.height() <= 0) {
        return;
    }
    ViewDescription& view = frame.offscreen.emplace_back();
    DescribeView(engine, camera, target.width(), target.height(), view);
    view.target = &target;
    if (NeedsFont(frame)) {
        frame.font = engine.Service<FontLibrary>().Bold();
    }
}

// The description keeps the addresses of `material` and `target`, so both must outlive the
// drawing; the mesh is held by shared ownership.
void DescribeMeshFrame(Engine& engine, const std::shared_ptr<Mesh>& mesh, const Material& material,
                       const glm::mat4& model, RenderTexture& target, FrameDescription& frame) {
    DescribeShared(engine, frame);
    if (!mesh || target.width() <= 0 || target.height() <= 0) {
        return;
    }
    ViewDescription& view = frame.offscreen.emplace_back();
    // A new view clears by default, which would wipe what the target already holds.
    view.clearBackground = false;
    view.target = &target;
    // The distance is 0 because a single draw has nothing to be sorted against.
    view.opaque.push_back(MeshDraw{mesh, &material, model, 0});
}

}  // namespace engine
