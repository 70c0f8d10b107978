#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "game/app/root/main.h"
#include "game/audio/device_vibration_manager.h"
#include "game/gameplay/game_controller.h"
#include "game/state/game_data.h"
#include "tests/support/gameplay_test_support.h"

namespace game::testing {

// A live root with its hub and game controller (and so a progress record) past its start,
// with the first building up and the controls on; the sound on the silent, time-keeping back
// end, and a view of what was asked of the world.
class AudioTest : public GameplayTest {
protected:
    AudioTest() {
        DeviceVibrationManager::present = false;
        RegisterTestBuilding("Room_A/Bld_A_01");
        MakeAnchors();
        hub = &MakeHub();
        Main::instance()->components->gameController = std::make_shared<GameController>();
        Frames(20);  // the start sequence builds the first building
        engine.outsideCalls.Take();
    }

public:
    ~AudioTest() override { DeviceVibrationManager::present = false; }

protected:
    GameData& data() { return Main::instance()->components->gameController->gameData(); }
    void SetAudio(bool on) { data().SetGameSettings(data().currentSettings().vibrate, on); }
    void SetVibrate(bool on) { data().SetGameSettings(on, data().currentSettings().audio); }
    void SetGameSettings(bool vibrate, bool audio) { data().SetGameSettings(vibrate, audio); }

    // The names of the sounds started (or the haptics asked for) since the last call.
    std::vector<std::string> Taken(const char* kind) {
        std::vector<std::string> names;
        for (const auto& entry : engine.outsideCalls.Take()) {
            if (entry.contains(kind)) {
                names.push_back(entry[kind].get<std::string>());
            }
        }
        return names;
    }

    // A clip of `seconds` of quiet tone, named `name`.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
        return engine::AudioClip::FromSamples(
            name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f), 1, 1000);
    }

    // An inactive object with an audio source: wire its components, then SetActive(true).
    static engine::GameObject* Dormant(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        object->AddComponent<engine::AudioSource>()->playOnAwake = false;
        return object;
    }

    GameEventsController* hub = nullptr;
};

}  // namespace game::testing
