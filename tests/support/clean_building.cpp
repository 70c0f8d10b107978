/*
 * Steps a local engine by hand: it waits for the scene's own building, replaces it with the
 * requested one, then runs frames until the bot reports a wash time or the limit runs out.
 */
#include "tests/support/clean_building.h"

#include "app/autoplay.h"
#include "content/content.h"
#include "engine/engine.h"
#include "game/app/root/main.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/game_controller.h"

namespace app {

std::optional<PhaseTimes> CleanBuilding(int district, int building, float limit) {
    engine::EngineOptions options;
    options.logToStderr = false;
    engine::Engine engine(options);
    content::RegisterContent(engine);
    engine.scenes.LoadNow(1);
    const auto frame = [&] { engine.Step(1.0 / 60); };
    // Waits at most 120 frames, two game seconds, which do not count towards `limit`.
    for (int i = 0; i < 120 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
        frame();
    }
    auto* first = engine::FindObjectOfType<game::BuildingModel>();
    game::Main* root = game::Main::instance();
    game::GameController* controller =
        root && root->components ? root->components->gameController.get() : nullptr;
    if (!first || !controller) {
        return std::nullopt;
    }
    engine::Destroy(first->gameObject());
    frame();
    controller->ConstructBuilding(district, building);
    const Autoplay* bot = Autoplay::Create(false);
    // A negative wash time means the wash is not finished. A limit of 90 allows 90 * 60 = 5400
    // frames; a fraction of a frame is dropped.
    for (int i = 0; i < static_cast<int>(limit * 60) && bot->lastWashSeconds() < 0; ++i) {
        frame();
    }
    if (bot->lastWashSeconds() < 0) {
        return std::nullopt;
    }
    // The times are copied out as plain floats, so they outlive the local engine.
    return PhaseTimes{bot->lastFoamSeconds(), bot->lastWashSeconds()};
}

}  // namespace app
