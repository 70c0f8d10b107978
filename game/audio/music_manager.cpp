#include "game/audio/music_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/engine.h"
#include "game/audio/audio_setting.h"
#include "game/audio/single_audio_instance.h"

namespace game {

engine::Ref<MusicManager> MusicManager::instance;

GameData* MusicManager::gameData() {
    return AudioSetting::gameData();
}

void MusicManager::Awake() {
    if (!TakeSingleAudioInstance(this, instance, audioSource, "MusicManager")) {
        return;
    }
    engine::AudioSystem& audio = engine().Service<engine::AudioSystem>();
    audioOn_ = audio.enabled();
    soundSwitch_ = audio.enabledChanged.Subscribe({this, &MusicManager::OnSoundSwitched});
    if (playOnAwake) {
        StartFirstPlay();
    }
}

void MusicManager::StartFirstPlay() {
    // With audio off nothing starts, not even for the one frame until the check stops it again
    // (that frame would be heard); the first clip is then the one that follows when audio
    // comes on.
    if (!audioOn_) {
        currentClipNum = static_cast<int>(musicClips.size()) - 1;
        return;
    }
    if (playRandom) {
        StartRandomPlay();
    } else {
        StartPlay(0);
    }
}

bool MusicManager::StartPlay(int clipNum) {
    if (clipNum < 0 || clipNum >= static_cast<int>(musicClips.size())) {
        return false;
    }
    currentClipNum = clipNum;
    if (audioSource) {
        audioSource->SetLoop(false);
        audioSource->clip = musicClips[static_cast<size_t>(clipNum)];
        audioSource->Play();
    }
    return true;
}

void MusicManager::StartNextPlay() {
    int n = currentClipNum + 1;
    if (n >= static_cast<int>(musicClips.size())) {
        n = 0;
    }
    StartPlay(n);
}

void MusicManager::StartRandomPlay() {
    if (musicClips.empty()) {
        return;
    }
    StartPlay(engine::Random::Range(0, static_cast<int>(musicClips.size())));
}

void MusicManager::Update() {
    // With audio off there is nothing to stop (the switch cut the clip) nor to start.
    if (!audioSource || !audioOn_ || musicClips.empty() || audioSource->isPlaying()) {
        return;
    }
    if (playRandom) {
        StartRandomPlay();
    } else {
        StartNextPlay();
    }
}

}  // namespace game
