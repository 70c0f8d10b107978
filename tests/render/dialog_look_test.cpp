// The game's windows in a real window: each panel is opaque, so nothing behind it reads through,
// and its backdrop dims the rest of the screen.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/content.h"
#include "content/ui/offer_screens.h"
#include "engine/ui/rect_transform.h"
#include "game/app/services.h"
#include "game/gameplay/building_model.h"
#include "game/ui/dialogs/options_root.h"
#include "game/ui/selection/buildings_selector.h"
#include "game/ui/ui_controller.h"
#include "tests/render/render_fixture.h"

namespace render_test {
namespace {

class DialogLookTest : public RenderFixture {
protected:
    DialogLookTest() {
        content::RegisterContent(engine_);
        engine_.scenes.LoadNow(1);
        for (int i = 0; i < 180 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
            Frame();
        }
        Frames(60);  // the fade-in is over
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    static float Luminance(glm::ivec4 c) {
        return (static_cast<float>(c.r) + static_cast<float>(c.g) + static_cast<float>(c.b)) / 3;
    }
    // The mean luminance of the rows [from, to) of the screen.
    static float MeanLuminance(const engine::Image& image, int from, int to) {
        float sum = 0;
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                sum += Luminance(Pixel(image, x, y));
            }
        }
        return sum / static_cast<float>((to - from) * kWidth);
    }
};

engine::ui::RectTransform* FindRect(const std::string& name) {
    for (auto* rect : engine::FindObjectsOfType<engine::ui::RectTransform>()) {
        if (rect->gameObject()->name == name && rect->gameObject()->activeInHierarchy()) {
            return rect;
        }
    }
    return nullptr;
}

// Over the district map, then over the bare stage once the map is gone: every pixel of the
// window's panel stays as it was, and the screen below the panel is dimmed to well under its own
// brightness.
TEST_F(DialogLookTest, APanelHidesWhatIsBehindItAndItsBackdropDimsTheRest) {
    ASSERT_TRUE(platform_);
    game::UIController* ui = game::Services::ui();
    ASSERT_NE(ui, nullptr);
    struct Case {
        const char* panel;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"RateStarsWindowPanel", [ui] { ui->RateUsWindow(); }},
        {"InfoPanel", [ui] { ui->InfoModalWindowShow("GREAT!", "YOU HAVE EARNED\n300"); }},
        {"OptionsPanelBody",
         [] { engine::FindObjectOfType<game::OptionsRoot>()->OnButtonClick(); }},
        {"OfferPanel",
         [ui] { engine::Instantiate(*content::OfferWindowTemplate(2), ui->transform()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        engine::GameObject* map = ui->ShowSelector();
        ASSERT_NE(map, nullptr);
        Frames(30);
        const engine::Image bare = Capture();
        c.open();
        Frames(40);  // the window's entrance is over
        const engine::Image overMap = Capture();
        engine::ui::RectTransform* panel = FindRect(c.panel);
        ASSERT_NE(panel, nullptr);
        engine::Destroy(map);
        Frames(2);
        const engine::Image overStage = Capture();

        // Inside the panel, clear of its rounded corners.
        const glm::ivec2 from = glm::max(glm::ivec2(panel->screenMin()) + 12, glm::ivec2(0));
        const glm::ivec2 to =
            glm::min(glm::ivec2(panel->screenMax()) - 12, glm::ivec2(kWidth, kHeight) - 1);
        ASSERT_LT(from.x, to.x);
        int changed = 0;
        for (int y = from.y; y <= to.y; ++y) {
            for (int x = from.x; x <= to.x; ++x) {
                changed += Near(Pixel(overMap, x, y), Pixel(overStage, x, y), 2) ? 0 : 1;
            }
        }
        EXPECT_EQ(changed, 0);
        // Above the banner's strip (the advert is drawn over everything) and below the panel.
        const int banner = 20;
        const int below = static_cast<int>(panel->screenMin().y) - 4;
        ASSERT_GT(below, banner + 8);
        EXPECT_LT(MeanLuminance(overMap, banner, below),
                  0.65f * MeanLuminance(bare, banner, below));

        for (int i = 0; i < ui->transform()->childCount(); ++i) {
            engine::Destroy(ui->transform()->GetChild(i)->gameObject());
        }
        if (auto* options = FindRect("OptionsPanel")) {
            options->gameObject()->SetActive(false);
        }
        Frames(2);
    }
}

}  // namespace
}  // namespace render_test
