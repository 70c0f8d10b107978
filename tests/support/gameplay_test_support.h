#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/app/root/main.h"
#include "game/app/scene_root_container.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "packages/paint/paintable_surface.h"
#include "tests/support/progress_test_support.h"

namespace game::testing {

// What the hub raised, in order, as short words: "controls on", "controls off", "foam complete",
// "clear complete", "new building <name>", "sold <name>".
struct HubJournal {
    explicit HubJournal(GameEventsController& hub) {
        hub.OnControllsTurnEvent.AddListener(
            [this](bool on) { seen.push_back(on ? "controls on" : "controls off"); });
        hub.OnFoamCompleteEvent.AddListener([this] { seen.push_back("foam complete"); });
        hub.OnClearCompleteEvent.AddListener([this] { seen.push_back("clear complete"); });
        hub.OnNewBuildingAppearEvent.AddListener([this](engine::GameObject* building) {
            seen.push_back("new building " + (building ? building->name : std::string("none")));
        });
        hub.OnBuildingSoldEvent.AddListener(
            [this](const std::string& name) { seen.push_back("sold " + name); });
    }
    std::vector<std::string> seen;
};

// A building template as small as the cleaning needs: one object "Building" with its renderer,
// a fully reachable 100 x 100 mask (10,000 texels, so one texel is 0.0001 of the share), model
// and control; a fire and a smoke effect below it, inactive in the template as in the real ones,
// the smoke with a looping sound.
struct TestBuildingSettings {
    glm::vec3 templatePosition{0};
    float ptintPercent = 50;
};

inline constexpr int kMaskSide = 100;

inline void BuildTestBuilding(engine::GameObject& root, const TestBuildingSettings& settings) {
    root.name = "Building";
    root.transform()->SetLocalPosition(settings.templatePosition);
    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    material->SetFloat("_FoamFiller", 0);
    material->SetFloat("_CleartxtrFiller", 0);
    renderer->SetSharedMaterial(material);
    root.AddComponent<paint::PaintableSurface>(paint::Coverage::Full(kMaskSide, kMaskSide));
    root.AddComponent<BuildingModel>();
    auto* control = root.AddComponent<BuildingControl>();
    control->ptintPercent = settings.ptintPercent;

    auto makeEffect = [&root](const char* name) {
        engine::GameObject* effect = engine::GameObject::Create(name, root.transform());
        for (int i = 0; i < 2; ++i) {
            auto* emitter = effect->AddComponent<engine::ParticleEmitter>();
            emitter->startLifetime = 5;
            emitter->emissionRate = 40;
            emitter->maxParticles = 100;
        }
        effect->SetActive(false);
        return effect;
    };
    control->FireEmitter = makeEffect("Fire")->transform();
    engine::GameObject* smoke = makeEffect("Smoke");
    control->SmokeEmitter = smoke->transform();
    auto* sound = smoke->AddComponent<engine::AudioSource>();
    sound->clip =
        engine::AudioClip::FromSamples("crackle", std::vector<float>(1000, 0.1f), 1, 1000);
    sound->SetLoop(true);
}

// Paints the first `count` texels of the mask, row by row, each with a stamp that covers it
// alone.
inline void PaintTexels(paint::PaintableSurface& surface, paint::Channel channel, int count) {
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % kMaskSide) + 0.5f;
        const int row = i / kMaskSide;
        const float y = static_cast<float>(row) + 0.5f;
        paint::Stamp stamp;
        stamp.uv = {x / kMaskSide, 1.0f - y / kMaskSide};
        stamp.radius = 0;  // the smallest stamp: half a texel, the centre texel only
        stamp.strength = 1;
        stamp.channel = channel;
        surface.Paint(stamp);
    }
}

// The game scene's part that gameplay needs: an engine with a quiet log, the anchors and the
// test templates.
class GameplayTest : public ProgressTest {
protected:
    // Registers the test template under `path` ("Room_A/Bld_A_01").
    void RegisterTestBuilding(const std::string& path, TestBuildingSettings settings = {}) {
        auto objectTemplate = std::make_shared<engine::ObjectTemplate>();
        objectTemplate->name = path;
        objectTemplate->build = [settings](engine::GameObject& root) {
            BuildTestBuilding(root, settings);
        };
        engine.assets.Register<engine::ObjectTemplate>(path, objectTemplate);
    }

    // The scene's anchors, the building root where the layout has it.
    engine::Transform* MakeAnchors() {
        // Wired while inactive, as a scene file would have it before it wakes.
        engine::GameObject* object = engine::GameObject::Create("SceneRoot");
        object->SetActive(false);
        auto* anchors = object->AddComponent<SceneRootContainer>();
        engine::GameObject* canvas =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        auto& positions = anchors->_objectPositions;
        positions.buildingsRoot = engine::GameObject::Create("BuildingsRoot")->transform();
        positions.buildingsRoot->SetPosition({0, 0.35f, 0});
        positions.canvasRoot = canvas->transform();
        positions.targetTransform = engine::GameObject::Create("AimTarget")->transform();
        object->SetActive(true);
        return positions.buildingsRoot;
    }

    // Frames of `seconds` each: 0.05 s frames keep the 0.1 s checks on whole frames.
    void Advance(double seconds, double frame = 0.05) {
        const int count = static_cast<int>(std::lround(seconds / frame));
        Frames(count, frame);
    }
};

}  // namespace game::testing
