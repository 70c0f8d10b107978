/*
 * Fills a panel with one entry per building of the current district, plays its slides by animator
 * state name and removes it after a delay.
 */
#include "game/ui/selection/selector_panel.h"

#include "game/app/util.h"
#include "game/state/game_data.h"
#include "game/ui/selection/selection_element.h"

namespace game {

engine::ui::Animator* SelectorPanel::animator() {
    // Looked up on first use and kept; without an animator the slides do nothing.
    if (!_animator.get()) {
        _animator = GetComponent<engine::ui::Animator>();
    }
    return _animator.get();
}

void SelectorPanel::PlayState(const char* state) {
    if (engine::ui::Animator* a = animator()) {
        a->Play(state);
    }
}

// Earlier entries are not cleared, so a second call would add a second set.
void SelectorPanel::Init(GameData* _gameData) {
    gameData = _gameData;
    if (!selectionElement) {
        return;
    }
    for (int i = 1; i <= GameData::maxBuildingsOnDistrict; ++i) {
        engine::GameObject* entry = engine::Instantiate(*selectionElement, transform());
        // Named after its place, "MapBuilding3" for the third: what scripts tap.
        entry->name += std::to_string(i);
        if (auto* element = entry->GetComponent<SelectionElement>()) {
            element->Init(_gameData, i);
        }
    }
}

void SelectorPanel::Close() {
    Util::WaitTime(
        this, [this] { engine::Destroy(gameObject()); }, kCloseDelay);
}

}  // namespace game
