#pragma once

#include <memory>

namespace engine {
struct ObjectTemplate;
class Transform;
}  // namespace engine

namespace content {

// The canvas layer of the dialogs: above the corner buttons of BuildHud, below the fader.
inline constexpr int kDialogSortingOrder = 100;

// The rating dialog "RateUsDialog": the stars window "RateStarsWindow" with the stars
// "RateStar1" to "RateStar5" and "RateCloseButton", and the thank-you window "RateThanksWindow"
// with "RateThanksButton". It draws in a layer above the game's buttons.
std::shared_ptr<engine::ObjectTemplate> RateUsTemplate();

// The buttons that stay on screen over play and over the map, in the top corners: the timed
// cash "TimedCashButton" (countdown "TimedCashTimer") at the left, the options button
// "OptionsButton" at the right with its panel "OptionsPanel" (switches "VibrationSwitch" and
// "AudioSwitch", close button "OptionsCloseButton"). Call it after the switchboard, so that they
// draw above the map, and before the fader.
void BuildHud(engine::Transform* canvasRoot);

// The entry scene's terms panel "TermsPanel" with "TermsLink" and "TermsAcceptButton", on a
// canvas of its own with a fader above it.
void BuildEntryScreen();

}  // namespace content
