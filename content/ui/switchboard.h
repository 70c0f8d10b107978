#pragma once

#include <memory>

namespace engine {
struct ObjectTemplate;
class Transform;
}  // namespace engine

namespace game {
class UIController;
}

namespace content {

// The UI switchboard "UIController", filling the canvas below `canvasRoot`, with every screen
// template the game has. Call it while building the game scene, after the gameplay UI (so its
// screens draw above the bar) and before the fader.
game::UIController* BuildSwitchboard(engine::Transform* canvasRoot);

// The information window "InfoWindow": a title, a message and the close button
// "InfoCloseButton", over a shade that keeps taps from what lies below.
std::shared_ptr<engine::ObjectTemplate> InfoWindowTemplate();
// The campaign's closing celebration "CampaignEnding" (game::CampaignEnding): the totals and
// the button "EndingCloseButton" back to the map.
std::shared_ptr<engine::ObjectTemplate> CampaignEndingTemplate();

}  // namespace content
