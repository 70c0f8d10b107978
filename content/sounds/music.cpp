#include "content/sounds/music.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace content::sounds {

namespace {

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

enum class Lead { Pluck, Marimba, Vibraphone };

struct Song {
    int key;  // MIDI note of the tonic, octave 4
    double bpm;
    std::vector<int> verse;   // chord degrees (0 = I) of the four bars of A
    std::vector<int> bridge;  // and of B
    std::string form;         // sections after the two-bar intro, then one closing bar
    Lead lead;
    uint32_t seed;
};

const Song kSongs[kMusicTracks] = {
    {60, 100, {0, 4, 5, 3}, {3, 0, 1, 4}, "AABABA", Lead::Pluck, 7},
    {65, 84, {0, 5, 1, 4}, {3, 4, 2, 5}, "ABABA", Lead::Marimba, 21},
    {57, 116, {0, 3, 4, 0}, {5, 3, 1, 4}, "AABBABA", Lead::Vibraphone, 33},
};

// MIDI note of scale step `degree` (may run past the octave either way) above `key`.
int ScaleNote(int key, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int step = degree - octave * 7;
    return key + 12 * octave + kMajor[step];
}

// A seeded generator for composing choices, apart from every other random source.
class Dice {
public:
    explicit Dice(uint32_t seed) : noise_(seed) {}
    int Below(int n) {
        const float u = (noise_.Next() + 1) * 0.5f;
        return std::min(n - 1, static_cast<int>(u * static_cast<float>(n)));
    }
    bool Chance(float p) { return (noise_.Next() + 1) * 0.5f < p; }

private:
    Noise noise_;
};

// One note of a melody: start and length in eighths from the phrase's start, scale step.
struct Note {
    int start;
    int length;
    int degree;
};

// A four-bar tune over `chords`: chord tones on the strong eighths, steps between, a long
// note to close. `ending` picks the final degree.
std::vector<Note> ComposePhrase(const std::vector<int>& chords, Dice& dice, int ending) {
    std::vector<Note> notes;
    int degree = 7 + chords[0];  // around the upper octave's chord root
    for (int bar = 0; bar < 4; ++bar) {
        const int chord = chords[static_cast<size_t>(bar)];
        if (bar == 3) {
            // The phrase closes: two short notes and a held one.
            notes.push_back({bar * 8, 1, degree});
            degree += degree > 7 + ending ? -1 : 1;
            notes.push_back({bar * 8 + 1, 1, degree});
            notes.push_back({bar * 8 + 2, 6, 7 + ending});
            degree = 7 + ending;
            continue;
        }
        int eighth = 0;
        while (eighth < 8) {
            int length = 1 + (dice.Chance(0.45f) ? 1 : 0);
            if (eighth % 2 == 0 && dice.Chance(0.2f)) {
                length = 3;  // a dotted beat
            }
            length = std::min(length, 8 - eighth);
            if (eighth % 4 == 0) {
                // Strong beat: the nearest tone of the chord.
                int best = degree;
                int bestDistance = 99;
                for (int tone : {0, 2, 4}) {
                    for (int octave : {0, 7, 14}) {
                        const int candidate = chord + tone + octave;
                        const int distance = std::abs(candidate - degree) + dice.Below(2);
                        if (candidate >= 4 && candidate <= 13 && distance < bestDistance) {
                            best = candidate;
                            bestDistance = distance;
                        }
                    }
                }
                degree = best;
            } else {
                const int move = dice.Below(5) - 2;  // -2 .. 2 steps
                degree = std::clamp(degree + (move == 0 ? 1 : move), 4, 13);
            }
            if (eighth == 0 || !dice.Chance(0.12f)) {
                notes.push_back({bar * 8 + eighth, length, degree});
            }
            eighth += length;
        }
    }
    return notes;
}

class Arranger {
public:
    Arranger(const Song& song, std::vector<float>& out)
        : song_(song), out_(out), eighth_(30.0 / song.bpm) {}

    size_t At(double eighths) const { return static_cast<size_t>(eighths * eighth_ * kMusicRate); }
    float Seconds(double eighths) const { return static_cast<float>(eighths * eighth_); }

