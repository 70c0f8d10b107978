#include "content/sounds/audio_objects.h"

#include "content/sounds/game_sounds.h"
#include "content/sounds/music_delivery.h"
#include "content/sounds/music_keeper.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/audio/device_vibration_manager.h"
#include "game/audio/music_manager.h"
#include "game/audio/sfx_manager.h"
#include "game/audio/sound_cues.h"
#include "game/audio/touch_vibro_controller.h"
#include "game/audio/uisfx_manager.h"

namespace content {

namespace {

// Volumes that balance the clips: the music sits under everything, the click and the chimes
// come through it, the jets' hiss stays in the background (its volume is set on the jets).
constexpr float kMusicVolume = 0.55f;
constexpr float kClickVolume = 0.8f;
constexpr float kCueVolume = 0.7f;

// An object made inactive, so its components are wired before they wake, as a scene file has it.
engine::GameObject* Dormant(const char* name, float volume) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetActive(false);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetVolume(volume);
    return object;
}

void BuildMusic() {
    sounds::StartMusic();
    engine::GameObject* object = Dormant("MusicManager", kMusicVolume);
    auto* music = object->AddComponent<game::MusicManager>();
    music->playOnAwake = true;
    music->playRandom = false;
    // The delivery hands the playlist over at its moment, once the first track is made.
    object->AddComponent<MusicDelivery>()->manager = music;
    object->AddComponent<MusicKeeper>()->manager = music;
    object->SetActive(true);
}

void BuildEffects() {
    const sounds::GameSounds& effects = sounds::Effects();
    engine::GameObject* ui = Dormant("UISFXManager", kClickVolume);
    ui->AddComponent<game::UISFXManager>()->clickSound = effects.click;
    ui->SetActive(true);

    engine::GameObject* holder = Dormant("SFXManager", 0);
    holder->AddComponent<game::SFXManager>();
    holder->SetActive(true);

    engine::GameObject* cuesObject = Dormant("SoundCues", kCueVolume);
    auto* cues = cuesObject->AddComponent<game::SoundCues>();
    cues->successChime = effects.success;
    cues->coinChime = effects.coin;
    cues->confettiPop = effects.confetti;
    cues->fanfare = effects.fanfare;
    cuesObject->SetActive(true);
}

void BuildVibration() {
    engine::GameObject* object = engine::GameObject::Create("DeviceVibrationManager");
    object->AddComponent<game::DeviceVibrationManager>();
    object->AddComponent<game::TouchVibroController>();
}

}  // namespace

void BuildAudio() {
    BuildMusic();
    BuildEffects();
    BuildVibration();
}

}  // namespace content
