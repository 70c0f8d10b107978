/*
 * Fills the service table of a newly created root: it makes the game controller, the event hub and
 * the advert manager, looks up the black screen in the scene, then starts analytics.
 */
#include "game/app/initializer.h"

#include "game/app/black_screen.h"
#include "game/app/main.h"
#include "game/gameplay/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"

namespace game {

void Initializer::Initalize(AbstractMain* root) {
    // The cast gives nullptr for a null root or one of another kind, and then no service is made.
    main = dynamic_cast<Main*>(root);
    if (!main) {
        return;
    }
    main->components = std::make_unique<Main::Components>();
    Main::Components& components = *main->components;
    components.gameController = std::make_shared<GameController>();
    components.gameEventsController = std::make_unique<GameEventsController>();
    components.adManager = gameObject()->AddComponent<AdManager>();
    components.blackScreen = engine::FindObjectOfType<BlackScreen>();
    AnalyticsManager::Initialize();
}

}  // namespace game
