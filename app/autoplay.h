#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/engine.h"
#include "game/app/published_screen.h"

namespace game {
class PlayerController;
}  // namespace game

namespace app {

// Plays the game by itself through the same pointer a player uses: while a building can be
// sprayed it sweeps the nozzle over it in strokes, up and down at full speed and drifting
// sideways from one edge of the nozzle's reach to the other, lifting the finger at the screen's
// edge as a thumb would. It logs how long each phase of each building took. Made with
// `--autoplay`; it survives scene loads and lives as long as the run. On a first run it accepts
// the terms of use first, and it closes a dialog that comes over the screens (the rating) without
// an answer.
//
// Around the cleaning it plays the screens (autoplay_screens.cpp): on the offers it asks for the
// next offer until the best of the three shows (on the third it tries the special offer by
// advert first), sells it, and doubles it by advert when one fills; on the map it opens the next
// district when it can, else starts the cheapest affordable building or the advert building,
// else pages on to an open district with something to start.
class Autoplay : public engine::Behaviour {
public:
    // With `quitWhenIdle` the run ends a second after the bot has nothing left to do (a server
    // run of ./play without a script).
    bool quitWhenIdle = false;
    // Closes a full-screen advert as soon as its close button lets it, as a player would; off
    // while a script plays along, so the script can deal with adverts itself.
    bool closesAdverts = true;

    static Autoplay* Create(bool quitWhenIdle);

    // Game seconds the last building's phases took; negative until measured.
    float lastFoamSeconds() const { return lastFoamSeconds_; }
    float lastWashSeconds() const { return lastWashSeconds_; }

protected:
    void Update() override;

private:
    enum class Phase { None, Foam, Wash, Done };
    // On a first run the terms of use come first: the bot taps their accept button. True while
    // the terms screen is up.
    bool AcceptTerms();
    bool termsPressed_ = false;
    void Report(Phase finished);
    void Release();
    // True while an advert covers the game: the bot's finger is off the nozzle then.
    bool HandleAdvert();
    bool advertPressed_ = false;
    void Sweep();
    // The same sweep for the chasing nozzle: the finger itself runs over the building's picture,
    // fast enough to count as a drag, and the nozzle follows it.
    void ChaseSweep(game::PlayerController* nozzle);

    // The screens' part of a frame; true while a screen, a fade or a tap keeps the bot busy.
    bool PlayScreens();
    bool PlayOffer(const game::PublishedScreen::Shown& offer);
    bool PlayMap(const game::PublishedScreen::Shown& map);
    // Taps the UI element `name` as a finger would: down now, up in the next frame.
    bool TapUi(const std::string& name);

    std::optional<glm::vec2> tapUp_;  // screen pixels of a tap's pending release
    float nextScreenAction_ = 0;      // game time before which the screens wait
    // What was tried by advert once, on which screen: the special offer of a sale, its double,
    // or a map's building.
    struct Tried {
        engine::Ref<engine::Component> screen;
        std::string what;
        bool Is(const game::PublishedScreen::Shown& on, const std::string& name) const {
            return screen.get() && screen.get() == on.owner.get() && what == name;
        }
    };
    Tried triedSpecial_;
    Tried triedDouble_;

    std::optional<glm::vec2> pointer_;  // normalised 0..1 while pressed
    float vertical_ = 1;                // +1 sweeping up, -1 down
    float sideways_ = 1;
    Phase phase_ = Phase::None;
    std::string building_;
    float phaseStart_ = 0;
    float idleSince_ = -1;
    float lastFoamSeconds_ = -1;
    float lastWashSeconds_ = -1;
};

}  // namespace app
