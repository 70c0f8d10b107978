/*
 * Checks the registered buildings from the outside: their paths, how long their parts are kept,
 * what a copy consists of, and how the dirt looks and sounds. The fixture registers the content,
 * then each test asks the assets for templates by path and instantiates them. Where components
 * have to act, it steps frames before looking. Several tests compare pointers to tell a shared or
 * kept object from one made again.
 */
#include "content/buildings/building_templates.h"

#include <gtest/gtest.h>

#include "content/buildings/dirt_effects.h"
#include "content/content.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/collider.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/audio_setting_gate.h"
#include "game/audio/particle_collide_handler.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "packages/paint/paint_brush.h"
#include "packages/paint/paintable_surface.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

using engine::GameObject;

class BuildingTemplatesTest : public engine::testing::EngineTest {
protected:
    // The test framework builds a new fixture for each test, so the loaders are registered before
    // every test body.
    BuildingTemplatesTest() { RegisterContent(engine); }
};

TEST_F(BuildingTemplatesTest, PathsNameTheLetterTwiceAndTwoDigits) {
    EXPECT_EQ(BuildingTemplatePath(1, 1), "Room_A/Bld_A_01");
    EXPECT_EQ(BuildingTemplatePath(2, 3), "Room_B/Bld_B_03");
    EXPECT_EQ(BuildingTemplatePath(12, 6), "Room_L/Bld_L_06");
}

TEST_F(BuildingTemplatesTest, BuildingsInPlayKeepTheirPartsAndTheOthersAreLetGoOf) {
    using engine::ObjectTemplate;
    // Held to the end of the test, so the old mesh stays alive and a new one cannot turn up at the
    // same address in the comparison below.
    const auto look = LookOfBuilding(1, 3);
    ASSERT_TRUE(look);
    EXPECT_NE(look->mesh, nullptr);
    EXPECT_NE(look->shadow, nullptr);
    EXPECT_NE(look->shadowMaterial, nullptr);
    EXPECT_GT(look->uvPerUnit, 0.0f);
    EXPECT_FALSE(LookOfBuilding(13, 1));  // no such district

    // Not in play: let go of, and made again (new parts) when asked for.
    const auto third = engine::Assets::Find<ObjectTemplate>(BuildingTemplatePath(1, 3));
    EXPECT_TRUE(ReleaseBuilding(1, 3));
    // The first call already forgot the template, so there is nothing left to let go of.
    EXPECT_FALSE(ReleaseBuilding(1, 3));
    EXPECT_NE(engine::Assets::Find<ObjectTemplate>(BuildingTemplatePath(1, 3)), third);
    EXPECT_NE(LookOfBuilding(1, 3)->mesh, look->mesh);

    // A copy puts its building and the next in play; the next copy lets the first go.
    const auto first = engine::Assets::Find<ObjectTemplate>(BuildingTemplatePath(1, 1));
    // Now buildings 1 and 2 are in play, though only the first has been copied.
    engine::Instantiate(*first);
    EXPECT_FALSE(ReleaseBuilding(1, 1));
    EXPECT_FALSE(ReleaseBuilding(1, 2));
    const auto second = engine::Assets::Find<ObjectTemplate>(BuildingTemplatePath(1, 2));
    // Moves the window to buildings 2 and 3. Building 2 is in both the old and the new set, so its
    // template must survive, while building 1 drops out.
    engine::Instantiate(*second);
    // This makes building 1 again. Merely finding a template does not put it in play, which the
    // last check relies on.
    EXPECT_NE(engine::Assets::Find<ObjectTemplate>(BuildingTemplatePath(1, 1)), first);
    EXPECT_EQ(engine::Assets::Find<ObjectTemplate>(BuildingTemplatePath(1, 2)), second);
    EXPECT_FALSE(ReleaseBuilding(1, 2));
    EXPECT_FALSE(ReleaseBuilding(1, 3));
    EXPECT_TRUE(ReleaseBuilding(1, 1));  // made again by the Find above, out of play
}

