#include "game/ui/dialogs/options_root.h"

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/app/debug.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/audio/uisfx_manager.h"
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
    if (!container.CheckMembers()) {
        Debug::LogError("Not all comps installed in  " + gameObject()->name);
    }
}

void OptionsRoot::OnButtonClick() {
    UISFXManager::ClickSound();
    const bool wasOpen = showMenuStatus;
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
    if (const GameData* data = gameData()) {
        const GameSettings settings = data->currentSettings();
        SetSlider(container.vibrationSlider, settings.vibrate);
        SetSlider(container.audioSlider, settings.audio);
    }
    if (panel) {
        panel->Show();
    }
}

void OptionsRoot::OnCloseButtonClick() {
    showMenuStatus = true;
    OnButtonClick();
}

void OptionsRoot::OnAudioChange(float v) {
    UISFXManager::ClickSound();
    if (GameData* data = gameData()) {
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
