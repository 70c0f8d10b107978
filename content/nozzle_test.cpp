#include "content/nozzle.h"
#include "content/nozzle_feel.h"
#include "content/spray_effects.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/app/root/main.h"
#include "game/app/scene_root_container.h"
#include "game/audio/sound_enabler.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/player_controller_v2.h"
#include "packages/paint/paint_brush.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

using paint::Channel;

// The root with its hub, the scene's anchors, the nozzle, and a plain paintable wall 3 wide and
// 3 high standing on the platform at z = 0, facing the nozzle.
class NozzleTest : public engine::testing::EngineTest {
protected:
    NozzleTest() {
        auto* root = engine::GameObject::Create("Main")->AddComponent<game::Main>();
        root->components = std::make_unique<game::Main::Components>();
        root->components->gameEventsController = std::make_unique<game::GameEventsController>();
        auto* anchors =
            engine::GameObject::Create("SceneRoot")->AddComponent<game::SceneRootContainer>();
        anchors->_objectPositions.buildingsRoot =
            engine::GameObject::Create("BuildingsRoot")->transform();
        anchors->_objectPositions.canvasRoot = engine::GameObject::Create("Canvas")->transform();
        anchors->_objectPositions.targetTransform =
            engine::GameObject::Create("AimTarget")->transform();
        nozzle = BuildNozzle();
        MakeWall();
    }

    void MakeWall() {
        wall = engine::GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 0.35f, 0});
        auto* collider = wall->AddComponent<engine::MeshCollider>();
        collider->SetTriangles(
            {{{-1.5f, 0, 0}, {-1.5f, 3, 0}, {1.5f, 3, 0}, {0, 0}, {0, 1}, {1, 1}},
             {{-1.5f, 0, 0}, {1.5f, 3, 0}, {1.5f, 0, 0}, {0, 0}, {1, 1}, {1, 0}}});
        surface = wall->AddComponent<paint::PaintableSurface>(paint::Coverage::Full(64, 64));
        surface->uvPerUnit = 1.0f / 3;
        wall->AddComponent<paint::ParticlePainter>();
        auto* control = wall->AddComponent<game::BuildingControl>();
        control->targetDown = engine::GameObject::Create("Down", wall->transform())->transform();
        control->targetUp = engine::GameObject::Create("Up", wall->transform())->transform();
        control->targetUp->SetLocalPosition({0, 2.5f, 0});
    }

    game::GameEventsController& hub() { return *game::Main::gameEventsController(); }
    engine::ParticleEmitter* Emitter(engine::Transform* jet) {
        return jet->gameObject()->GetComponent<engine::ParticleEmitter>();
    }

    Nozzle nozzle;
    engine::GameObject* wall = nullptr;
    paint::PaintableSurface* surface = nullptr;
};

TEST_F(NozzleTest, TheRigStandsWhereTheBuildingsExpectIt) {
    EXPECT_EQ(nozzle.rig->gameObject()->name, "NozzleRig");
    EXPECT_EQ(nozzle.rig->position(), glm::vec3(0, 0.35f, -3.6f));
    EXPECT_EQ(nozzle.anchor->position(), glm::vec3(0, 0.35f, -3.6f));
    EXPECT_EQ(nozzle.anchor->forward(), glm::vec3(0, 0, 1));
    EXPECT_EQ(nozzle.nozzle->localPosition(), glm::vec3(0, 1.5f, 0));
    EXPECT_EQ(nozzle.controller->transform(), nozzle.nozzle);
    EXPECT_EQ(nozzle.controller->playerVerticalAnchor.get(), nozzle.anchor);
    EXPECT_EQ(nozzle.controller->xMin, -2);
    EXPECT_EQ(nozzle.controller->xMax, 2);
    for (engine::Transform* jet : {nozzle.foamJet, nozzle.waterJet}) {
        EXPECT_FALSE(jet->gameObject()->activeSelf());
        EXPECT_EQ(jet->parent(), nozzle.nozzle);
        EXPECT_EQ(jet->localPosition(), kSpoutTip);
    }
    EXPECT_EQ(nozzle.foamJet->gameObject()->GetComponent<paint::PaintBrush>()->channel,
              Channel::Red);
    EXPECT_EQ(nozzle.waterJet->gameObject()->GetComponent<paint::PaintBrush>()->channel,
              Channel::Green);
    // The compressor stands on the ground off the platform's edge (radius 3.4).
    const glm::vec3 compressor = nozzle.compressor->position();
    EXPECT_EQ(compressor.y, 0);
    EXPECT_GT(glm::length(glm::vec2(compressor.x, compressor.z)), 3.9f);
}

