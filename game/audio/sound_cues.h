#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace game {

// The game's short cues, each only with audio on: a success chime when a building is foamed
// and when it is clean, a coin chime whenever the player's money grows, the confetti's pop
// for the offer sequence and a fanfare for a district opened. Plays through the audio source on its
// own object; lives with its scene.
class SoundCues : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> successChime;
    std::shared_ptr<engine::AudioClip> coinChime;
    std::shared_ptr<engine::AudioClip> confettiPop;
    std::shared_ptr<engine::AudioClip> fanfare;
    static engine::Ref<SoundCues> instance;

    // The confetti's pop, when audio is on and a cue player exists; quietly nothing otherwise.
    static void PlayConfetti();
    // The fanfare of a district opened, on the same terms.
    static void PlayFanfare();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    void OnSuccess();
    void OnGameDataChanged();
    void SubscribeEvents();

    int lastMoney_ = 0;
    bool moneySeen_ = false;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
