#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// Sound through OpenAL Soft on the default device. Each clip becomes one buffer on first play
// (a clip of a megabyte or more gives it up again once it is not playing);
// voices are sources taken from a pool of up to 64, the oldest finished one reused first.
class OpenAlBackend : public AudioBackend {
public:
    // Opens the default device; nullptr with the reason in `error` when there is none.
    static std::unique_ptr<OpenAlBackend> Open(std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetMasterVolume(float volume) override;

private:
    OpenAlBackend() = default;
    struct Buffer {
        unsigned int id = 0;
        std::weak_ptr<AudioClip> owner;
        size_t bytes = 0;
    };
    struct Source {
        unsigned int id = 0;
        VoiceId voice = 0;
    };
    unsigned int BufferFor(const std::shared_ptr<AudioClip>& clip);
    Source* SourceFor(VoiceId voice);
    const Source* SourceFor(VoiceId voice) const;
    Source* FreeSource();
    void ReleaseIdleLargeBuffers();

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<Source> sources_;
    VoiceId next_ = 1;
};

}  // namespace engine
