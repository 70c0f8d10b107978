#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as 16-bit PCM, mono or stereo (samples interleaved). Clips are shared;
// the audio back end keeps its own copy once a clip is first played.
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
    // A RIFF WAVE file: PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo. nullptr with
    // the reason in `error` for anything else.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
    static std::shared_ptr<AudioClip> DecodeWav(std::string name, const std::vector<uint8_t>& bytes,
                                                std::string& error);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    int64_t frameCount() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    // Seconds.
    double length() const { return static_cast<double>(frameCount()) / frequency_; }

private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<int16_t> samples_;
};

}  // namespace engine
