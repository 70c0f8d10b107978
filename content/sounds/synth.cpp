/*
 * Builds notes and drum hits sample by sample and mixes them into a caller's buffer, then shapes
 * the finished buffer. The Add functions add to what `out` already holds and do not grow it, so it
 * must be sized first and voices may overlap. Each finds its end through Last and, the pluck
 * apart, takes its tones or envelope from time since `at`. Measure, NormalisePeak, FadeEnds, Echo
 * and LowPass work on whole buffers; levelling belongs after the mixing and filtering, since those
 * change the peak.
 */
#include "content/sounds/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::sounds {

namespace {

// One extra entry repeats the start of the cycle, so index 4095 still has a right-hand neighbour
// to interpolate towards.
constexpr int kTableSize = 4096;
constexpr double kTwoPi = 6.283185307179586;

// Filled on the first call and shared by all later ones.
const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) {
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        }
        return t;
    }();
    return table;
}

// End index (exclusive) of a sound, cut at the buffer's end. At 22050 Hz, `at` 1000 and 0.5 s give
// 1000 + 11025 = 12025, or out.size() if that is less. When `at` lies past the buffer the result
// is not above `at`, so the callers' loops do not run.
size_t Last(const std::vector<float>& out, size_t at, float seconds, int rate) {
    return std::min(out.size(), at + static_cast<size_t>(seconds * static_cast<float>(rate)));
}

}  // namespace

// Drops whole cycles, then interpolates linearly between two entries: phase 2.25 leaves 0.25,
// position 1024, and reads 1.
float Sine(double phase) {
    const auto& table = SineTable();
    const double cycles = phase - std::floor(phase);
    const double position = cycles * kTableSize;
    const auto index = static_cast<size_t>(position);
    const auto frac = static_cast<float>(position - static_cast<double>(index));
    return table[index] + (table[index + 1] - table[index]) * frac;
}

// Twelve notes double the frequency: 57 gives 220 Hz, 81 gives 880 Hz.
double NoteHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Squares are summed in double so long buffers lose little precision. An empty buffer keeps both
// levels at 0 instead of dividing by zero.
Levels Measure(const std::vector<float>& samples) {
    Levels levels;
    double sum = 0;
    for (float s : samples) {
        levels.peak = std::max(levels.peak, std::abs(s));
        sum += static_cast<double>(s) * s;
    }
    if (!samples.empty()) {
        levels.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    }
    return levels;
}

void NormalisePeak(std::vector<float>& samples, float peak) {
    const float now = Measure(samples).peak;
    if (now <= 0) {
        return;
    }
    for (float& s : samples) {
        s *= peak / now;
    }
}

