#include "content/sounds/game_sounds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>

#include "content/sounds/music.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/platform/background_work.h"

namespace content::sounds {

namespace {

constexpr int kRate = kEffectRate;

// Each effect's length, which its clip knows before its samples are made.
constexpr float kClickSeconds = 0.07f;
constexpr float kJetLoopSeconds = 2.0f;
constexpr float kConfettiSeconds = 0.8f;
constexpr float kCoinSeconds = 0.7f;
constexpr float kSuccessSeconds = 1.4f;
constexpr float kDirtLoopSeconds = 2.0f;
constexpr float kFanfareSeconds = 1.7f;

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

size_t At(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

// An effect's clip: its length from the start, its samples made when first needed.
std::shared_ptr<engine::AudioClip> EffectClip(const char* name, float seconds, Mono (*render)()) {
    return engine::AudioClip::Made(name, 1, kRate, static_cast<int64_t>(At(seconds)),
                                   [render] { return engine::AudioClip::Pcm16(render().samples); });
}

// Soft noise for the jets: `brightness` (0..1) lets through more of the top.
std::vector<float> FilteredNoise(size_t count, float brightness, uint32_t seed) {
    Noise noise(seed);
    std::vector<float> out(count);
    float low = 0;
    float lower = 0;
    for (float& s : out) {
        low += brightness * (noise.Next() - low);
        lower += brightness * (low - lower);
        s = lower;
    }
    return out;
}

}  // namespace

Mono RenderClick() {
    std::vector<float> out = Silence(kClickSeconds);
    MalletVoice wood;
    wood.ratios[1] = 2.45f;
    wood.gains[1] = 0.35f;
    wood.gains[2] = 0;
    wood.decay = 0.018f;
    wood.attack = 0.0008f;
    AddMallet(out, kRate, 0, 1350, 0.07f, 1, wood);
    AddMallet(out, kRate, 0, 520, 0.07f, 0.35f, wood);
    NormalisePeak(out, 0.5f);
    FadeEnds(out, kRate, 0.0005f, 0.01f);
    return {kRate, out};
}

Mono RenderJet(bool water) {
    constexpr float kLoop = kJetLoopSeconds;
    constexpr float kTail = 0.25f;
    const size_t length = At(kLoop);
    const size_t tail = At(kTail);
    std::vector<float> raw = FilteredNoise(length + tail, water ? 0.30f : 0.10f, water ? 23 : 11);
    for (size_t i = 0; i < raw.size(); ++i) {
        // Three gentle surges a second: a whole number of them in the loop.
        const float t = static_cast<float>(i) / kRate;
        raw[i] *= 1 + 0.15f * Sine(3.0 * t);
    }
    NormalisePeak(raw, 1);
    if (!water) {
        // Foam fizzes: small rising bubbles over the hiss.
        Noise dice(5);
        for (float t = 0.02f; t < kLoop + kTail - 0.1f; t += 0.06f + 0.05f * (dice.Next() + 1)) {
            const double hz = 380 + 260 * (dice.Next() + 1);
            const size_t from = At(t);
            const size_t to = std::min(raw.size(), from + At(0.035f));
            for (size_t i = from; i < to; ++i) {
                const float u = static_cast<float>(i - from) / kRate;
                const float env = std::sin(3.14159f * u / 0.035f);
                raw[i] += 0.22f * env * Sine(hz * u * (1 + 6 * u));
            }
        }
    }
    std::vector<float> loop = CrossFadeLoop(raw, length, tail);
    NormalisePeak(loop, 0.5f);
    return {kRate, loop};
}

Mono RenderConfetti() {
    std::vector<float> out = Silence(kConfettiSeconds);
    // The pop: a short thump and a puff of air.
    Noise noise(77);
    float smooth = 0;
    for (size_t i = 0; i < At(0.06f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        smooth += 0.35f * (noise.Next() - smooth);
        out[i] += std::exp(-t / 0.012f) * (0.8f * smooth + 0.6f * Sine((170 - 600 * t) * t));
    }
    // The paper falling: high glassy tinks.
    MalletVoice tink;
    tink.ratios[1] = 2.7f;
    tink.gains[1] = 0.2f;
    tink.gains[2] = 0;
    tink.decay = 0.12f;
    const float times[] = {0.05f, 0.11f, 0.16f, 0.24f, 0.31f, 0.40f, 0.52f};
    const double notes[] = {88, 93, 91, 96, 95, 100, 98};  // E6 .. E7, bright but soft
    for (int k = 0; k < 7; ++k) {
        AddMallet(out, kRate, At(times[k]), NoteHz(notes[k]), 0.25f, 0.22f, tink);
    }
    NormalisePeak(out, 0.6f);
    FadeEnds(out, kRate, 0.0005f, 0.05f);
    return {kRate, out};
}

Mono RenderCoin() {
    std::vector<float> out = Silence(kCoinSeconds);
    MalletVoice bell;
    bell.ratios[1] = 2.0f;
    bell.ratios[2] = 3.0f;
    bell.gains[1] = 0.3f;
    bell.gains[2] = 0.1f;
    bell.decay = 0.3f;
    bell.attack = 0.002f;
    AddMallet(out, kRate, 0, NoteHz(83), 0.12f, 0.7f, bell);          // B5
    AddMallet(out, kRate, At(0.08f), NoteHz(88), 0.62f, 1.0f, bell);  // E6
    NormalisePeak(out, 0.55f);
    FadeEnds(out, kRate, 0.0005f, 0.05f);
    return {kRate, out};
}

Mono RenderSuccess() {
    std::vector<float> out = Silence(kSuccessSeconds);
    MalletVoice marimba;
    marimba.decay = 0.5f;
    const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k) {
        const float start = 0.09f * static_cast<float>(k);
        AddMallet(out, kRate, At(start), NoteHz(notes[k]), kSuccessSeconds - start,
                  k == 3 ? 1.0f : 0.7f, marimba);
    }
    AddPluck(out, kRate, At(0.27f), NoteHz(60), 1.1f, 0.35f, 0.4f, 3);
    Echo(out, kRate, 0.11f, 0.25f, 0.15f);
    NormalisePeak(out, 0.6f);
    FadeEnds(out, kRate, 0.0005f, 0.15f);
    return {kRate, out};
}

// Every partial of the dirt loops runs a whole number of cycles over the loop, so it joins
// without a click.
Mono RenderDirtBuzz() {
    const size_t count = At(kDirtLoopSeconds);
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float flyA = (Sine(185 * t) + 0.5f * Sine(370 * t) + 0.25f * Sine(555 * t)) *
                           (0.6f + 0.4f * Sine(1.5 * t));
        const float flyB =
            (Sine(211 * t + 0.16) + 0.4f * Sine(422 * t + 0.32)) * (0.5f + 0.5f * Sine(t + 0.4));
        out[i] = 0.07f * flyA + 0.05f * flyB;
    }
    return {kRate, out};
}

Mono RenderDirtRumble() {
    const size_t count = At(kDirtLoopSeconds);
    std::vector<float> out(count, 0.0f);
    Noise phases(12345);
    for (int k = 0; k < 30; ++k) {
        const double phase = (phases.Next() + 1) * 0.5;
        const double hz = 60.0 + 11.5 * k;
        const float amplitude = 1.0f / (1.0f + 0.3f * static_cast<float>(k));
        const double step = hz / kRate;
        for (size_t i = 0; i < count; ++i) {
            out[i] += amplitude * Sine(phase + step * static_cast<double>(i));
        }
    }
    NormalisePeak(out, 1);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] *= 0.2f * (0.7f + 0.3f * Sine(0.5 * t));
    }
    return {kRate, out};
}

