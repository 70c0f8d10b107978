#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/engine.h"
#include "game/app/root/main.h"
#include "game/app/scene_root_container.h"
#include "game/gameplay/building_control.h"
#include "tests/support/engine_fixture.h"

namespace game::testing {

// A frame of exactly 1/64 s on a 512 x 1024 screen: pointer steps, speeds and moves are exact.
inline constexpr double kNozzleFrame = 1.0 / 64;
inline constexpr float kNozzleDt = 1.0f / 64;
// World heights of the building's marks.
inline constexpr float kBottomMark = 0.35f;
inline constexpr float kTopMark = 2.85f;

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, tolerance)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// What a nozzle controller needs around it: the root with its hub, the aim target 1.5 up, the rig
// in front of the platform with the nozzle 1.5 above it, and a building marked 0.35..2.85. The
// fixture of a controller puts its component on `nozzle` and gives it the jets (MakeJet).
class NozzleTest : public engine::testing::EngineTest {
protected:
    explicit NozzleTest(float rigHeight) {
        engine.screen.width = 512;
        engine.screen.height = 1024;
        auto* root = engine::GameObject::Create("Main")->AddComponent<Main>();
        root->components = std::make_unique<Main::Components>();
        root->components->gameEventsController = std::make_unique<GameEventsController>();
        auto* anchors = engine::GameObject::Create("SceneRoot")->AddComponent<SceneRootContainer>();
        auto& positions = anchors->_objectPositions;
        positions.buildingsRoot = engine::GameObject::Create("BuildingsRoot")->transform();
        positions.canvasRoot = engine::GameObject::Create("Canvas")->transform();
        aim = engine::GameObject::Create("AimTarget")->transform();
        aim->SetPosition({0, 1.5f, 0});
        positions.targetTransform = aim;

        rig = engine::GameObject::Create("NozzleRig")->transform();
        rig->SetPosition({0, rigHeight, -3.6f});
        nozzle = engine::GameObject::Create("Nozzle", rig)->transform();
        nozzle->SetLocalPosition({0, 1.5f, 0});

        building = engine::GameObject::Create("Building");
        building->transform()->SetPosition({0, kBottomMark, 0});
        engine::GameObject* body = engine::GameObject::Create("Body", building->transform());
        auto* control = body->AddComponent<BuildingControl>();
        control->targetDown = engine::GameObject::Create("Down", body->transform())->transform();
        control->targetUp = engine::GameObject::Create("Up", body->transform())->transform();
        control->targetUp->SetLocalPosition({0, kTopMark - kBottomMark, 0});
    }

    engine::Transform* MakeJet(const char* name, glm::vec3 at = glm::vec3(0)) {
        engine::GameObject* jet = engine::GameObject::Create(name, nozzle);
        jet->transform()->SetLocalPosition(at);
        jet->SetActive(false);
        return jet->transform();
    }

    GameEventsController& hub() { return *Main::gameEventsController(); }
    // The hub subscription waits for the first frame step.
    void Announce() {
        Frames(1, kNozzleFrame);
        hub().NewBuildingAppear(building);
    }

    void Down(glm::vec2 at) {
        engine.input.PushPrimaryDown(at);
        Frames(1, kNozzleFrame);
    }
    void MoveTo(glm::vec2 at) {
        engine.input.PushPrimaryMove(at);
        Frames(1, kNozzleFrame);
    }
    void Up(glm::vec2 at) {
        engine.input.PushPrimaryUp(at);
        Frames(1, kNozzleFrame);
    }

    static bool Active(engine::Transform* jet) { return jet->gameObject()->activeSelf(); }

    engine::Transform* aim = nullptr;
    engine::Transform* rig = nullptr;
    engine::Transform* nozzle = nullptr;
    engine::GameObject* building = nullptr;
};

}  // namespace game::testing
