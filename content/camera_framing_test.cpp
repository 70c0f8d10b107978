#include "content/camera_framing.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "content/content.h"
#include "content/hud_layout.h"
#include "engine/render/camera.h"
#include "game/app/game_flow.h"
#include "game/app/scene_root_container.h"
#include "game/app/services.h"
#include "game/gameplay/building_model.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

// What the camera shows of a box: its corners' screen rectangle, in pixels.
struct ScreenBox {
    glm::vec2 min{1e9f}, max{-1e9f};
};

ScreenBox Project(glm::vec3 low, glm::vec3 high) {
    ScreenBox seen;
    engine::Camera* camera = engine::Camera::main();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p{(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                          (corner & 4) ? high.z : low.z};
        const glm::vec3 at = camera->WorldToScreenPoint(p);
        seen.min = glm::min(seen.min, glm::vec2(at));
        seen.max = glm::max(seen.max, glm::vec2(at));
    }
    return seen;
}

class CameraFramingTest : public engine::testing::EngineTest,
                          public ::testing::WithParamInterface<glm::ivec2> {
protected:
    CameraFramingTest() {
        engine.screen.width = GetParam().x;
        engine.screen.height = GetParam().y;
        RegisterContent(engine);
        engine.scenes.LoadNow(1);
        for (int i = 0; i < 180 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
            Frames(1);
        }
        framing = engine::FindObjectOfType<CameraFraming>();
    }
    // Puts building district_building on the stage and lets the camera settle on it.
    void Build(int district, int building) {
        engine::Transform* root =
            game::SceneRootContainer::Instance()->objectPositions().buildingsRoot;
        for (int i = 0; i < root->childCount(); ++i) {
            engine::Destroy(root->GetChild(i)->gameObject());
        }
        engine.FinishDestroysBetweenFrames();
        game::Services::gameFlow()->ConstructBuilding(district, building);
        Frames(60);
    }
    glm::vec2 screen() const { return glm::vec2(GetParam()); }

    CameraFraming* framing = nullptr;
};

// On a phone held upright the building is the hero: a typical house's front takes about three
// quarters of the screen's width, and every building, the towers of the last districts too,
// stands whole between the bar and the banner's strip with the room above it that the nozzle
// uses; the compressor is on screen.
TEST_P(CameraFramingTest, PortraitFramesTheBuildingLargeAndWhole) {
    ASSERT_NE(framing, nullptr);
    const HudLayout hud = HudFor(screen());
    const float barBottom = screen().y * (1 - hud.topShare);
    const float banner = screen().y * hud.bottomShare;
    struct Case {
        int district, building;
        float minShare;  // of the screen's width, by the body's corners
    };
    // Houses are wide and low in the first districts, taller and narrower later on.
    const Case cases[] = {{1, 1, 0.7f}, {2, 2, 0.68f}, {5, 1, 0.5f}, {11, 6, 0.25f}, {12, 6, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.district << "_" << c.building);
        Build(c.district, c.building);
        const CameraFraming::Bounds& body = framing->bounds();
        const ScreenBox seen = Project(body.low, body.high);
        EXPECT_GE((seen.max.x - seen.min.x) / screen().x, c.minShare);
        EXPECT_GE(seen.min.x, 0);
        EXPECT_LE(seen.max.x, screen().x);
        EXPECT_GE(seen.min.y, banner);
        EXPECT_LE(seen.max.y, barBottom);
        // The nozzle's reach above the top mark, in its plane in front of the building.
        const glm::vec3 reach{0, body.high.y + 0.5f, -framing->nozzleDistance};
        EXPECT_LE(engine::Camera::main()->WorldToScreenPoint(reach).y, barBottom);

        ASSERT_TRUE(framing->compressor);
        const glm::vec3 at = framing->compressor->position();
        const ScreenBox cart =
            Project(at - glm::vec3(0.5f, 0, 0.4f), at + glm::vec3(0.5f, 0.9f, 0.4f));
        EXPECT_GE(cart.min.x, 0);
        EXPECT_LE(cart.max.x, screen().x);
        EXPECT_GE(cart.min.y, banner);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, CameraFramingTest,
                         ::testing::Values(glm::ivec2(390, 844), glm::ivec2(1080, 1920)));

}  // namespace
}  // namespace content