TEST_F(BuildingTemplatesTest, EveryTemplateBuildsAPaintableBuildingOnOneObject) {
    // Goes through all 72 buildings, so one bad descriptor fails here, with its path in the trace.
    for (int district = 1; district <= 12; ++district) {
        for (int building = 1; building <= 6; ++building) {
            const std::string path = BuildingTemplatePath(district, building);
            SCOPED_TRACE(path);
            const auto objectTemplate = engine::Assets::Find<engine::ObjectTemplate>(path);
            ASSERT_NE(objectTemplate, nullptr);
            GameObject* root = engine::Instantiate(*objectTemplate);

            auto* control = root->GetComponent<game::BuildingControl>();
            auto* renderer = root->GetComponent<engine::MeshRenderer>();
            auto* surface = root->GetComponent<paint::PaintableSurface>();
            ASSERT_NE(root->GetComponent<game::BuildingModel>(), nullptr);
            ASSERT_NE(control, nullptr);
            ASSERT_NE(renderer, nullptr);
            ASSERT_NE(root->GetComponent<engine::MeshCollider>(), nullptr);
            ASSERT_NE(surface, nullptr);
            ASSERT_NE(root->GetComponent<paint::ParticlePainter>(), nullptr);
            EXPECT_FALSE(root->GetComponent<engine::MeshCollider>()->triangles().empty());

            EXPECT_GE(control->ptintPercent, 60.0f);
            EXPECT_LE(control->ptintPercent, 85.0f);
            ASSERT_TRUE(control->targetUp && control->targetDown);
            EXPECT_EQ(control->targetUp->parent(), root->transform());
            // The lower mark must be more than one unit below the upper one.
            EXPECT_LT(control->targetDown->localPosition().y,
                      control->targetUp->localPosition().y - 1);

            EXPECT_EQ(surface->mask()->width(), 512);
            // A 512 by 512 mask has 262144 texels, so this asks for roughly 4% of them to be
            // reachable.
            EXPECT_GT(surface->ReachableTexels(), 10000);
            EXPECT_GT(surface->uvPerUnit, 0.0f);
            const engine::Material* material = renderer->sharedMaterial().get();
            ASSERT_NE(material, nullptr);
            // The material must read this copy's own mask, or paint on the surface would not show
            // on the building.
            EXPECT_EQ(material->GetTexture("_MaskTex"), surface->mask());
            EXPECT_EQ(material->GetFloat("_FoamFiller"), 0.0f);
            EXPECT_EQ(material->GetFloat("_CleartxtrFiller"), 0.0f);

            ASSERT_TRUE(control->FireEmitter && control->SmokeEmitter);
            GameObject* fire = control->FireEmitter->gameObject();
            GameObject* smoke = control->SmokeEmitter->gameObject();
            EXPECT_FALSE(fire->activeSelf());
            EXPECT_FALSE(smoke->activeSelf());
            // The argument includes inactive objects, which is needed because both effects are
            // still switched off at this point.
            EXPECT_FALSE(fire->GetComponentsInChildren<engine::ParticleEmitter>(true).empty());
            EXPECT_FALSE(smoke->GetComponentsInChildren<engine::ParticleEmitter>(true).empty());
            auto* sound = smoke->GetComponentInChildren<engine::AudioSource>(true);
            ASSERT_NE(sound, nullptr);
            EXPECT_TRUE(sound->loop());
            EXPECT_FALSE(sound->playOnAwake);  // the audio setting's gate starts it
            EXPECT_NE(smoke->GetComponentInChildren<game::AudioSettingGate>(true), nullptr);
            EXPECT_NE(root->GetComponent<game::ParticleCollideHandler>(), nullptr);
            ASSERT_NE(sound->clip, nullptr);
            EXPECT_GT(sound->clip->length(), 1.0);
            for (auto* emitter : root->GetComponentsInChildren<engine::ParticleEmitter>(true)) {
                EXPECT_FALSE(emitter->collide);  // dirt must not paint or block the jets
            }
            for (auto* stink : smoke->GetComponentsInChildren<engine::ParticleEmitter>(true)) {
                // For a unit vector this allows a lean of about 26 degrees from straight up.
                EXPECT_GT(stink->transform()->forward().y, 0.9f);  // it rises
            }

            Frames(1);  // the control starts the dirt effects
            EXPECT_TRUE(fire->activeInHierarchy());
            EXPECT_TRUE(smoke->activeInHierarchy());
            // Each building is removed, and a frame run, before the next is made, so they do not
            // pile up in the world.
            engine.world.Destroy(root);
            Frames(1);
        }
    }
}

