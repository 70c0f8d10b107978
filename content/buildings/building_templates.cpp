#include "content/buildings/building_templates.h"

#include <fmt/format.h>

#include "content/buildings/building_geometry.h"
#include "content/buildings/building_material.h"
#include "content/buildings/building_noise.h"
#include "content/buildings/dirt_effects.h"
#include "engine/engine.h"
#include "engine/particles/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/audio/particle_collide_handler.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "packages/paint/paint_brush.h"
#include "packages/paint/paintable_surface.h"

namespace content {

namespace {

using engine::GameObject;

constexpr int kDistricts = 12;
constexpr int kBuildingsPerDistrict = 6;

// What every copy of one building shares.
struct BuildingParts {
    BuildingDescriptor descriptor;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<const engine::MeshCollider::Shape> collider;
    std::shared_ptr<const paint::Coverage> coverage;
    float uvPerUnit = 0.1f;
    glm::vec3 smokeOrigin{0};
    std::shared_ptr<engine::Mesh> shadow;
};

engine::Transform* MakeMark(const char* name, GameObject& building, float height) {
    GameObject* mark = GameObject::Create(name, building.transform());
    mark->transform()->SetLocalPosition({0, height, 0});
    return mark->transform();
}

void AddShadow(GameObject& building, const std::shared_ptr<engine::Mesh>& disc) {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>(engine::Shader::Unlit());
        m->blend = engine::BlendMode::Transparent;
        m->SetColor({0.1f, 0.12f, 0.1f, 0.3f});
        m->name = "Blob Shadow";
        return m;
    }();
    GameObject* shadow = GameObject::Create("Blob Shadow", building.transform());
    shadow->transform()->SetLocalPosition({0, 0.005f, 0});
    auto* renderer = shadow->AddComponent<engine::MeshRenderer>();
    renderer->mesh = disc;
    renderer->SetSharedMaterial(material);
}

void BuildBuilding(GameObject& root, const BuildingParts& parts) {
    const BuildingDescriptor& d = parts.descriptor;
    root.AddComponent<game::BuildingModel>();
    auto* control = root.AddComponent<game::BuildingControl>();
    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    renderer->mesh = parts.mesh;
    root.AddComponent<engine::MeshCollider>()->SetShape(parts.collider);
    auto* surface = root.AddComponent<paint::PaintableSurface>(parts.coverage);
    surface->uvPerUnit = parts.uvPerUnit;
    root.AddComponent<paint::ParticlePainter>();
    root.AddComponent<game::ParticleCollideHandler>();  // spray hits tick the vibration
    renderer->SetSharedMaterial(
        MakeBuildingMaterial(surface->mask(), d.grimeColor, parts.uvPerUnit));

    control->ptintPercent = d.ptintPercent;
    control->targetUp = MakeMark("TargetUp", root, d.targetUp);
    control->targetDown = MakeMark("TargetDown", root, d.targetDown);
    const DirtEffects effects = AddDirtEffects(root, d, parts.smokeOrigin);
    control->FireEmitter = effects.fire;
    control->SmokeEmitter = effects.smoke;
    AddShadow(root, parts.shadow);
}

std::shared_ptr<engine::ObjectTemplate> LoadBuilding(const std::string& descriptorPath) {
    const auto text = engine::Assets::Find<engine::TextAsset>(descriptorPath);
    if (!text) {
        engine::Log::Error("no building descriptor at " + descriptorPath);
        return nullptr;
    }
    std::string error;
    const auto descriptor = BuildingDescriptor::Parse(text->text, error, descriptorPath);
    if (!descriptor) {
        engine::Log::Error("the building descriptor " + descriptorPath + " is malformed: " + error);
        return nullptr;
    }
    return MakeBuildingTemplate(*descriptor);
}

}  // namespace

std::string BuildingTemplatePath(int district, int building) {
    const char letter = static_cast<char>('A' + district - 1);
    return fmt::format("Room_{0}/Bld_{0}_{1:02}", letter, building);
}

std::shared_ptr<engine::ObjectTemplate> MakeBuildingTemplate(const BuildingDescriptor& descriptor) {
    BuildingGeometry geometry = BuildBuildingGeometry(descriptor);
    auto parts = std::make_shared<BuildingParts>();
    parts->descriptor = descriptor;
    parts->mesh = std::make_shared<engine::Mesh>(std::move(geometry.mesh));
    parts->collider =
        std::make_shared<const engine::MeshCollider::Shape>(std::move(geometry.triangles));
    parts->coverage = std::make_shared<const paint::Coverage>(std::move(geometry.coverage));
    parts->uvPerUnit = geometry.uvPerUnit;
    parts->smokeOrigin = geometry.smokeOrigin;
    const float radius = std::max(descriptor.width, descriptor.depth) * 0.75f;
    parts->shadow = std::make_shared<engine::Mesh>(engine::primitives::Cylinder(radius, 0.01f, 40));
    return std::make_shared<engine::ObjectTemplate>(engine::ObjectTemplate{
        descriptor.name, [parts](GameObject& root) { BuildBuilding(root, *parts); }, {}});
}

void RegisterBuildings(engine::Engine& engine) {
    StartBuildingNoise();
    for (int district = 1; district <= kDistricts; ++district) {
        for (int building = 1; building <= kBuildingsPerDistrict; ++building) {
            const std::string path = BuildingTemplatePath(district, building);
            const std::string descriptorPath = "buildings/" + path;
            engine.assets.RegisterLoader<engine::ObjectTemplate>(
                path, [descriptorPath] { return LoadBuilding(descriptorPath); });
        }
    }
}

}  // namespace content