TEST_F(NozzleTest, TheSpoutIsTheFrontOfTheGun) {
    const auto* gun =
        nozzle.nozzle->Find("SprayGun")->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(gun, nullptr);
    float front = -1e9f;
    for (glm::vec3 p : gun->mesh->positions) {
        front = std::max(front, p.z);
    }
    EXPECT_NEAR(front, kSpoutTip.z, 1e-5f);
}

TEST_F(NozzleTest, FoamPaintsRedThenWaterPaintsGreen) {
    Frames(1);  // the controller subscribes
    hub().NewBuildingAppear(wall);
    EXPECT_TRUE(nozzle.foamJet->gameObject()->activeSelf());
    // The hiss waits for a finger on the spray (and the controls and audio on).
    EXPECT_NE(nozzle.foamJet->gameObject()->GetComponent<game::SoundEnabler>(), nullptr);
    EXPECT_NE(nozzle.waterJet->gameObject()->GetComponent<game::SoundEnabler>(), nullptr);
    EXPECT_FALSE(nozzle.foamSound->isPlaying());
    Frames(60);
    const int red = surface->PaintedTexels(Channel::Red);
    EXPECT_GT(red, 100);
    EXPECT_EQ(surface->PaintedTexels(Channel::Green), 0);

    hub().OnFoamComplete();
    EXPECT_FALSE(nozzle.foamSound->isPlaying());
    Frames(60);
    EXPECT_EQ(surface->PaintedTexels(Channel::Red), red);  // foam in flight went with its jet
    const int green = surface->PaintedTexels(Channel::Green);
    EXPECT_GT(green, 100);

    hub().OnClearComplete();
    Frames(30);
    EXPECT_EQ(surface->PaintedTexels(Channel::Green), green);
    EXPECT_FALSE(nozzle.waterSound->isPlaying());
}

TEST_F(NozzleTest, ParticlesLeaveTheSpoutAlongTheNozzleWhereverItIsTurned) {
    Frames(1);
    hub().NewBuildingAppear(wall);
    // Up above the wall's top mark and to the left, so the nozzle is tipped down and turned in.
    for (int stroke = 0; stroke < 6; ++stroke) {
        glm::vec2 at(400, 200);
        engine.input.PushPrimaryDown(at);
        Frames(1);
        for (int i = 0; i < 20; ++i) {
            at += glm::vec2(-15, 35);
            engine.input.PushPrimaryMove(at);
            Frames(1);
        }
        engine.input.PushPrimaryUp(at);
        Frames(1);
    }
    ASSERT_GT(nozzle.nozzle->position().y, 2.85f + 1);
    ASSERT_LT(nozzle.nozzle->localPosition().x, -0.5f);
    ASSERT_LT(nozzle.nozzle->forward().y, -0.2f);

    Frames(40);  // every particle in the air now left the still nozzle
    const glm::vec3 spout = nozzle.nozzle->TransformPoint(kSpoutTip);
    const glm::vec3 forward = nozzle.nozzle->forward();
    const engine::ParticleEmitter* emitter = Emitter(nozzle.foamJet);
    int young = 0;
    for (const engine::Particle& p : emitter->particles()) {
        const float age = p.startLifetime - p.remainingLifetime;
        if (age > 0.1f) {
            continue;
        }
        ++young;
        const glm::vec3 out = p.position - spout;
        EXPECT_NEAR(glm::length(out), 9 * age, 0.1f);
        EXPECT_LT(engine::Angle(out, forward), emitter->coneAngle + 1.0f);
    }
    EXPECT_GT(young, 10);
}

