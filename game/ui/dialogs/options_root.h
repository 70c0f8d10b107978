#pragma once

#include "engine/engine.h"
#include "game/app/abstract_component_container.h"

namespace engine::ui {
class Image;
class Slider;
}  // namespace engine::ui

namespace game {

class GameData;
class OptionsPanel;

// The options menu's controller, on the options button: opens and closes the panel with the
// vibration and audio switches, and stores each change of a switch at once.
//
//   state  | input                         | then
//   closed | options button                | open icon, switches from the settings, panel shown
//   open   | options button / close button | closed icon, panel hidden
//   closed | close button                  | closed icon, the panel's hide runs again
class OptionsRoot : public engine::Behaviour {
public:
    struct Container : ComponentContainer<Container> {
        engine::Ref<engine::ui::Image> normalIcon;
        engine::Ref<engine::ui::Image> activatedIcon;
        engine::Ref<OptionsPanel> optionsPanel;
        engine::Ref<engine::ui::Slider> vibrationSlider;
        engine::Ref<engine::ui::Slider> audioSlider;
        auto Members() const {
            return std::tie(normalIcon, activatedIcon, optionsPanel, vibrationSlider, audioSlider);
        }
    };

    Container container;
    bool showMenuStatus = false;

    // The live progress record, or nullptr without a game scene root.
    GameData* gameData() const;

    void OnButtonClick();
    void OnCloseButtonClick();
    // `v` is the switch's new position; anything above 0 is on.
    void OnAudioChange(float v);
    void OnVibroChange(float v);

protected:
    // Reports "Not all comps installed in  {object}" when a reference is missing.
    void Start() override;
};

}  // namespace game
