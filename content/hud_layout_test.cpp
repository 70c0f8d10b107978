/*
 * Loads the game scene at several window sizes and checks that the camera framing and the HUD
 * layout agree. World points at the limits of the building and the nozzle's travel are projected
 * to pixels and compared with the band HudFor leaves free. The bar's own rectangle is then held
 * against the same upper limit.
 */
#include "content/hud_layout.h"

#include <gtest/gtest.h>

#include "content/camera_framing.h"
#include "content/content.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/player_controller_v2.h"
#include "game/gameplay/progress_bar_root.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

// The parameter is the window's size in pixels.
class HudLayoutTest : public engine::testing::EngineTest,
                      public ::testing::WithParamInterface<glm::ivec2> {};

// On every screen shape, from a 9:21 phone through a 3:4 tablet to landscape windows, the
// building with the room above it, the nozzle's whole reach and the compressor are framed
// between the bar at the top and the banner's strip at the bottom, and the bar stays on screen.
TEST_P(HudLayoutTest, TheBuildingAndTheReachAreFramedBetweenTheBarAndTheBanner) {
    const glm::ivec2 size = GetParam();
    // Set before the load, so that the scene is built for this size.
    engine.screen.width = size.x;
    engine.screen.height = size.y;
    RegisterContent(engine);
    engine.scenes.LoadNow(1);
    // Waits at most 180 frames for the building; if it never comes, the ASSERT below stops the
    // test.
    for (int i = 0; i < 180 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
        Frames(1);
    }
    Frames(90);  // the camera has glided onto the building
    auto* control = engine::FindObjectOfType<game::BuildingControl>();
    auto* nozzle = engine::FindObjectOfType<game::PlayerControllerV2>();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(control && nozzle && camera);

    const HudLayout hud = HudFor(glm::vec2(size));
    // Screen y grows upwards, so the top share is taken off the full height. At 540 x 960 the
    // canvas scale is 0.5 and the bar with its margin takes 320 + 150 + 30 = 500 units, or 250
    // pixels: barBottom is 710. The banner's 50 units make bannerTop 25.
    const float barBottom = static_cast<float>(size.y) * (1 - hud.topShare);
    const float bannerTop = static_cast<float>(size.y) * hud.bottomShare;
    // xMin and xMax are in the space of the nozzle's parent, so the nozzle's points go through its
    // transform.
    engine::Transform* rig = nozzle->transform()->parent();
    const float top = control->targetUp->position().y;
    const float lowest = control->targetDown->position().y + nozzle->minHeightDelta;
    struct Point {
        const char* what;
        glm::vec3 at;
    };
    const Point points[] = {
        {"the building's top", {0, top, 0}},
        {"the building's foot", {0, 0.35f, 0}},
        {"the nozzle high on the left", rig->TransformPoint({nozzle->xMin, top + 0.8f, 0})},
        {"the nozzle high on the right", rig->TransformPoint({nozzle->xMax, top + 0.8f, 0})},
        {"the nozzle low on the left", rig->TransformPoint({nozzle->xMin, lowest - 0.35f, 0})},
        {"the nozzle low on the right", rig->TransformPoint({nozzle->xMax, lowest - 0.35f, 0})},
        {"the compressor", nozzle->compressor->position() + glm::vec3(0, 0.5f, 0)},
    };
    for (const Point& p : points) {
        const glm::vec3 screen = camera->WorldToScreenPoint(p.at);
        // Depth comes first: a point behind the camera could still project inside the x and y
        // limits.
        EXPECT_GT(screen.z, 0) << p.what;
        EXPECT_GE(screen.x, 0) << p.what;
        EXPECT_LE(screen.x, size.x) << p.what;
        EXPECT_GE(screen.y, bannerTop) << p.what;
        EXPECT_LE(screen.y, barBottom) << p.what;
    }

    Frames(1);
    auto* bar = engine::FindObjectOfType<game::ProgressBarRoot>();
    ASSERT_NE(bar, nullptr);
    auto* rect = static_cast<engine::ui::RectTransform*>(bar->transform());
    EXPECT_GE(rect->screenMin().x, 0);
    EXPECT_LE(rect->screenMax().x, size.x);
    EXPECT_LE(rect->screenMax().y, size.y);
    // One pixel of slack for rounding.
    EXPECT_GE(rect->screenMin().y, barBottom - 1);  // the framing leaves the bar its share
}

// The sizes reach each branch of HudFor: 1536 x 2048 has aspect 0.75, above the 0.66 limit for
// wide tablets, the last two are landscape and the rest are narrow portrait.
INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(glm::ivec2(390, 844), glm::ivec2(360, 840),
                                           glm::ivec2(1536, 2048), glm::ivec2(540, 960),
                                           glm::ivec2(1280, 720), glm::ivec2(1920, 1080)),
                         [](const auto& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence the "x" between the numbers.
                             return std::to_string(param.param.x) + "x" +
                                    std::to_string(param.param.y);
                         });

}  // namespace
}  // namespace content
