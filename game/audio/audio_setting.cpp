#include "game/audio/audio_setting.h"

#include "game/app/main.h"
#include "game/gameplay/game_controller.h"
#include "game/state/game_data.h"

namespace game {

GameData* AudioSetting::gameData() {
    Main* main = Main::instance();
    if (!main || !main->components || !main->components->gameController) {
        return nullptr;
    }
    return &main->components->gameController->gameData();
}

bool AudioSetting::IsOn() {
    const GameData* data = gameData();
    return data && data->gameSettings && data->gameSettings->audio;
}

bool AudioSetting::IsVibrationOn() {
    const GameData* data = gameData();
    return data && data->gameSettings && data->gameSettings->vibrate;
}

}  // namespace game
