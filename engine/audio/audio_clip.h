#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/background_work.h"

namespace engine {

// A sound held in memory as 16-bit PCM, mono or stereo (samples interleaved). Clips are shared;
// the audio back end keeps its own copy once a clip is first played.
//
// A made clip (Made) knows its length from the start and makes its samples only when they are
// first needed, or earlier through Prepare (which a worker thread may call); ReleaseSamples lets
// them go again until they are next needed. For long sounds made in code, such as music: a
// device that keeps its own copy of what plays needs the clip's only while it takes that copy,
// and a silent one never needs them. Reading, releasing and playing stay on one thread; only
// Prepare may run on another.
class AudioClip {
public:
    // From samples in [-1, 1] (clamped), interleaved when `channels` is 2. nullptr for an empty
    // or malformed set (channels not 1 or 2, a rate of 0, a sample count not a multiple of the
    // channels).
    static std::shared_ptr<AudioClip> FromSamples(std::string name,
                                                  const std::vector<float>& samples, int channels,
                                                  int sampleRate);
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<int16_t> samples,
                                                int channels, int sampleRate);
    // Samples in [-1, 1] (clamped) as 16 bits, as FromSamples keeps them.
    static std::vector<int16_t> Pcm16(const std::vector<float>& samples);
    // A clip of `frames` frames whose samples `make` gives (interleaved, as FromPcm16 takes them;
    // cut or padded with silence to the length). nullptr for channels not 1 or 2, a rate of 0 or
    // no frames.
    static std::shared_ptr<AudioClip> Made(std::string name, int channels, int sampleRate,
                                           int64_t frames,
                                           std::function<std::vector<int16_t>()> make);
    // A RIFF WAVE file: PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo. nullptr with
    // the reason in `error` for anything else.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
    static std::shared_ptr<AudioClip> DecodeWav(std::string name, const std::vector<uint8_t>& bytes,
                                                std::string& error);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // The samples; a made clip's are made now if they are not in memory (or, when another thread
    // is making them, once it has).
    const std::vector<int16_t>& samples() const;
    int64_t frameCount() const { return frames_; }
    // Bytes of the samples, whether they are in memory or not.
    size_t byteCount() const { return static_cast<size_t>(frames_ * channels_) * sizeof(int16_t); }

    bool made() const { return static_cast<bool>(make_); }
    // A made clip's samples are in memory.
    bool samplesReady() const;
    // Makes a made clip's samples if they are not in memory; from any thread.
    void Prepare() const;
    // A made clip lets go of its samples (its length stays); nothing for any other.
    void ReleaseSamples();
    // Seconds.
    double length() const { return static_cast<double>(frameCount()) / frequency_; }

private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    int64_t frames_ = 0;
    std::function<std::vector<int16_t>()> make_;
    // A made clip's samples: made by the first thread to want them, waited for by the others,
    // and a fresh job again once let go of.
    BackgroundJob<std::vector<int16_t>> MakingJob() const;
    mutable std::mutex mutex_;
    BackgroundJob<std::vector<int16_t>> made_;
    std::vector<int16_t> samples_;  // a clip not made
};

}  // namespace engine