namespace {

// A bright horn: the first harmonics of a sawtooth, their brightness swelling in as the note
// speaks, a little bite at its start and a slight vibrato once it holds.
void AddHorn(std::vector<float>& out, size_t at, double hz, float seconds, float gain) {
    constexpr float kRelease = 0.08f;
    const size_t count =
        std::min(out.size() - std::min(out.size(), at), At(seconds + 5 * kRelease));
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(1.0f, t / 0.02f);
        const float release = t < seconds ? 1.0f : std::exp(-(t - seconds) / kRelease);
        const float bite = 0.8f + 0.2f * std::exp(-t / 0.1f);
        const float bright = 0.3f + 0.4f * std::min(1.0f, t / 0.06f);
        const double vibrato = t > 0.2f ? 0.004 * Sine(5.5 * t) : 0.0;
        phase += hz * (1 + vibrato) / kRate;
        float sample = 0;
        float partial = 1;
        for (int k = 1; k <= 7; ++k) {
            sample += partial * Sine(phase * k) / static_cast<float>(k);
            partial *= bright;
        }
        out[at + i] += gain * attack * release * bite * sample;
    }
}

}  // namespace

// Three quick rising notes and a held chord over a thump: the horns of a district opened.
Mono RenderFanfare() {
    std::vector<float> out = Silence(kFanfareSeconds);
    const double pickup[] = {67, 72, 76};  // G4 C5 E5
    for (int k = 0; k < 3; ++k) {
        AddHorn(out, At(0.12f * static_cast<float>(k)), NoteHz(pickup[k]), 0.08f, 0.8f);
    }
    const float chordAt = 0.36f;
    const double chord[] = {79, 76, 72};  // G5 over E5 and C5
    const float gains[] = {0.9f, 0.5f, 0.45f};
    for (int k = 0; k < 3; ++k) {
        AddHorn(out, At(chordAt), NoteHz(chord[k]), 0.85f, gains[k]);
    }
    AddBass(out, kRate, At(chordAt), NoteHz(48), 0.9f, 0.5f);  // C3
    AddKick(out, kRate, At(chordAt), 0.6f);
    for (int k = 0; k < 6; ++k) {
        AddShaker(out, kRate, At(chordAt + 0.11f * static_cast<float>(k)), 0.25f, 31 + k);
    }
    Echo(out, kRate, 0.13f, 0.25f, 0.18f);
    NormalisePeak(out, 0.6f);
    FadeEnds(out, kRate, 0.0005f, 0.2f);
    return {kRate, out};
}