TEST_F(BuildingTemplatesTest, FliesBuzzAboutTheirSpotsWithoutFlyingOff) {
    const auto cottage = engine::Assets::Find<engine::ObjectTemplate>("Room_A/Bld_A_01");
    ASSERT_NE(cottage, nullptr);
    GameObject* root = engine::Instantiate(*cottage);
    root->GetComponent<game::BuildingModel>()->SetEnabled(false);
    // That is 360 frames, or six seconds at sixty a second. It outlasts a single fly's life, so
    // flies that replaced the first ones are measured too.
    Frames(60 * 6);
    auto* control = root->GetComponent<game::BuildingControl>();
    const auto swarms = control->FireEmitter->gameObject()->GetComponentsInChildren<FlySwarm>();
    // Without a swarm the loop below would check nothing.
    ASSERT_FALSE(swarms.empty());
    int flies = 0;
    float farthest = 0;
    for (FlySwarm* swarm : swarms) {
        // Each fly is measured from its own swarm's position in the world, not from the building's
        // root.
        const glm::vec3 home = swarm->transform()->position();
        for (const engine::Particle& fly :
             swarm->GetComponent<engine::ParticleEmitter>()->particles()) {
            farthest = std::max(farthest, glm::length(fly.position - home));
            // The small allowance is for rounding when a velocity is held to the top speed.
            EXPECT_LE(glm::length(fly.velocity), swarm->maxSpeed + 1e-3f);
            ++flies;
        }
    }
    EXPECT_GT(flies, 10);
    // Left alone at their start speed for their 3.5 s of life they would go 1.4 units.
    EXPECT_LT(farthest, 1.1f);
    // The lower bound catches flies that stay within the upper one just because they do not move.
    EXPECT_GT(farthest, 0.05f);
}

TEST_F(BuildingTemplatesTest, DirtSoundIsSoftAndLoopsWithoutAJump) {
    for (auto dirt : {BuildingDescriptor::Dirt::Flies, BuildingDescriptor::Dirt::Dust}) {
        const auto clip = DirtLoopClip(dirt);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->samples();
        int peak = 0;
        for (int16_t v : s) {
            // Samples are widened to int, where even -32768 has a positive counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        // The loop must be heard, yet its peak stays below 10922, a third of the 16-bit range.
        EXPECT_GT(peak, 1000);
        EXPECT_LT(peak, 32767 / 3);
        // The last sample leads into the first as any two neighbours do.
        EXPECT_LT(std::abs(s.back() - s.front()), 1200);
    }
}

// What every copy of a building needs is made once for its template; only the mask is a copy's
// own. And a copy asks for the next building's template (in district order, across districts),
// so that its parts are made before it is needed.
TEST_F(BuildingTemplatesTest, CopiesShareTheirPartsAndEachAsksForTheNextBuilding) {
    int nextLoads = 0;
    // Takes the place of the loader registered by the fixture, so that requests for the next
    // building can be counted. Building 6 of district A is used because its successor lies in
    // another district.
    engine.assets.RegisterLoader<engine::ObjectTemplate>("Room_B/Bld_B_01", [&nextLoads] {
        ++nextLoads;
        return std::make_shared<engine::ObjectTemplate>();
    });
    const auto objectTemplate = engine::Assets::Find<engine::ObjectTemplate>("Room_A/Bld_A_06");
    ASSERT_NE(objectTemplate, nullptr);
    // Making a template does not ask for the next one; only copying it does.
    EXPECT_EQ(nextLoads, 0);
    GameObject* first = engine::Instantiate(*objectTemplate);
    GameObject* second = engine::Instantiate(*objectTemplate);
    // Two copies cause one load: the second copy leaves the same two buildings in play, so the
    // next template is kept and found again without its loader.
    EXPECT_EQ(nextLoads, 1);

    EXPECT_EQ(first->GetComponent<engine::MeshRenderer>()->mesh,
              second->GetComponent<engine::MeshRenderer>()->mesh);
    // Comparing addresses shows that both colliders read the same triangles, not equal copies of
    // them.
    EXPECT_EQ(&first->GetComponent<engine::MeshCollider>()->triangles(),
              &second->GetComponent<engine::MeshCollider>()->triangles());
    auto* a = first->GetComponent<paint::PaintableSurface>();
    auto* b = second->GetComponent<paint::PaintableSurface>();
    EXPECT_NE(a->mask(), b->mask());
    EXPECT_EQ(a->ReachableTexels(), b->ReachableTexels());
    // Painting one copy completely must leave the other at zero, both in its running count and
    // when its mask is counted afresh.
    a->Fill(paint::Channel::Red, 255);
    EXPECT_EQ(b->PaintedTexels(paint::Channel::Red), 0);
    EXPECT_EQ(b->RecountPainted(paint::Channel::Red), 0);
}

}  // namespace
}  // namespace content
