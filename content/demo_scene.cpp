/*
 * Assembles a small set from generated primitives: camera, sun, ground and round platform, with a
 * house and a title band on request. The platform's transform links the steps: BuildStage returns
 * it and BuildHouse parents the house to it, so the house's parts are placed relative to the
 * platform. The title belongs to the caller's canvas and is independent of the 3D objects.
 */
#include "content/demo_scene.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace content {

namespace {

using engine::GameObject;
using engine::MeshRenderer;
namespace primitives = engine::primitives;

// Wraps a mesh in an object of its own; the position is local to `parent`. Without a material the
// part gets a new default one, so parts don't share material state unless the caller passes the
// same pointer.
void AddPart(const char* name, engine::Mesh mesh, glm::vec3 position,
             engine::Transform* parent = nullptr,
             std::shared_ptr<engine::Material> material = nullptr) {
    GameObject* part = GameObject::Create(name, parent);
    part->transform()->SetLocalPosition(position);
    auto* renderer = part->AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<engine::Mesh>(std::move(mesh));
    renderer->SetSharedMaterial(material ? material : std::make_shared<engine::Material>());
}

void BuildCameraAndLight() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform()->SetPosition({0, 5.2f, -10.5f});
    // LookAt comes after SetPosition because the direction depends on where the camera stands.
    // From negative z it looks towards +z, which is why the door and windows are on the house's -z
    // side.
    cameraObject->transform()->LookAt({0, 1.4f, 0});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = {0.86f, 0.94f, 1.0f, 1};
    camera->backgroundTopColor = {0.52f, 0.74f, 0.97f, 1};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1.0f, 0.93f, 0.80f, 1};
    light->intensity = 0.75f;
    // Ambient light is a setting of the engine's service rather than of an object here, so this
    // replaces the value already there.
    engine::Engine::Get().Service<engine::RenderSettings>().ambientLight = {0.40f, 0.44f, 0.52f};
}

void BuildHouse(engine::Transform* platform) {
    GameObject* house = GameObject::Create("House", platform);
    // Lifts the house by the platform's thickness, 0.35, so that its base rests on the top.
    house->transform()->SetLocalPosition({0, 0.35f, 0});
    house->transform()->SetLocalEulerAngles({0, -20, 0});
    engine::Transform* t = house->transform();
    AddPart("Walls", primitives::Box({2.8f, 2.0f, 2.2f}, {0.98f, 0.86f, 0.62f, 1}), {0, 1.0f, 0},
            t);
    // The walls are 2 high and centred at y = 1, so they span 0 to 2 and the roof starts at 2. Its
    // larger footprint, 3.2 by 2.7 against 2.8 by 2.2, makes the eaves.
    AddPart("Roof", primitives::GableRoof(3.2f, 2.7f, 1.2f, {0.85f, 0.33f, 0.30f, 1}), {0, 2.0f, 0},
            t);
    // The wall's front face is at z = -1.1. Centred at -1.12 and 0.06 thick, the door reaches out
    // to -1.15, so the two faces don't coincide and flicker.
    AddPart("Door", primitives::Box({0.6f, 1.1f, 0.06f}, {0.45f, 0.30f, 0.22f, 1}),
            {0, 0.55f, -1.12f}, t);
    for (float x : {-0.9f, 0.9f}) {
        AddPart("Window", primitives::Box({0.55f, 0.5f, 0.06f}, {0.60f, 0.85f, 0.98f, 1}),
                {x, 1.25f, -1.12f}, t);
    }
    // A soft dark disc under the house stands in for its shadow.
    auto shadow = std::make_shared<engine::Material>(engine::Shader::Unlit());
    shadow->blend = engine::BlendMode::Transparent;
    shadow->SetColor({0.1f, 0.12f, 0.1f, 0.25f});
    AddPart("Blob Shadow", primitives::Cylinder(2.1f, 0.01f, 40), {0, 0.005f, 0}, t, shadow);
}

}  // namespace

engine::Transform* BuildStage() {
    BuildCameraAndLight();
    AddPart("Ground", primitives::Plane(80, {0.56f, 0.80f, 0.47f, 1}), {0, 0, 0});
    GameObject* platform = GameObject::Create("Platform");
    AddPart("Platform Top", primitives::Cylinder(3.4f, 0.35f, 64, {0.9f, 0.88f, 0.84f, 1}),
            {0, 0, 0}, platform->transform());
    return platform->transform();
}

void BuildTitle(engine::Transform* canvasRoot) {
    using engine::ui::RectTransform;
    GameObject* band = GameObject::CreateWith<RectTransform>("Title Band", canvasRoot);
    // The cast relies on CreateWith<RectTransform> having given the object that kind of transform.
    static_cast<RectTransform*>(band->transform())->Pin({0.5f, 1}, {900, 180}, {0, -120});
    auto* image = band->AddComponent<engine::ui::Image>();
    image->color = {0.10f, 0.25f, 0.45f, 0.55f};
    image->raycastTarget = false;
    GameObject* label = GameObject::CreateWith<RectTransform>("Title", band->transform());
    static_cast<RectTransform*>(label->transform())->Stretch();
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetText("Sudsville");
    text->fontSize = 110;
    text->color = {1, 1, 1, 1};
    text->outlineColor = {0.05f, 0.12f, 0.25f, 1};
}

void BuildDemoScene(engine::Transform* canvasRoot) {
    BuildHouse(BuildStage());
    BuildTitle(canvasRoot);
}

}  // namespace content
