#pragma once

#include <glm/vec4.hpp>

#include "engine/engine.h"
#include "engine/ui/pointer_event_data.h"
#include "game/app/published_screen.h"

namespace game {

class SimpleModalWindow;

// The rating dialog at the top of its template: five stars in the first window, a thank-you
// window after a low rating. Four or five stars open the store page; any tap on a star stores
// the stars given, and a stored rating of one or more keeps the game from asking again. The
// dialog destroys its own object when it is done. Every timed step is hosted here, in game time.
//
//   state    | input                  | then
//   asking   | star n (busy 0.6 s)    | store n; n >= 4: store page, first window closes, gone
//            |                        | 0.6 s later; n < 4: first window closes, thank-you 0.8 s
//            |                        | later
//   asking   | close                  | first window closes, gone 0.6 s later, nothing stored
//   thanking | thank-you button       | thank-you window closes, gone 0.6 s later
// While busy, taps on the stars and the buttons do nothing.
class RateUsRoot : public engine::Behaviour, public PublishedScreen {
public:
    // {"rating": {"window": "stars" | "thanks" | null, "lit"}}: the window shown and the stars lit.
    void Publish(std::vector<Entry>& entries) const override;

    engine::Ref<SimpleModalWindow> firstWindow;   // the stars and the close button
    engine::Ref<SimpleModalWindow> secondWindow;  // the thank-you window
    // Children 0 to 4 are the stars 1 to 5, each with an image and a tap receiver.
    engine::Ref<engine::Transform> startsRoot;
    bool busy = false;
    glm::vec4 normalColor{1, 1, 1, 0.35f};
    glm::vec4 highLightedColor{1, 0.84f, 0.2f, 1};

    static constexpr float kRateDelay = 0.6f;
    static constexpr float kThanksDelay = 0.8f;
    static constexpr float kGoneDelay = 0.6f;

    // Colours stars 1 to `_index` lit or unlit; the later ones stay as they are.
    void FillStars(int _index, bool _state);
    void OnStarPressed(engine::ui::PointerEventData data);
    void OnClosePressed();
    void OnThankButtonPressed();

    // The star (1 to 5) that the object is, or 0 for anything else.
    int StarIndexOf(const engine::GameObject* pressed) const;

protected:
    // Made active by the switchboard: all stars unlit, the first window opens.
    void OnEnable() override;

private:
    void Rate(int v);
    void DestroyAfter(float seconds);
};

}  // namespace game