// Each ramp is clamped to the buffer's length, and a ramp of zero samples skips its loop and so
// its division. Where the ramps overlap, a sample gets both factors.
void FadeEnds(std::vector<float>& samples, int rate, float inSeconds, float outSeconds) {
    const auto in =
        std::min(samples.size(), static_cast<size_t>(inSeconds * static_cast<float>(rate)));
    const auto out =
        std::min(samples.size(), static_cast<size_t>(outSeconds * static_cast<float>(rate)));
    for (size_t i = 0; i < in; ++i) {
        samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    // Runs backwards from the last sample with a squared ramp: for `out` = 4 the factors from the
    // end are 0, 1/16, 1/4 and 9/16.
    for (size_t i = 0; i < out; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(out);
        samples[samples.size() - 1 - i] *= t * t;
    }
}

// Needs raw.size() >= length and tail <= length, because the copy and the writes to `loop` rely on
// both. The head starts as raw[length], the sample that followed raw[length - 1], so wrapping
// round continues the recording.
std::vector<float> CrossFadeLoop(const std::vector<float>& raw, size_t length, size_t tail) {
    std::vector<float> loop(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(length));
    for (size_t i = 0; i < tail && length + i < raw.size(); ++i) {
        const float in = static_cast<float>(i) / static_cast<float>(tail);
        // The squares of the two weights add up to 1; halfway, both are about 0.707.
        loop[i] = raw[i] * std::sqrt(in) + raw[length + i] * std::sqrt(1 - in);
    }
    return loop;
}

// A burst of noise circulates in a delay line, and each pass averages neighbours and loses a
// little, so the tone mellows as it fades. The same seed gives the same burst.
void AddPluck(std::vector<float>& out, int rate, size_t at, double hz, float seconds, float gain,
              float brightness, uint32_t seed) {
    // The loop's delay is the line plus half a sample of the averaging filter; an all-pass
    // makes up the fraction so high notes stay in tune.
    const double period = rate / hz;
    const auto line = static_cast<size_t>(std::max(2.0, std::floor(period - 0.5)));
    const double frac = period - 0.5 - static_cast<double>(line);
    const auto allpass = static_cast<float>((1 - frac) / (1 + frac));
    std::vector<float> buffer(line);
    Noise noise(seed);
    float smooth = 0;
    // Smoothing the noise sets the starting timbre: a higher brightness follows the noise more
    // closely and keeps more treble.
    for (float& b : buffer) {
        smooth += (0.25f + 0.6f * brightness) * (noise.Next() - smooth);
        b = smooth;
    }
    // The higher the note, the faster a real string loses its energy; keep them alike.
    const float loss = 0.996f + 0.0035f * brightness;
    const size_t end = Last(out, at, seconds, rate);
    const size_t fade = static_cast<size_t>(0.03f * static_cast<float>(rate));
    float apIn = 0;
    float apOut = 0;
    size_t index = 0;
    for (size_t i = at; i < end; ++i) {
        const float current = buffer[index];
        const float next = buffer[(index + 1) % line];
        const float averaged = loss * 0.5f * (current + next);
        const float tuned = allpass * averaged + apIn - allpass * apOut;
        apIn = averaged;
        apOut = tuned;
        // The filtered value replaces the cell just read and is heard one trip round the line
        // later; the output below uses the old value.
        buffer[index] = tuned;
        index = (index + 1) % line;
        float env = 1;
        // The last 30 ms ramp down to avoid a click, also when the buffer's end cuts the note
        // short.
        if (end - i < fade) {
            env = static_cast<float>(end - i) / static_cast<float>(fade);
        }
        out[i] += gain * current * env;
    }
}

// Runs each partial as a separate pass over the same span, with its own phase and level.
void AddMallet(std::vector<float>& out, int rate, size_t at, double hz, float seconds, float gain,
               const MalletVoice& voice) {
    const size_t end = Last(out, at, seconds, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    for (int p = 0; p < 3; ++p) {
        const double partialHz = hz * voice.ratios[p];
        // Partials close to half the sample rate would alias. At 22050 Hz the limit is 9922.5 Hz,
        // so the 9.2 ratio drops out for notes above about 1078 Hz.
        if (voice.gains[p] <= 0 || partialHz > rate * 0.45) {
            continue;
        }
        const double step = partialHz / rate;
        // Divides by 1, 3.5 and 6: a decay of 0.7 s becomes 0.7, 0.2 and about 0.117 s.
        const float decay = voice.decay / (1.0f + 2.5f * static_cast<float>(p));
        // One factor per sample replaces an exponential per sample; after `decay` seconds the
        // level is down to 1/e.
        const float fall = std::exp(-dt / decay);
        float level = gain * voice.gains[p];
        double phase = 0;
        for (size_t i = at; i < end; ++i) {
            const float t = static_cast<float>(i - at) * dt;
            float env = level * std::min(1.0f, t / voice.attack);
            // The wobble moves the level between 0.7 and 1.
            if (voice.tremoloHz > 0) {
                env *= 0.85f + 0.15f * Sine(voice.tremoloHz * t);
            }
            const float left = static_cast<float>(end - i) * dt;
            env *= std::min(1.0f, left / 0.02f);
            out[i] += env * Sine(phase);
            phase += step;
            level *= fall;
        }
    }
}

// The overtones at two and three times the pitch share one phase, so they stay locked to the
// fundamental. Together the three can exceed `gain`, by at most a factor of 1.28.
void AddBass(std::vector<float>& out, int rate, size_t at, double hz, float seconds, float gain) {
    const size_t end = Last(out, at, seconds, rate);
    const double step = hz / rate;
    const float dt = 1.0f / static_cast<float>(rate);
    double phase = 0;
    for (size_t i = at; i < end; ++i) {
        const float t = static_cast<float>(i - at) * dt;
        const float left = static_cast<float>(end - i) * dt;
        // A 12 ms attack, a 50 ms release counted back from the end, and a decay settling at 0.55
        // of full level.
        const float env = std::min(1.0f, t / 0.012f) * std::min(1.0f, left / 0.05f) *
                          (0.55f + 0.45f * std::exp(-t / 0.35f));
        const float tone = Sine(phase) + 0.22f * Sine(2 * phase) + 0.06f * Sine(3 * phase);
        out[i] += gain * env * tone;
        phase += step;
    }
}

// The second voice runs 0.3% sharp, so at 220 Hz the two beat about every 1.5 s. The phase must
// keep growing: wrapping it to one cycle would make the detuned voice jump.
void AddPad(std::vector<float>& out, int rate, size_t at, double hz, float seconds, float gain) {
    const size_t end = Last(out, at, seconds, rate);
    const double step = hz / rate;
    const float dt = 1.0f / static_cast<float>(rate);
    double phase = 0;
    for (size_t i = at; i < end; ++i) {
        const float t = static_cast<float>(i - at) * dt;
        const float left = static_cast<float>(end - i) * dt;
        const float env = std::min(1.0f, t / 0.08f) * std::min(1.0f, left / 0.25f);
        // A slightly detuned second voice makes the tone breathe.
        const float tone =
            Sine(phase) + 0.5f * Sine(phase * 1.003 + 0.25) + 0.12f * Sine(2 * phase);
        out[i] += gain * env * tone;
        phase += step;
    }
}

// The pitch drops from 118 Hz towards 48 Hz, which makes the thump.
void AddKick(std::vector<float>& out, int rate, size_t at, float gain) {
    const size_t end = Last(out, at, 0.22f, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    double phase = 0;
    for (size_t i = at; i < end; ++i) {
        const float t = static_cast<float>(i - at) * dt;
        const double hz = 48 + 70 * std::exp(-t / 0.03f);
        const float env = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.07f);
        out[i] += gain * env * Sine(phase);
        // Adds up the changing frequency step by step; multiplying the current pitch by the time
        // would bend the sweep wrongly.
        phase += hz / rate;
    }
}

// Noise under a 4 ms attack and a fast decay, down to about 2% where the tick stops.
void AddShaker(std::vector<float>& out, int rate, size_t at, float gain, uint32_t seed) {
    const size_t end = Last(out, at, 0.07f, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    Noise noise(seed);
    float previous = 0;
    for (size_t i = at; i < end; ++i) {
        const float t = static_cast<float>(i - at) * dt;
        const float n = noise.Next();
        const float high = n - previous;  // only the hiss, none of the thump
        previous = n;
        const float env = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.018f);
        out[i] += gain * env * high;
    }
}

// Two fixed tones that are not multiples of each other give a knock rather than a note. Constant
// pitch lets the phase come straight from the time.
void AddRim(std::vector<float>& out, int rate, size_t at, float gain) {
    const size_t end = Last(out, at, 0.08f, rate);
    const float dt = 1.0f / static_cast<float>(rate);
    for (size_t i = at; i < end; ++i) {
        const float t = static_cast<float>(i - at) * dt;
        const float env = std::min(1.0f, t / 0.001f) * std::exp(-t / 0.015f);
        out[i] += gain * env * (Sine(820.0 * t) + 0.5f * Sine(1370.0 * t));
    }
}

// Repeats past the buffer's end are lost, as its length stays the same. With feedback 0.5 and mix
// 0.3, a click of 1 returns as 0.3, 0.15 and 0.075, one lag apart.
void Echo(std::vector<float>& samples, int rate, float delay, float feedback, float mix) {
    const auto lag = static_cast<size_t>(delay * static_cast<float>(rate));
    // A zero lag would divide by zero in the slot below, and a lag as long as the buffer has
    // nothing to repeat.
    if (lag == 0 || lag >= samples.size()) {
        return;
    }
    // The echo's own line is only `lag` long: a ring of the last repeats, not a second copy.
    std::vector<float> ring(lag, 0.0f);
    std::vector<float> dry(lag, 0.0f);
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t slot = i % lag;
        // Each slot must be read before it is overwritten, and the dry sample stored before the
        // echo is mixed in, or `mix` would feed back too.
        const float wet = i >= lag ? dry[slot] + feedback * ring[slot] : 0.0f;
        dry[slot] = samples[i];
        ring[slot] = wet;
        samples[i] += mix * wet;
    }
}

// Moves a running state part of the way to each sample, starting from silence. For 2000 Hz at
// 22050 Hz the share is about 0.43.
void LowPass(std::vector<float>& samples, int rate, float hz) {
    const float k = 1.0f - std::exp(-6.2831853f * hz / static_cast<float>(rate));
    float state = 0;
    for (float& s : samples) {
        state += k * (s - state);
        s = state;
    }
}

}  // namespace content::sounds
