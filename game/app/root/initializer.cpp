/*
 * Creates or finds the shared services and stores them in the component record of a Main. The
 * record is attached before it is filled, so Main's accessors answer null for services not yet
 * set.
 */
#include "game/app/root/initializer.h"

#include "game/app/black_screen.h"
#include "game/app/root/main.h"
#include "game/app/scene_root_container.h"
#include "game/gameplay/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

// The UI switchboard lives below the canvas root of the scene's anchors.
UIController* FindSwitchboard() {
    // Without the anchors there is no place to search, and the UI reference stays empty.
    SceneRootContainer* anchors = SceneRootContainer::Instance();
    return anchors ? UIController::FindBelow(anchors->objectPositions().canvasRoot.get()) : nullptr;
}

}  // namespace

void Initializer::Initalize(AbstractMain* root) {
    // Any other kind of root, or null, is left as it is.
    main = dynamic_cast<Main*>(root);
    if (!main) {
        return;
    }
    main->components = std::make_unique<Main::Components>();
    Main::Components& components = *main->components;
    components.gameController = std::make_shared<GameController>();
    components.gameEventsController = std::make_unique<GameEventsController>();
    components.uiContoller = FindSwitchboard();
    components.adManager = gameObject()->AddComponent<AdManager>();
    components.blackScreen = engine::FindObjectOfType<BlackScreen>();
    AnalyticsManager::Initialize();
}

}  // namespace game