    void LeadNote(double startEighth, int lengthEighths, int note, float gain, uint32_t seed) {
        const double hz = NoteHz(note);
        const float ring = Seconds(lengthEighths) + 0.35f;
        switch (song_.lead) {
            case Lead::Pluck:
                AddPluck(out_, kMusicRate, At(startEighth), hz, ring + 0.3f, gain * 1.1f, 0.45f,
                         seed);
                break;
            case Lead::Marimba: {
                MalletVoice marimba;
                marimba.decay = 0.45f;
                AddMallet(out_, kMusicRate, At(startEighth), hz, ring, gain, marimba);
                break;
            }
            case Lead::Vibraphone: {
                MalletVoice vibes;
                vibes.ratios[1] = 4.0f;
                vibes.ratios[2] = 10.0f;
                vibes.gains[1] = 0.12f;
                vibes.gains[2] = 0.03f;
                vibes.decay = 0.9f;
                vibes.tremoloHz = 5.5f;
                AddMallet(out_, kMusicRate, At(startEighth), hz, ring + 0.3f, gain, vibes);
                break;
            }
        }
    }

    // Bass, pad and drums of one bar starting at `bar`; `full` adds the kick and rim.
    void Backing(int bar, int chord, bool full, Dice& dice) {
        const double start = bar * 8.0;
        const int root = ScaleNote(song_.key - 24, chord);
        const int fifth = ScaleNote(song_.key - 24, chord + 4);
        AddBass(out_, kMusicRate, At(start), NoteHz(root), Seconds(3.6), 0.32f);
        AddBass(out_, kMusicRate, At(start + 4), NoteHz(dice.Chance(0.5f) ? fifth : root),
                Seconds(1.8), 0.26f);
        AddBass(out_, kMusicRate, At(start + 6), NoteHz(root + 12), Seconds(1.8), 0.18f);
        for (int tone : {0, 2, 4}) {
            AddPad(out_, kMusicRate, At(start),
                   NoteHz(ScaleNote(song_.key - 12, chord + tone) + 12), Seconds(8) + 0.1f, 0.028f);
        }
        for (int e = 0; e < 8; ++e) {
            const float accent = e % 2 == 1 ? 0.09f : 0.05f;
            AddShaker(out_, kMusicRate, At(start + e), accent,
                      song_.seed * 1000u + static_cast<uint32_t>(bar * 8 + e));
        }
        if (full) {
            AddKick(out_, kMusicRate, At(start), 0.42f);
            AddKick(out_, kMusicRate, At(start + 4), 0.34f);
            AddRim(out_, kMusicRate, At(start + 6), 0.07f);
        }
    }

    // A quiet broken chord an octave under the lead, for the B sections.
    void Arpeggio(int bar, int chord) {
        MalletVoice soft;
        soft.decay = 0.5f;
        for (int e = 0; e < 8; e += 2) {
            const int tone = (e / 2 == 3) ? 2 : (e / 2) * 2;
            AddMallet(out_, kMusicRate, At(bar * 8.0 + e + 1),
                      NoteHz(ScaleNote(song_.key, chord + tone)), Seconds(2), 0.09f, soft);
        }
    }

private:
    const Song& song_;
    std::vector<float>& out_;
    double eighth_;  // seconds
};

}  // namespace

namespace {

const Song& SongOf(int index) {
    return kSongs[std::clamp(index, 0, kMusicTracks - 1)];
}

constexpr double kMusicTailSeconds = 2.5;

}  // namespace

size_t MusicTrackLength(int index) {
    const Song& song = SongOf(index);
    // A two-bar intro, the sections, one closing bar and the echo's tail.
    const int bars = 2 + 4 * static_cast<int>(song.form.size()) + 1;
    const double barSeconds = 240.0 / song.bpm;
    return static_cast<size_t>((bars * barSeconds + kMusicTailSeconds) * kMusicRate);
}

// The track's making as a list of small steps run in order: the notes one at a time, then the
// passes over the whole track (the loudness pass in blocks). Run to the end at once, or a few at a
// time, the steps are the same and so are the samples.
namespace {

class TrackSteps {
public:
    explicit TrackSteps(int index)
        : song(SongOf(index)), dice(song.seed), arranger(song, track.samples) {
        track.rate = kMusicRate;
        track.samples.assign(MusicTrackLength(index), 0.0f);
        verse = ComposePhrase(song.verse, dice, 0);
        verseEnd = ComposePhrase(song.verse, dice, 2);
        bridge = ComposePhrase(song.bridge, dice, 4);
        Arrange();
        Finish();
    }