namespace {

GameSounds EffectClips() {
    GameSounds s;
    s.click = EffectClip("click", kClickSeconds, RenderClick);
    s.foamJet = EffectClip("foam-jet", kJetLoopSeconds, [] { return RenderJet(false); });
    s.waterJet = EffectClip("water-jet", kJetLoopSeconds, [] { return RenderJet(true); });
    s.confetti = EffectClip("confetti", kConfettiSeconds, RenderConfetti);
    s.coin = EffectClip("coin", kCoinSeconds, RenderCoin);
    s.success = EffectClip("success", kSuccessSeconds, RenderSuccess);
    s.dirtBuzz = EffectClip("dirt-buzz", kDirtLoopSeconds, RenderDirtBuzz);
    s.dirtRumble = EffectClip("dirt-rumble", kDirtLoopSeconds, RenderDirtRumble);
    s.fanfare = EffectClip("fanfare", kFanfareSeconds, RenderFanfare);
    return s;
}

const GameSounds& TheEffects() {
    static const GameSounds effects = EffectClips();
    return effects;
}

// Two workers make the effects ahead, the two longest on the second, so that a first play that
// waits for one on two cores waits about half as long.
struct MakingAhead {
    engine::BackgroundJob<void> longest;
    engine::BackgroundJob<void> rest;
};

std::mutex& EffectsMutex() {
    static std::mutex mutex;
    return mutex;
}

MakingAhead& Ahead() {
    static MakingAhead ahead;
    return ahead;
}

// In the background: the frames come first. An effect played before its worker has got to it is
// made by the player (AudioClip::Prepare); the worker then finds it made. The browser build has
// no threads: there the effects are made when first asked for.
engine::BackgroundJob<void> PrepareAhead(std::vector<std::shared_ptr<engine::AudioClip>> clips) {
    return engine::RunInBackground([clips = std::move(clips)] {
        for (const auto& clip : clips) {
            clip->Prepare();
        }
    });
}

}  // namespace

void StartEffects() {
    const std::scoped_lock lock(EffectsMutex());
    MakingAhead& ahead = Ahead();
    if (ahead.longest.valid()) {
        return;
    }
    const GameSounds& s = TheEffects();
    ahead.longest = PrepareAhead({s.dirtRumble, s.fanfare});
    ahead.rest =
        PrepareAhead({s.click, s.foamJet, s.waterJet, s.confetti, s.coin, s.success, s.dirtBuzz});
}

const GameSounds& Effects() {
#if defined(__EMSCRIPTEN__)
    // No threads: the effects asked for ahead are made here, when first asked for.
    const std::scoped_lock lock(EffectsMutex());
    MakingAhead& ahead = Ahead();
    if (ahead.longest.valid()) {
        ahead.longest.Get();
        ahead.rest.Get();
    }
#endif
    return TheEffects();
}

