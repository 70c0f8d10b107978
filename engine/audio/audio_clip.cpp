/*
 * Builds mono or stereo clips of 16-bit samples, either held from the start or made by a function
 * when needed. LoadWav reads a file for DecodeWav, which, like FromSamples, converts to 16 bits
 * and ends in FromPcm16, where the samples are checked. A clip from Made keeps its function in
 * `make_` and the job that runs it in `made_`; `mutex_` guards that job, since samples() copies it
 * and ReleaseSamples replaces it.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Puts the little-endian bytes together one by one, so neither the host's byte order nor alignment
// matters: 44 AC 00 00 (hex) gives 44100.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

int16_t ToPcm16(float sample) {
    // Clamping keeps loud samples from wrapping round: 1.5 gives 32767, and -1 gives -32767.
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// One sample of the given encoding as 16 bits.
int16_t DecodeSample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float value = 0;
        std::memcpy(&value, p, sizeof value);
        // NaN would pass through the clamp and has no integer value, so it becomes silence, as
        // infinities do.
        return ToPcm16(std::isfinite(value) ? value : 0.0f);
    }
    switch (bits) {
        case 8:
            // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
            // becomes 32512.
            return static_cast<int16_t>((p[0] - 128) << 8);
        case 16:
            return static_cast<int16_t>(Read16(p));
        case 24:
            // 24 and 32 bits keep their two highest bytes; the lower ones are dropped without
            // rounding.
            return static_cast<int16_t>(p[1] | p[2] << 8);
        default:
            return static_cast<int16_t>(p[2] | p[3] << 8);
    }
}

// The zeros stand until a "fmt " chunk is read; without one, DecodeWav refuses the file as format
// 0 with 0 bits.
struct WavFormat {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<int16_t> samples,
                                                int channels, int sampleRate) {
    // The samples must form whole frames, one sample per channel: five stereo samples are refused.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || samples.empty() ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = sampleRate;
    clip->frames_ = static_cast<int64_t>(samples.size()) / channels;
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Made(std::string name, int channels, int sampleRate,
                                           int64_t frames,
                                           std::function<std::vector<int16_t>()> make) {
    // The length is given up front because it must be known before any sample is made.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || frames <= 0 || !make) {
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = sampleRate;
    clip->frames_ = frames;
    clip->make_ = std::move(make);
    clip->made_ = clip->MakingJob();
    return clip;
}

BackgroundJob<std::vector<int16_t>> AudioClip::MakingJob() const {
    // The job holds a plain pointer to the clip, so it must not run after the clip is gone.
    return DoWhenAsked([this] {
        std::vector<int16_t> made = make_();
        // Makes the result agree with `frames_`: a short one is padded with silence, a long one is
        // cut.
        made.resize(static_cast<size_t>(frames_ * channels_), 0);
        return made;
    });
}

const std::vector<int16_t>& AudioClip::samples() const {
    if (!make_) {
        return samples_;
    }
    // The job stays in the clip until it lets the samples go, on this thread.
    BackgroundJob<std::vector<int16_t>> made;
    {
        // Only the copy is made under the lock. Waiting in Get() with it held would block
        // samplesReady and ReleaseSamples for as long as the making takes. The reference returned
        // must not be used after ReleaseSamples, which replaces the clip's job.
        const std::scoped_lock lock(mutex_);
        made = made_;
    }
    return made.Get();
}

bool AudioClip::samplesReady() const {
    const std::scoped_lock lock(mutex_);
    return make_ ? made_.ready() : !samples_.empty();
}

void AudioClip::Prepare() const {
    if (make_) {
        samples();
    }
}

void AudioClip::ReleaseSamples() {
    const std::scoped_lock lock(mutex_);
    // A job that is not ready is left alone, and a clip without `make_` keeps its samples, as
    // nothing could make them again. Otherwise a fresh job takes over, and the next samples()
    // makes them anew.
    if (make_ && made_.ready()) {
        made_ = MakingJob();
    }
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name,
                                                  const std::vector<float>& samples, int channels,
                                                  int sampleRate) {
    return FromPcm16(std::move(name), Pcm16(samples), channels, sampleRate);
}

std::vector<int16_t> AudioClip::Pcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), ToPcm16);
    return pcm;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    auto clip = DecodeWav(path, bytes, error);
    if (!clip) {
        error = path + ": " + error;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::string name, const std::vector<uint8_t>& bytes,
                                                std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return nullptr;
    }
    WavFormat fmt;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = Read32(chunk + 4);
        // The declared size may run past the end of the file, so reads are bounded by the bytes
        // that are there.
        const size_t available = std::min(size, bytes.size() - at - 8);
        // The fields read here end 16 bytes into the chunk's content, which starts after its
        // 8-byte header.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            fmt.format = Read16(chunk + 8);
            fmt.channels = Read16(chunk + 10);
            fmt.rate = static_cast<int>(Read32(chunk + 12));
            fmt.bits = Read16(chunk + 22);
            if (fmt.format == 0xFFFE && available >= 26) {
                fmt.format = Read16(chunk + 32);  // the extensible header's sub-format
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = available;  // a file cut short keeps what it has
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14. Unknown
        // chunks are stepped over the same way.
        at += 8 + size + (size & 1);
    }
    // This check and the channel check must come before the frame count, which divides by both;
    // they rule out zero.
    const bool isFloat = fmt.format == 3 && fmt.bits == 32;
    const bool isPcm =
        fmt.format == 1 && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    if (!isFloat && !isPcm) {
        error = "unsupported sample format " + std::to_string(fmt.format) + " with " +
                std::to_string(fmt.bits) + " bits";
        return nullptr;
    }
    if (fmt.channels != 1 && fmt.channels != 2) {
        error = "only mono and stereo sound is played, not " + std::to_string(fmt.channels) +
                " channels";
        return nullptr;
    }
    if (!data || fmt.rate <= 0) {
        error = "no sound data";
        return nullptr;
    }
    const size_t step = static_cast<size_t>(fmt.bits / 8);
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames.
    const size_t frames = dataSize / (step * static_cast<size_t>(fmt.channels));
    std::vector<int16_t> samples(frames * static_cast<size_t>(fmt.channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = DecodeSample(data + i * step, fmt.bits, isFloat);
    }
    auto clip = FromPcm16(std::move(name), std::move(samples), fmt.channels, fmt.rate);
    // Reached when the data holds not even one whole frame, since FromPcm16 refuses an empty list.
    if (!clip) {
        error = "no sound data";
    }
    return clip;
}

}  // namespace engine
