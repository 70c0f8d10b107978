#pragma once

#include "engine/engine.h"
#include "game/app/abstract_component_container.h"

namespace engine::ui {
class Image;
class Slider;
}  // namespace engine::ui

namespace game {
class LocBase;
}

namespace game {

class GameData;
class GameSettings;
class OptionsPanel;

// The options menu's controller, on the options button: opens and closes the panel with the
// vibration and audio switches on its first page and the accessibility options on its second
// (left-handed, colour-safe bar, reduced motion, larger text: switches; haptics: a button that
// steps through off, light and normal), and stores each change at once. The panel always opens
// on its first page.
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

    // The second page's references.
    struct AccessContainer : ComponentContainer<AccessContainer> {
        engine::Ref<engine::GameObject> firstPage;
        engine::Ref<engine::GameObject> secondPage;
        engine::Ref<engine::ui::Slider> leftHandedSlider;
        engine::Ref<engine::ui::Slider> colorSafeSlider;
        engine::Ref<engine::ui::Slider> reducedMotionSlider;
        engine::Ref<engine::ui::Slider> largerTextSlider;
        engine::Ref<LocBase> hapticsCaption;  // reads the haptics choice
        auto Members() const {
            return std::tie(firstPage, secondPage, leftHandedSlider, colorSafeSlider,
                            reducedMotionSlider, largerTextSlider, hapticsCaption);
        }
    };

    Container container;
    AccessContainer access;
    bool showMenuStatus = false;

    // The live progress record, or nullptr without a game scene root.
    GameData* gameData() const;

    void OnButtonClick();
    void OnCloseButtonClick();
    // `v` is the switch's new position; anything above 0 is on.
    void OnAudioChange(float v);
    void OnVibroChange(float v);
    // Shows the other page.
    void OnPageClick();
    void OnLeftHandedChange(float v);
    void OnColorSafeChange(float v);
    void OnReducedMotionChange(float v);
    void OnLargerTextChange(float v);
    // The next haptics choice: off, light, normal, off...
    void OnHapticsClick();

protected:
    // Reports "Not all comps installed in  {object}" when a reference is missing.
    void Start() override;

private:
    void ShowPage(bool second);
    void ShowSettings();
    void ShowHaptics(int level);
    void ChangeSwitch(bool GameSettings::*member, float v);
};

}  // namespace game
