// The map's building pictures rendered from the building templates on a GPU, one a frame, kept
// for the districts the map may show next.
#include <set>

#include <gtest/gtest.h>

#include "content/content.h"
#include "content/ui/building_icons.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/app/root/main.h"
#include "game/gameplay/game_controller.h"
#include "game/state/game_data.h"
#include "game/ui/selection/buildings_selector.h"
#include "game/ui/selection/selection_element.h"
#include "game/ui/selection/selector_panel.h"
#include "game/ui/ui_controller.h"
#include "tests/render/render_fixture.h"

namespace render_test {
namespace {

TEST_F(RenderFixture, TheBuildingPicturesAreRenderedFromTheTemplatesAndShowOnTheMap) {
    ASSERT_TRUE(platform_);
    content::RegisterContent(engine_);
    engine_.scenes.LoadNow(1);
    Frame();
    // The picture drawn on the CPU, before its render.
    const auto sprite = engine_.assets.Find<engine::Sprite>(content::BuildingIconPath(1, 1));
    ASSERT_NE(sprite, nullptr);
    const std::shared_ptr<engine::Texture> cpuPicture = sprite->texture;
    auto* painter = engine::FindObjectOfType<content::BuildingIconPainter>();
    ASSERT_NE(painter, nullptr);
    for (int i = 0; i < 400 && !painter->done(); ++i) {
        Frame();
    }
    ASSERT_TRUE(painter->done());
    // District 1 and the one after it; the others keep their flat pictures.
    EXPECT_EQ(painter->rendered(), 12);
    EXPECT_NE(sprite->texture, cpuPicture);
    EXPECT_TRUE(sprite->texture->onGpu());
    const auto far = engine_.assets.Find<engine::Sprite>(content::BuildingIconPath(3, 1));
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(far->texture->onGpu());
    EXPECT_EQ(sprite->texture->width(), content::kIconWidth);
    EXPECT_EQ(sprite->texture->height(), content::kIconHeight);
    // Nothing of the stages is left.
    Frame();
    for (const engine::MeshRenderer* renderer : engine::FindObjectsOfType<engine::MeshRenderer>()) {
        EXPECT_NE(renderer->layer, content::BuildingIconPainter::kStageLayer);
    }

    // On the map the first entry's picture shows a building: many colours, not one flat tone.
    game::Main::instance()->components->uiContoller->ShowSelector();
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    auto* map = engine::FindObjectOfType<game::BuildingsSelector>();
    ASSERT_NE(map, nullptr);
    game::SelectionElement* first = nullptr;
    for (auto* e :
         map->selectorPanel->gameObject()->GetComponentsInChildren<game::SelectionElement>()) {
        first = e->buildingNum == 1 ? e : first;
    }
    ASSERT_NE(first, nullptr);
    const auto* rect = static_cast<const engine::ui::RectTransform*>(
        first->container.icon->gameObject()->transform());
    const engine::Image screen = Capture();
    std::set<int> tones;
    for (int y = static_cast<int>(rect->screenMin().y) + 2; y < rect->screenMax().y - 2; y += 3) {
        for (int x = static_cast<int>(rect->screenMin().x) + 2; x < rect->screenMax().x - 2;
             x += 3) {
            const glm::ivec4 p = Pixel(screen, x, y);
            tones.insert((p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16);
        }
    }
    EXPECT_GT(tones.size(), 12u);

    // The map paged on to district 3: district 4 comes near and is rendered, district 1 goes out
    // of reach and gives its render back.
    game::Main::instance()->components->gameController->gameData().currentDistrictNum = 3;
    for (int i = 0; i < 100 && !painter->done(); ++i) {
        Frame();
    }
    ASSERT_TRUE(painter->done());
    EXPECT_EQ(painter->rendered(), 24);
    EXPECT_EQ(painter->givenBack(), 6);
    EXPECT_TRUE(far->texture->onGpu());
    EXPECT_TRUE(
        engine_.assets.Find<engine::Sprite>(content::BuildingIconPath(4, 6))->texture->onGpu());
    EXPECT_FALSE(sprite->texture->onGpu());
    EXPECT_EQ(sprite->texture->width(), content::kIconWidth);
}

}  // namespace
}  // namespace render_test