namespace {

using Tracks = std::vector<std::shared_ptr<engine::AudioClip>>;

// The playlist's clips know their lengths from the start; each track's samples are made when it
// is due and let go of once the device has its copy, so that at most the track that sounds and
// the one that follows it are held.
Tracks& MusicClips() {
    static Tracks clips;
    return clips;
}

// The worker making the first track.
engine::BackgroundJob<void>& MakingFirstTrack() {
    static engine::BackgroundJob<void> making;
    return making;
}

#if defined(__EMSCRIPTEN__)
// The page's one thread also draws the frames: there a track is made a few steps a frame, within
// a small share of it, from well before it is due.
constexpr auto kMakingPerFrame = std::chrono::microseconds(3000);

struct TrackInTheMaking {
    int index = -1;
    std::unique_ptr<MusicTrackMaking> making;
};

TrackInTheMaking& Making() {
    static TrackInTheMaking making;
    return making;
}

// One frame's share of track `index` (a new one replaces one left unfinished); true once it is
// whole.
bool MakeTrackAWhile(int index) {
    TrackInTheMaking& making = Making();
    if (making.index != index) {
        making.index = index;
        making.making = std::make_unique<MusicTrackMaking>(index);
    }
    const auto until = std::chrono::steady_clock::now() + kMakingPerFrame;
    while (making.making->Step() && std::chrono::steady_clock::now() < until) {
    }
    return making.making->done();
}

int MusicIndexOf(const std::shared_ptr<engine::AudioClip>& clip);
#endif

std::vector<int16_t> MakeTrackSamples(int index) {
#if defined(__EMSCRIPTEN__)
    TrackInTheMaking& making = Making();
    const Mono track = making.index == index ? making.making->Take() : RenderMusicTrack(index);
    if (making.index == index) {
        making = {};
    }
#else
    const Mono track = RenderMusicTrack(index);
#endif
    return engine::AudioClip::Pcm16(track.samples);
}

// Nothing will read the samples of a run whose sound goes nowhere (headless): only the lengths
// keep the playlist's time there.
bool SoundIsHeard() {
    const engine::AudioSystem* audio =
        engine::Engine::Exists() ? engine::Engine::Get().FindService<engine::AudioSystem>()
                                 : nullptr;
    return audio && !audio->silent();
}

#if defined(__EMSCRIPTEN__)
int MusicIndexOf(const std::shared_ptr<engine::AudioClip>& clip) {
    const Tracks& clips = MusicClips();
    const auto found = std::find(clips.begin(), clips.end(), clip);
    return found == clips.end() ? -1 : static_cast<int>(found - clips.begin());
}
#endif

}  // namespace

void StartMusic() {
    Tracks& clips = MusicClips();
    if (clips.empty()) {
        for (int i = 0; i < kMusicTracks; ++i) {
            clips.push_back(engine::AudioClip::Made("music-" + std::to_string(i + 1), 1, kMusicRate,
                                                    static_cast<int64_t>(MusicTrackLength(i)),
                                                    [i] { return MakeTrackSamples(i); }));
        }
    }
    if (SoundIsHeard() && !MakingFirstTrack().valid()) {
        MakingFirstTrack() = PrepareInBackground(clips.front());
    }
}

engine::BackgroundJob<void> PrepareInBackground(std::shared_ptr<engine::AudioClip> clip) {
#if defined(__EMSCRIPTEN__)
    // No threads: a music track is made a frame's share at a time, each call going on where the
    // last stopped (no future until it is whole); anything else is made here and now.
    const int index = MusicIndexOf(clip);
    if (index >= 0 && !clip->samplesReady() && !MakeTrackAWhile(index)) {
        return {};
    }
#endif
    // The first frames and the first building need the cores more than the music, which is
    // wanted only a moment into the game: the worker runs in the background.
    auto making = engine::RunInBackground([clip = std::move(clip)] { clip->Prepare(); });
#if defined(__EMSCRIPTEN__)
    making.Get();  // no threads: made here and now
#endif
    return making;
}

bool MusicReady() {
    const Tracks& clips = MusicClips();
    if (clips.empty()) {
        return false;
    }
    if (!SoundIsHeard() || clips.front()->samplesReady()) {
        return true;
    }
    // A device put in after the start finds the first track not yet begun: it begins now.
    if (!MakingFirstTrack().valid()) {
        MakingFirstTrack() = PrepareInBackground(clips.front());
    }
    return clips.front()->samplesReady();
}

std::vector<std::shared_ptr<engine::AudioClip>> MusicTracks() {
    return MusicReady() ? MusicClips() : Tracks{};
}

std::vector<std::shared_ptr<engine::AudioClip>> WaitForMusic() {
    StartMusic();
    if (SoundIsHeard()) {
        MusicClips().front()->Prepare();
    }
    return MusicClips();
}

}  // namespace content::sounds
