#include "game/audio/sound_cues.h"

#include "engine/engine.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/audio/audio_setting.h"
#include "game/state/game_data.h"

namespace game {

engine::Ref<SoundCues> SoundCues::instance;

void SoundCues::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
    if (audioSource) {
        audioSource->playOnAwake = false;
    }
    instance = this;  // the live scene's own: a scene loaded later brings the next one
}

void SoundCues::Start() {
    // Made with the game scene, after its root: the hub is there before the first frame.
    if (Services::hub()) {
        SubscribeEvents();
    }
}

void SoundCues::OnDestroy() {
    subscriptions_.clear();
}

void SoundCues::SubscribeEvents() {
    GameEventsController* hub = Services::hub();
    subscriptions_.push_back(hub->OnFoamCompleteEvent.Subscribe({this, &SoundCues::OnSuccess}));
    subscriptions_.push_back(hub->OnClearCompleteEvent.Subscribe({this, &SoundCues::OnSuccess}));
    subscriptions_.push_back(
        hub->OnGameDataChangedEvent.Subscribe({this, &SoundCues::OnGameDataChanged}));
    if (const GameData* data = AudioSetting::gameData()) {
        lastMoney_ = data->money();
        moneySeen_ = true;
    }
}

void SoundCues::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    // With audio off the engine's sound switch starts nothing.
    if (clip && audioSource && audioSource->isActiveAndEnabled()) {
        audioSource->PlayOneShot(clip);
    }
}

void SoundCues::OnSuccess() {
    Play(successChime);
}

void SoundCues::OnGameDataChanged() {
    const GameData* data = AudioSetting::gameData();
    if (!data) {
        return;
    }
    const int money = data->money();
    if (moneySeen_ && money > lastMoney_) {
        Play(coinChime);
    }
    lastMoney_ = money;
    moneySeen_ = true;
}

void SoundCues::PlayFanfare() {
    if (SoundCues* cues = instance.get()) {
        cues->Play(cues->fanfare);
    }
}

void SoundCues::PlayConfetti() {
    if (SoundCues* cues = instance.get()) {
        cues->Play(cues->confettiPop);
    }
}

}  // namespace game
