#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content::sounds {

// Small building blocks of the game's synthesised sounds. Everything is deterministic: the same
// call gives the same samples on every machine (no clock, no shared random source).

// A sine read from a table, cheap enough to run many voices per sample. `phase` in cycles.
float Sine(double phase);

// A seeded white-noise source in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// Frequency of a MIDI note number (69 = A 440 Hz).
double NoteHz(double note);

struct Mono {
    int rate = 22050;
    std::vector<float> samples;
};

// Peak and root-mean-square level of `samples` (0 to 1).
struct Levels {
    float peak = 0;
    float rms = 0;
};
Levels Measure(const std::vector<float>& samples);

// Scales `samples` so that their peak is `peak`.
void NormalisePeak(std::vector<float>& samples, float peak);

// Ramps the first and last `seconds` in and out, so a one-shot starts and ends on silence.
void FadeEnds(std::vector<float>& samples, int rate, float inSeconds, float outSeconds);

// Folds the `tail` samples past the loop's end into its head with an equal-power cross-fade,
// so the loop joins without a click. `raw` holds length + tail samples.
std::vector<float> CrossFadeLoop(const std::vector<float>& raw, size_t length, size_t tail);

// A plucked string (Karplus-Strong) added into `out` from sample `at`: `seconds` long, at
// `gain`; `brightness` (0..1) is how long the high end rings.
void AddPluck(std::vector<float>& out, int rate, size_t at, double hz, float seconds, float gain,
              float brightness, uint32_t seed);

// A struck bar (a marimba or vibraphone): partials at `ratios` of the fundamental with their
// own gains, each dying away `decay` seconds (scaled down for the higher partials).
struct MalletVoice {
    float ratios[3] = {1.0f, 3.93f, 9.2f};
    float gains[3] = {1.0f, 0.25f, 0.06f};
    float decay = 0.7f;     // seconds to fall to about a third (the fundamental)
    float attack = 0.004f;  // seconds
    float tremoloHz = 0;    // a vibraphone's wobble; 0 for none
};
void AddMallet(std::vector<float>& out, int rate, size_t at, double hz, float seconds, float gain,
               const MalletVoice& voice);

// A round bass note: a sine with a little of its octave, a soft attack and a gentle decay.
void AddBass(std::vector<float>& out, int rate, size_t at, double hz, float seconds, float gain);

// A warm sustained chord tone (two soft partials, slow attack and release).
void AddPad(std::vector<float>& out, int rate, size_t at, double hz, float seconds, float gain);

// Light percussion: a soft kick, a shaker tick and a rim knock.
void AddKick(std::vector<float>& out, int rate, size_t at, float gain);
void AddShaker(std::vector<float>& out, int rate, size_t at, float gain, uint32_t seed);
void AddRim(std::vector<float>& out, int rate, size_t at, float gain);

// A soft echo: `delay` seconds, each repeat `feedback` of the last, mixed at `mix`; and a one-pole
// low-pass that takes the edge off everything above roughly `hz`.
void Echo(std::vector<float>& samples, int rate, float delay, float feedback, float mix);
void LowPass(std::vector<float>& samples, int rate, float hz);

}  // namespace content::sounds