    void Arrange() {
        for (int bar = 0; bar < 2; ++bar) {
            const int chord = song.verse[static_cast<size_t>(bar)];
            steps.emplace_back(
                [this, bar, chord] { arranger.Backing(bar, chord, bar == 1, dice); });
        }
        int bar = 2;
        int sectionIndex = 0;
        for (char section : song.form) {
            const bool isBridge = section == 'B';
            const auto& chords = isBridge ? song.bridge : song.verse;
            const bool last = sectionIndex + 1 == static_cast<int>(song.form.size());
            // Every other verse ends on the third, the rest (and the last) on the tonic.
            const auto& tune =
                isBridge ? bridge : (sectionIndex % 2 == 1 && !last ? verseEnd : verse);
            for (int b = 0; b < 4; ++b) {
                const int chord = chords[static_cast<size_t>(b)];
                steps.emplace_back([this, at = bar + b, chord, isBridge] {
                    arranger.Backing(at, chord, true, dice);
                    if (isBridge) {
                        arranger.Arpeggio(at, chord);
                    }
                });
            }
            uint32_t noteSeed = song.seed * 7919u + static_cast<uint32_t>(bar);
            for (const Note& note : tune) {
                steps.emplace_back([this, start = bar * 8.0 + note.start, length = note.length,
                                    pitch = ScaleNote(song.key, note.degree), seed = noteSeed++] {
                    arranger.LeadNote(start, length, pitch, 0.30f, seed);
                });
            }
            bar += 4;
            ++sectionIndex;
        }
        // The closing bar: the tonic chord rings out over a last bass note.
        steps.emplace_back([this, bar] {
            arranger.Backing(bar, 0, false, dice);
            arranger.LeadNote(bar * 8.0, 8, ScaleNote(song.key, 7), 0.26f, song.seed);
        });
    }

    void Finish() {
        const double barSeconds = 240.0 / song.bpm;
        steps.emplace_back([this] { LowPass(track.samples, kMusicRate, 5200); });
        steps.emplace_back([this, barSeconds] {
            Echo(track.samples, kMusicRate, static_cast<float>(barSeconds * 3 / 8), 0.32f, 0.16f);
        });
        // Even loudness across the playlist, with a gentle limit on the rare peaks.
        steps.emplace_back([this] {
            const float rms = Measure(track.samples).rms;
            gain = rms > 0 ? 0.11f / rms : 1;
        });
        constexpr size_t kBlock = 1 << 16;
        for (size_t from = 0; from < track.samples.size(); from += kBlock) {
            steps.emplace_back([this, from] {
                const size_t to = std::min(track.samples.size(), from + kBlock);
                for (size_t i = from; i < to; ++i) {
                    float& s = track.samples[i];
                    s = std::tanh(s * gain * 1.4f) / 1.4f;
                }
            });
        }
        steps.emplace_back([this] {
            FadeEnds(track.samples, kMusicRate, 0.01f, static_cast<float>(kMusicTailSeconds));
        });
    }

    const Song& song;
    Mono track;
    Dice dice;
    Arranger arranger;
    std::vector<Note> verse;
    std::vector<Note> verseEnd;
    std::vector<Note> bridge;
    float gain = 1;
    std::vector<std::function<void()>> steps;
};

}  // namespace

MusicTrackMaking::MusicTrackMaking(int index) {
    auto work = std::make_shared<TrackSteps>(index);
    steps_ = std::move(work->steps);
    track_ = &work->track;
    work_ = std::move(work);
}

MusicTrackMaking::~MusicTrackMaking() = default;

bool MusicTrackMaking::Step() {
    if (done()) {
        return false;
    }
    steps_[next_++]();
    return !done();
}

bool MusicTrackMaking::done() const {
    return next_ >= steps_.size();
}

Mono MusicTrackMaking::Take() {
    while (Step()) {
    }
    return std::move(*track_);
}

Mono RenderMusicTrack(int index) {
    return MusicTrackMaking(index).Take();
}

}  // namespace content::sounds
