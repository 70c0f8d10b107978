#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace game {

class GameData;

// Background music: plays the clips of its playlist one after another (or at random) for as
// long as the player's audio setting is on. Switching audio off cuts the clip (the engine's
// sound switch does that); on again, the next clip follows, the cut one is not resumed. One per
// run: a later copy removes its own object; the first survives scene loads. Needs an
// AudioSource on its object.
class MusicManager : public engine::Behaviour {
public:
    bool playOnAwake = true;
    bool playRandom = false;
    int currentClipNum = 0;
    engine::Ref<engine::AudioSource> audioSource;
    static engine::Ref<MusicManager> instance;
    std::vector<std::shared_ptr<engine::AudioClip>> musicClips;

    // nullptr with no live record.
    static GameData* gameData();

    // Starts clip `clipNum` once (not looped); false when there is no such clip.
    bool StartPlay(int clipNum);
    // The clip after the current one; the first after the last.
    void StartNextPlay();
    // A clip picked at random (the same one may come twice).
    void StartRandomPlay();
    // What playOnAwake starts: the first clip (or a random one), when audio is on.
    void StartFirstPlay();

protected:
    void Awake() override;
    void Update() override;

private:
    void OnSoundSwitched(bool on) { audioOn_ = on; }

    bool audioOn_ = true;  // as the sound switch was last handed on
    engine::Subscription soundSwitch_;
};

}  // namespace game
