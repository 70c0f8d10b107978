#include "content/stage.h"

#include <memory>

#include "content/camera_framing.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace content {

namespace {

using engine::GameObject;
using engine::MeshRenderer;

// After the default queue (0) of the building and the spray rig.
constexpr int kStageRenderQueue = 1;
namespace primitives = engine::primitives;

void AddPart(const char* name, engine::Mesh mesh, glm::vec3 position,
             engine::Transform* parent = nullptr,
             const std::shared_ptr<engine::Material>& material = nullptr,
             int renderQueue = kStageRenderQueue) {
    GameObject* part = GameObject::Create(name, parent);
    part->transform()->SetLocalPosition(position);
    auto* renderer = part->AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<engine::Mesh>(std::move(mesh));
    // Flat colours lit once per corner: the same look as the standard shader at a fraction of
    // its cost per pixel, and the ground and the platform are most of the screen's pixels. They
    // draw after what stands on them, so the pixels the building hides are never shaded.
    auto shared =
        material ? material : std::make_shared<engine::Material>(engine::Shader::VertexLit());
    shared->renderQueue = renderQueue;
    renderer->SetSharedMaterial(shared);
}

void BuildCameraAndLight() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform()->SetPosition({0, 5.2f, -10.5f});
    cameraObject->transform()->LookAt({0, 1.4f, 0});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = {0.86f, 0.94f, 1.0f, 1};
    camera->backgroundTopColor = {0.52f, 0.74f, 0.97f, 1};
    cameraObject->AddComponent<CameraFraming>();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1.0f, 0.93f, 0.80f, 1};
    light->intensity = 0.75f;
    light->engine().Service<engine::RenderSettings>().ambientLight = {0.40f, 0.44f, 0.52f};
}

}  // namespace

engine::Transform* BuildStage() {
    BuildCameraAndLight();
    // Wide enough that no window, however wide, sees its edge before the horizon's haze.
    // After the platform, which stands on it: the ground under the platform is never shaded.
    AddPart("Ground", primitives::Plane(600, {0.56f, 0.80f, 0.47f, 1}), {0, 0, 0}, nullptr, nullptr,
            kStageRenderQueue + 1);
    GameObject* platform = GameObject::Create("Platform");
    AddPart("Platform Top", primitives::Cylinder(3.4f, 0.35f, 64, {0.9f, 0.88f, 0.84f, 1}),
            {0, 0, 0}, platform->transform());
    return platform->transform();
}

}  // namespace content
