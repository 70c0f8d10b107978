#pragma once

#include <memory>

#include "engine/engine.h"
#include "engine/ui/animator.h"

namespace game {

class GameData;

// One district's six building entries on the map, and the slides with which the map pages.
class SelectorPanel : public engine::Behaviour {
public:
    GameData* gameData = nullptr;
    // The entry template; its root carries a SelectionElement.
    std::shared_ptr<engine::ObjectTemplate> selectionElement;

    static constexpr float kCloseDelay = 1.0f;

    // Makes the entries of the record's current district, in building order.
    void Init(GameData* _gameData);
    // Removes the panel 1 s of game time from now.
    void Close();
    void MoveToRight() { PlayState("ToRight"); }
    void MoveFromRight() { PlayState("FromRight"); }
    void MoveToLeft() { PlayState("ToLeft"); }
    void MoveFromLeft() { PlayState("FromLeft"); }
    void Appear() { PlayState("UIAppear"); }

    engine::ui::Animator* animator();

private:
    void PlayState(const char* state);

    engine::Ref<engine::ui::Animator> _animator;
};

}  // namespace game