// The nozzle follows the thumb: wherever the finger goes on the screen at a steady pace, slow or
// brisk, sideways or up, the nozzle goes about as far on the screen, at phone and desktop shapes.
TEST_F(NozzleTest, TheNozzleMovesAsFarOnTheScreenAsTheFinger) {
    struct Case {
        glm::ivec2 screen;
        glm::vec2 drag;  // screen widths (x) and heights (y) per second
    };
    const Case cases[] = {
        {{390, 844}, {1.0f, 0}},      // one screen width a second
        {{390, 844}, {-0.25f, 0}},    // a slow, careful drag (about 100 px in a second)
        {{390, 844}, {0, 0.3f}},      // up the building
        {{390, 844}, {0.4f, -0.2f}},  // diagonally down
        {{1280, 720}, {-0.2f, 0}},   {{1280, 720}, {0, 0.5f}},
    };
    Frames(1);
    hub().NewBuildingAppear(wall);
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 4.5f, -13});
    eye->transform()->LookAt({0, 2.2f, 0});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screen.x << "x" << c.screen.y << " drag " << c.drag.x << "," << c.drag.y);
        engine.screen.width = c.screen.x;
        engine.screen.height = c.screen.y;
        nozzle.nozzle->SetLocalPosition({-0.3f * c.drag.x, 2.2f - 2 * c.drag.y, 0});
        Frames(1);  // the nozzle measures the new screen
        const glm::vec2 size(c.screen);
        glm::vec2 finger = size * 0.5f;
        engine.input.PushPrimaryDown(finger);
        Frames(1);
        const glm::vec3 from = camera->WorldToScreenPoint(nozzle.nozzle->position());
        const int frames = 30;
        for (int i = 0; i < frames; ++i) {
            finger += c.drag * size / 60.0f;
            engine.input.PushPrimaryMove(finger);
            Frames(1);
        }
        engine.input.PushPrimaryUp(finger);
        Frames(1);
        const glm::vec3 to = camera->WorldToScreenPoint(nozzle.nozzle->position());
        const glm::vec2 fingerMoved = c.drag * size * (frames / 60.0f);
        const glm::vec2 nozzleMoved(std::abs(to.x - from.x), std::abs(to.y - from.y));
        // Within a tenth of the finger's travel, plus the one frame the press itself takes.
        const glm::vec2 slack =
            0.1f * glm::abs(fingerMoved) + glm::abs(c.drag * size / 60.0f) + 2.0f;
        EXPECT_NEAR(nozzleMoved.x, std::abs(fingerMoved.x), slack.x);
        EXPECT_NEAR(nozzleMoved.y, std::abs(fingerMoved.y), slack.y);
        EXPECT_GT(c.drag.y * (to.y - from.y), -1);  // never the wrong way up
    }
}

// The spray reads: foam landing leaves splats; water hitting splashes and mists, and its drops
// are drawn as a stream; once the building is clean the effects die away.
TEST_F(NozzleTest, HitsSplashAndTheWaterDrawsAStream) {
    auto* effects = nozzle.rig->Find("SprayEffects")->gameObject()->GetComponent<SprayEffects>();
    ASSERT_NE(effects, nullptr);
    const auto looks = [&](const char* name) {
        return nozzle.rig->Find("SprayEffects")
            ->Find(name)
            ->gameObject()
            ->GetComponent<engine::ParticleEmitter>()
            ->particleCount();
    };
    Frames(1);
    hub().NewBuildingAppear(wall);
    EXPECT_NE(wall->GetComponent<ImpactListener>(), nullptr);
    Frames(60);
    EXPECT_GT(effects->splatCount(), 5);
    EXPECT_EQ(effects->splashCount(), 0);
    EXPECT_GT(looks("FoamSplats"), 5);
    EXPECT_EQ(looks("WaterStream"), 0);

    hub().OnFoamComplete();
    Frames(60);
    EXPECT_GT(effects->splashCount(), 10);
    EXPECT_GT(effects->mistCount(), 2);
    EXPECT_EQ(effects->splatCount(), 0);  // the last foam splats have gone
    // Each drop in flight trails more drops behind it.
    EXPECT_GT(looks("WaterStream"), 2 * Emitter(nozzle.waterJet)->particleCount());

    hub().OnClearComplete();
    Frames(60);
    EXPECT_EQ(effects->splashCount() + effects->mistCount(), 0);
    EXPECT_EQ(looks("WaterStream") + looks("Splash") + looks("Mist"), 0);
}

}  // namespace
}  // namespace content
