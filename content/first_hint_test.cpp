#include "content/first_hint.h"

#include <gtest/gtest.h>

#include "content/content.h"
#include "engine/particles/particle_emitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/app/root/main.h"
#include "game/app/util.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/game_controller.h"
#include "game/gameplay/progress_bar_root.h"
#include "packages/paint/paint_brush.h"
#include "packages/paint/paintable_surface.h"
#include "tests/support/engine_fixture.h"

namespace content {
namespace {

class FirstHintTest : public engine::testing::EngineTest {
protected:
    FirstHintTest() {
        RegisterContent(engine);
        engine.scenes.LoadNow(1);
        for (int i = 0; i < 180 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
            Frames(1);
        }
        Frames(30);
        hint = engine::FindObjectOfType<FirstHint>();
    }

    game::GameEventsController& hub() { return *game::Main::gameEventsController(); }
    // A drag across the middle of the screen, `pixels` long, in small steps.
    void Drag(float pixels) {
        glm::vec2 at(200, 400);
        engine.input.PushPrimaryDown(at);
        Frames(1);
        for (float done = 0; done < pixels; done += 5) {
            at.x += 5;
            engine.input.PushPrimaryMove(at);
            Frames(1);
        }
        engine.input.PushPrimaryUp(at);
        Frames(1);
    }

    FirstHint* hint = nullptr;
};

// The first building of a fresh game shows the foam hint until a real drag, then the rinse hint
// until a real drag; a tap or a twitch does not end it, and the hint never takes the pointer.
TEST_F(FirstHintTest, TeachesEachPhaseOfTheFirstBuildingUntilTheFirstRealDrag) {
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->showing());
    EXPECT_EQ(hint->text(), FirstHint::kFoamText);
    const glm::vec2 before = hint->hand()->anchoredPosition;
    Frames(20);
    EXPECT_NE(hint->hand()->anchoredPosition, before);  // the hand sweeps
    const glm::vec2 hand = hint->hand()->screenCenter();
    EXPECT_FALSE(game::Util::IsAnyCanvasElementsUnderThePointer({hand.x, hand.y, 0}));

    Drag(10);  // a twitch
    EXPECT_TRUE(hint->showing());
    Drag(60);
    EXPECT_FALSE(hint->showing());

    hub().OnFoamComplete();
    EXPECT_TRUE(hint->showing());
    EXPECT_EQ(hint->text(), FirstHint::kRinseText);
    Drag(60);
    EXPECT_FALSE(hint->showing());
    hub().OnClearComplete();
    EXPECT_FALSE(hint->showing());
}

// The hand shows the move; it is the player's finger that sprays. While the hint shows, nothing
// paints the building until a finger is held on the screen, and painting stops when it lifts.
TEST_F(FirstHintTest, TheHintPaintsNothingUntilThePlayersFingerSprays) {
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->showing());
    auto* bar = engine::FindObjectOfType<game::ProgressBarRoot>();
    ASSERT_NE(bar, nullptr);
    Frames(180);  // three seconds of the hand sweeping
    EXPECT_EQ(paint::GetPaintedRatio().r, 0.0f);
    EXPECT_EQ(bar->container.progressBarBody->fillAmount, 0.0f);

    // A finger held still: it sprays, and the lesson goes on (no drag yet).
    const glm::vec2 at(200, 400);
    engine.input.PushPrimaryDown(at);
    Frames(60);
    engine.input.PushPrimaryUp(at);
    Frames(60);  // the last drops land
    const float sprayed = paint::GetPaintedRatio().r;
    EXPECT_GT(sprayed, 0.0f);
    EXPECT_TRUE(hint->showing());
    Frames(120);
    EXPECT_EQ(paint::GetPaintedRatio().r, sprayed);

    // Once the lesson is over the jet is the game's again.
    Drag(60);
    EXPECT_FALSE(hint->showing());
    for (auto* emitter : engine::FindObjectsOfType<engine::ParticleEmitter>()) {
        if (emitter->gameObject()->GetComponent<paint::PaintBrush>()) {
            EXPECT_TRUE(emitter->isEmitting());
        }
    }
}

TEST_F(FirstHintTest, LaterBuildingsDoNotTeach) {
    ASSERT_NE(hint, nullptr);
    game::GameController* controller = game::Main::instance()->components->gameController.get();
    controller->gameData().currentBuildingName = "1_2";
    hub().NewBuildingAppear(engine::FindObjectOfType<game::BuildingModel>()->gameObject());
    EXPECT_FALSE(hint->showing());
    hub().OnFoamComplete();
    EXPECT_FALSE(hint->showing());
}

// The bar reads as two halves: the fill is foam-white up to the middle and water-blue past it.
TEST_F(FirstHintTest, TheBarsFillTakesThePhasesColour) {
    auto* bar = engine::FindObjectOfType<game::ProgressBarRoot>();
    ASSERT_NE(bar, nullptr);
    engine::ui::Image* fill = bar->container.progressBarBody.get();
    ASSERT_NE(fill, nullptr);
    fill->fillAmount = 0.3f;
    Frames(1);
    const glm::vec4 foam = fill->color;
    fill->fillAmount = 0.7f;
    Frames(1);
    const glm::vec4 water = fill->color;
    EXPECT_GT(foam.r, 0.9f);
    EXPECT_LT(water.r, 0.5f);
    EXPECT_GT(water.b, 0.9f);
}

}  // namespace
}  // namespace content
