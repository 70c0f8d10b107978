#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/event.h"

namespace engine {

class Engine;

// The engine's sound, a service (engine.Service<AudioSystem>()): silent but keeping time on the
// engine's real clock until a back end with a device is put in (the desktop platform does that).
//
// Sources play through backend(), which is the device behind the sound switch: with the switch
// off it starts no voice (Play gives 0, so a source asked to play sounds nothing, counts as not
// playing and notes nothing), and turning it off ends every voice it started, at once. Turning
// it on again starts nothing by itself: whoever wants to sound again hears of it through
// enabledChanged.
class AudioSystem {
public:
    explicit AudioSystem(const Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Replaces the device; nullptr goes back to the silent one. Voices of the old one end.
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend();
    bool silent() const { return silent_; }

    // The sound switch (a game's audio setting), on from the start.
    bool enabled() const;
    void SetEnabled(bool on);
    // Raised on each move of the switch with its new position: after an on has taken effect,
    // and for an off before the voices are cut, so that a listener still sees what sounded.
    // Playing from the handler of an off starts nothing.
    Event<bool> enabledChanged;

    // Everything's volume, 0 to 1.
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // A gain over the master volume, 0 to 1, for whatever plays above the game for a while (a
    // full-screen advert ducks the game's sound); 1 leaves the master volume as it is.
    float duck() const { return duck_; }
    void SetDuck(float gain);

private:
    class Switched;

    std::function<double()> clock_;
    std::unique_ptr<Switched> switched_;
    bool silent_ = true;
    float masterVolume_ = 1;
    float duck_ = 1;
};

}  // namespace engine
