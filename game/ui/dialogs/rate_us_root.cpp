/*
 * Runs the rating dialog from the first tap on a star to the removal of its own object. A tap
 * lights the stars and, after a delay, Rate stores the number and either opens the store page and
 * ends the dialog or moves on to the second window. The busy flag is shared by all the input
 * handlers: it is set by the first accepted tap and cleared only once the thank-you step is
 * reached. Endings go through DestroyAfter, which leaves the closing window time before the object
 * goes.
 */
#include "game/ui/dialogs/rate_us_root.h"

#include "engine/ui/image.h"
#include "game/app/debug.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/audio/uisfx_manager.h"
#include "game/state/constants.h"
#include "game/state/game_data.h"
#include "game/ui/abstract_modal_window.h"

namespace game {

namespace {

GameData* LiveGameData() {
    return Services::gameData();
}

}  // namespace

void RateUsRoot::OnEnable() {
    FillStars(5, false);
    if (firstWindow.get()) {
        firstWindow->Show("", "");
    } else {
        Debug::LogError("The rating dialog has no first window in " + gameObject()->name);
    }
}

void RateUsRoot::FillStars(int _index, bool _state) {
    if (!startsRoot.get()) {
        return;
    }
    const int count = static_cast<int>(startsRoot->childCount());
    // The bound is the smaller of the index and the child count, so asking for 5 stars on a
    // shorter row is harmless and an index of 0 paints nothing.
    for (int i = 0; i < _index && i < count; ++i) {
        if (auto* image =
                startsRoot->GetChild(i)->gameObject()->GetComponent<engine::ui::Image>()) {
            image->color = _state ? highLightedColor : normalColor;
        }
    }
}

int RateUsRoot::StarIndexOf(const engine::GameObject* pressed) const {
    if (!pressed || !startsRoot.get()) {
        return 0;
    }
    const int count = static_cast<int>(startsRoot->childCount());
    for (int i = 0; i < count; ++i) {
        if (startsRoot->GetChild(i)->gameObject() == pressed) {
            // Children count from 0 and stars from 1: a tap on the third child, i = 2, gives 3.
            return i + 1;
        }
    }
    return 0;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value to match the onTap event
void RateUsRoot::OnStarPressed(engine::ui::PointerEventData data) {
    // Checked before the sound, so an ignored star tap is silent, while the two button handlers
    // click even when busy.
    if (busy) {
        return;
    }
    busy = true;
    UISFXManager::ClickSound();
    const int index = StarIndexOf(data.pointerPress.get());
    FillStars(index, true);
    Util::WaitTime(
        this, [this, index] { Rate(index); }, kRateDelay);
}

void RateUsRoot::Rate(int v) {
    if (GameData* data = LiveGameData()) {
        data->SetGameRated(v);
    }
    // Counted from the tap, a 4 removes the dialog after 0.6 + 0.6 = 1.2 s, and a 3 brings the
    // thank-you window after 0.6 + 0.8 = 1.4 s.
    if (v >= 4) {
        engine::Application::OpenURL(Constants::rateUrl);
        if (firstWindow.get()) {
            firstWindow->Close();
        }
        DestroyAfter(kGoneDelay);  // busy stays set until the dialog is gone
        return;
    }
    if (firstWindow.get()) {
        firstWindow->Close();
    }
    Util::WaitTime(
        this,
        [this] {
            if (secondWindow.get()) {
                secondWindow->Show("", "");
            }
            // Without this the thank-you button would stay blocked by the flag that the star tap
            // set.
            busy = false;
        },
        kThanksDelay);
}

void RateUsRoot::OnClosePressed() {
    UISFXManager::ClickSound();
    if (busy) {
        return;
    }
    busy = true;
    if (firstWindow.get()) {
        firstWindow->Close();
    }
    DestroyAfter(kGoneDelay);
}

void RateUsRoot::OnThankButtonPressed() {
    UISFXManager::ClickSound();
    if (busy) {
        return;
    }
    busy = true;
    if (secondWindow.get()) {
        secondWindow->Close();
    }
    DestroyAfter(kGoneDelay);
}

void RateUsRoot::DestroyAfter(float seconds) {
    Util::WaitTime(
        this,
        [this] {
            // Timed steps hosted here capture this object, so they are stopped before it is
            // destroyed.
            StopAllRoutines();
            engine::Destroy(gameObject());
        },
        seconds);
}

void RateUsRoot::Publish(std::vector<Entry>& entries) const {
    Json window;
    // The second window is asked first, so it wins if both are active. With neither active the
    // value stays null.
    if (secondWindow.get() && secondWindow->gameObject()->activeInHierarchy()) {
        window = "thanks";
    } else if (firstWindow.get() && firstWindow->gameObject()->activeInHierarchy()) {
        window = "stars";
    }
    int lit = 0;
    if (const engine::Transform* stars = startsRoot.get()) {
        for (int i = 0; i < stars->childCount(); ++i) {
            const auto* image = stars->GetChild(i)->gameObject()->GetComponent<engine::ui::Image>();
            // Exact comparison of the colours works because FillStars assigns this very value to a
            // lit star.
            lit += image && image->color == highLightedColor ? 1 : 0;
        }
    }
    entries.push_back({Place::Rating, Json{{"rating", {{"window", window}, {"lit", lit}}}}});
}

}  // namespace game
