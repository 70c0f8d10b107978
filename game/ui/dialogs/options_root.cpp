/*
 * Turns taps on the options menu into changes of the settings held by GameData, and sets the
 * menu's switches and caption from that same record. Opening swaps the icons, places the switches,
 * turns to the first page and only then shows the panel, so the player never sees it start with
 * stale positions. Closing swaps the icons back and hides the panel. The change handlers start
 * from the current settings and write back through SetGameSettings, so this class keeps no copy
 * that could fall behind.
 */
#include "game/ui/dialogs/options_root.h"

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/app/debug.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/audio/uisfx_manager.h"
#include "game/localization/loc_base.h"
#include "game/state/game_data.h"
#include "game/ui/dialogs/options_panel.h"

namespace game {

namespace {

void SetActive(const engine::Ref<engine::ui::Image>& image, bool value) {
    if (image.get()) {
        image->gameObject()->SetActive(value);
    }
}

void SetSlider(const engine::Ref<engine::ui::Slider>& slider, bool on) {
    if (slider.get()) {
        slider->SetValue(on ? 1.0f : 0.0f);
    }
}

}  // namespace

GameData* OptionsRoot::gameData() const {
    return Services::gameData();
}

void OptionsRoot::Start() {
    if (!container.CheckMembers() || !access.CheckMembers()) {
        Debug::LogError("Not all comps installed in  " + gameObject()->name);
    }
}

void OptionsRoot::OnButtonClick() {
    UISFXManager::ClickSound();
    const bool wasOpen = showMenuStatus;
    // The flag and the icons change even when there is no panel, so the two stay in step with each
    // other.
    showMenuStatus = !wasOpen;
    OptionsPanel* panel = container.optionsPanel.get();
    if (wasOpen) {
        SetActive(container.normalIcon, true);
        SetActive(container.activatedIcon, false);
        if (panel) {
            panel->Hide();
        }
        return;
    }
    SetActive(container.normalIcon, false);
    SetActive(container.activatedIcon, true);
    ShowSettings();
    ShowPage(false);
    if (panel) {
        panel->Show();
    }
}

void OptionsRoot::ShowSettings() {
    const GameData* data = gameData();
    if (!data) {
        return;
    }
    const GameSettings settings = data->currentSettings();
    SetSlider(container.vibrationSlider, settings.vibrate);
    SetSlider(container.audioSlider, settings.audio);
    SetSlider(access.leftHandedSlider, settings.leftHanded);
    SetSlider(access.colorSafeSlider, settings.colorSafeBar);
    SetSlider(access.reducedMotionSlider, settings.reducedMotion);
    SetSlider(access.largerTextSlider, settings.largerText);
    ShowHaptics(settings.hapticsLevel());
}

void OptionsRoot::ShowHaptics(int level) {
    LocBase* caption = access.hapticsCaption.get();
    if (!caption) {
        return;
    }
    // A level that is neither off nor light reads as normal. The key is set before
    // LanguageChanged, so that call already works with the new choice.
    caption->key = level == GameSettings::kHapticsOff     ? "HapticsOff"
                   : level == GameSettings::kHapticsLight ? "HapticsLight"
                                                          : "HapticsNormal";
    caption->LanguageChanged();
}

void OptionsRoot::ShowPage(bool second) {
    if (engine::GameObject* first = access.firstPage.get()) {
        first->SetActive(!second);
    }
    if (engine::GameObject* page = access.secondPage.get()) {
        page->SetActive(second);
    }
}

void OptionsRoot::OnPageClick() {
    UISFXManager::ClickSound();
    const engine::GameObject* page = access.secondPage.get();
    ShowSettings();
    ShowPage(!(page && page->activeSelf()));
}

// One path for the four accessibility switches, with the flag picked by a pointer to member. The
// settings are copied whole and one flag is replaced, so the others are stored back as they were.
void OptionsRoot::ChangeSwitch(bool GameSettings::*member, float v) {
    UISFXManager::ClickSound();
    if (GameData* data = gameData()) {
        GameSettings settings = data->currentSettings();
        settings.*member = v > 0;
        data->SetGameSettings(settings);
    }
}

void OptionsRoot::OnLeftHandedChange(float v) {
    ChangeSwitch(&GameSettings::leftHanded, v);
}

void OptionsRoot::OnColorSafeChange(float v) {
    ChangeSwitch(&GameSettings::colorSafeBar, v);
}

void OptionsRoot::OnReducedMotionChange(float v) {
    ChangeSwitch(&GameSettings::reducedMotion, v);
}

void OptionsRoot::OnLargerTextChange(float v) {
    ChangeSwitch(&GameSettings::largerText, v);
}

void OptionsRoot::OnHapticsClick() {
    UISFXManager::ClickSound();
    GameData* data = gameData();
    if (!data) {
        return;
    }
    GameSettings settings = data->currentSettings();
    // The remainder wraps the last choice to the first: from kHapticsNormal the sum equals the
    // divisor, which gives 0.
    settings.SetHapticsLevel((settings.hapticsLevel() + 1) % (GameSettings::kHapticsNormal + 1));
    data->SetGameSettings(settings);
    ShowHaptics(settings.hapticsLevel());
    // The first page's vibration switch follows: off is the same choice there.
    SetSlider(container.vibrationSlider, settings.vibrate);
}

void OptionsRoot::OnCloseButtonClick() {
    // Marking the menu as open sends OnButtonClick down its closing branch whatever the state was;
    // from false it would open the menu. The click sound also comes from there.
    showMenuStatus = true;
    OnButtonClick();
}

void OptionsRoot::OnAudioChange(float v) {
    UISFXManager::ClickSound();
    if (GameData* data = gameData()) {
        // This form of SetGameSettings takes both flags, so the vibration value is passed back
        // unchanged.
        data->SetGameSettings(data->currentSettings().vibrate, v > 0);
    }
}

void OptionsRoot::OnVibroChange(float v) {
    UISFXManager::ClickSound();
    if (GameData* data = gameData()) {
        data->SetGameSettings(v > 0, data->currentSettings().audio);
    }
}

}  // namespace game
