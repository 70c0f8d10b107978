/*
 * Opens the information window through a real switchboard at four screen sizes, checks that its
 * parts lie within the screen, then taps the close button and waits for the window to go. The
 * fixture builds the switchboard on the test's canvas and registers it with the root's components
 * before the first frame.
 */
#include "content/ui/switchboard.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "game/ui/abstract_modal_window.h"
#include "game/ui/ui_controller.h"
#include "tests/support/ui_flow_test_support.h"

namespace content {
namespace {

// The information window on the screens the game must suit: a tall phone, a tablet and a
// landscape desktop window.
class InfoWindowLookTest : public game::testing::UiFlowTest,
                           public ::testing::WithParamInterface<glm::ivec2> {
protected:
    InfoWindowLookTest() : UiFlowTest(GetParam()) {
        ui = BuildSwitchboard(canvasRoot);
        root->components->uiContoller = ui;
        Frame();
    }
    game::UIController* ui = nullptr;
};

TEST_P(InfoWindowLookTest, ItFitsTheScreenAndItsButtonClosesIt) {
    // A Ref, not a plain pointer: it reads as null once the window is destroyed, which the last
    // check relies on.
    engine::Ref<game::AbstractModalWindow> window =
        ui->InfoModalWindowShow("GREAT!", "YOU HAVE EARNED\n1.5K");
    Seconds(0.5);
    const glm::vec2 screen(GetParam());
    for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
        // The root "InfoWindow" is left out, as it is the full-screen shade; the panel and its
        // contents are what has to fit.
        if (info.name.rfind("Info", 0) == 0 && info.name != "InfoWindow") {
            EXPECT_GE(info.min.x, 0) << info.name;
            EXPECT_GE(info.min.y, 0) << info.name;
            EXPECT_LE(info.max.x, screen.x) << info.name;
            EXPECT_LE(info.max.y, screen.y) << info.name;
        }
        // The least height follows the screen's shorter side: 0.05 * 390 = 19.5 pixels on the 390
        // by 844 phone.
        if (info.name == "InfoCloseButton") {
            EXPECT_TRUE(info.reachable);
            // Thumb-sized: at least about 9 mm on a phone of 160 dpi per reference scale.
            EXPECT_GE(info.max.y - info.min.y, 0.05f * std::min(screen.x, screen.y));
        }
    }
    ASSERT_TRUE(TapUi("InfoCloseButton"));
    // Closing takes time: the flag is set at once, while the object goes within the following
    // second.
    EXPECT_TRUE(window->closingStatus);
    Seconds(1);
    EXPECT_EQ(window.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, InfoWindowLookTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(390, 844),
                                           glm::ivec2(1536, 2048), glm::ivec2(1280, 720)));

}  // namespace
}  // namespace content
