#include "engine/audio/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/efx.h>)
#include <AL/efx.h>  // not in a browser's OpenAL, which has no effects
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr size_t kMaxSources = 64;
// Music tracks run to megabytes: their buffers go as soon as no source plays them, so only the
// track that sounds keeps a second copy here.
constexpr size_t kLargeBufferBytes = 1 << 20;

ALCdevice* Device(void* p) {
    return static_cast<ALCdevice*>(p);
}

// No effect sends: the game plays every sound dry, and OpenAL Soft keeps each send's mixing state
// in every one of the voices it makes room for (256, whatever the sources asked for), about
// 0.75 MB for its default two. The sources asked for are the pool's, all mono.
constexpr ALCint kContextAttributes[] = {
#ifdef ALC_MAX_AUXILIARY_SENDS
    ALC_MAX_AUXILIARY_SENDS,
    0,
#endif
    ALC_MONO_SOURCES,
    static_cast<ALCint>(kMaxSources),
    ALC_STEREO_SOURCES,
    0,
    0};

// The context as the game wants it, or the device's default where those attributes are refused
// (an implementation may refuse what it does not know).
ALCcontext* CreateContext(ALCdevice* device) {
    if (ALCcontext* context = alcCreateContext(device, kContextAttributes)) {
        return context;
    }
    return alcCreateContext(device, nullptr);
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = CreateContext(device);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "the sound device gives no context";
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    backend->device_ = device;
    backend->context_ = context;
    return backend;
}

OpenAlBackend::~OpenAlBackend() {
    for (const Source& s : sources_) {
        alSourceStop(s.id);
        alDeleteSources(1, &s.id);
    }
    for (const auto& [clip, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer.id);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(Device(device_));
}

unsigned int OpenAlBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    Buffer& buffer = buffers_[clip.get()];
    if (buffer.id && !buffer.owner.expired()) {
        return buffer.id;
    }
    if (buffer.id) {
        // A new clip where a gone one lived. Sources still holding the old buffer let go first.
        for (Source& s : sources_) {
            ALint attached = 0;
            alGetSourcei(s.id, AL_BUFFER, &attached);
            if (static_cast<ALuint>(attached) == buffer.id) {
                alSourceStop(s.id);
                alSourcei(s.id, AL_BUFFER, 0);
            }
        }
        alDeleteBuffers(1, &buffer.id);
    }
    alGenBuffers(1, &buffer.id);
    buffer.owner = clip;
    const auto& samples = clip->samples();
    buffer.bytes = samples.size() * sizeof(int16_t);
    alBufferData(buffer.id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->frequency());
    return buffer.id;
}

void OpenAlBackend::ReleaseIdleLargeBuffers() {
    bool released = false;
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        Buffer& buffer = it->second;
        if (buffer.bytes < kLargeBufferBytes) {
            ++it;
            continue;
        }
        bool busy = false;
        for (Source& s : sources_) {
            ALint attached = 0;
            alGetSourcei(s.id, AL_BUFFER, &attached);
            if (static_cast<ALuint>(attached) != buffer.id) {
                continue;
            }
            ALint state = 0;
            alGetSourcei(s.id, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING || state == AL_PAUSED) {
                busy = true;
            } else {
                alSourcei(s.id, AL_BUFFER, 0);
            }
        }
        if (busy) {
            ++it;
            continue;
        }
        alDeleteBuffers(1, &buffer.id);
        it = buffers_.erase(it);
        released = true;
    }
#if defined(__GLIBC__)
    // The allocator would keep the freed megabytes for itself; a track change is rare enough
    // (once a minute) to hand them back.
    if (released) {
        malloc_trim(0);
    }
#else
    (void)released;
#endif
}

OpenAlBackend::Source* OpenAlBackend::FreeSource() {
    for (Source& s : sources_) {
        ALint state = 0;
        alGetSourcei(s.id, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) {
            return &s;
        }
    }
    if (sources_.size() >= kMaxSources) {
        return nullptr;
    }
    Source s;
    alGenSources(1, &s.id);
    if (alGetError() != AL_NO_ERROR) {
        return nullptr;
    }
    sources_.push_back(s);
    return &sources_.back();
}

VoiceId OpenAlBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip) {
        return 0;
    }
    Source* source = FreeSource();
    if (!source) {
        Log::Warning("sound skipped: every voice is busy");
        return 0;
    }
    if (clip->byteCount() >= kLargeBufferBytes) {
        ReleaseIdleLargeBuffers();
    }
    const ALuint buffer = BufferFor(clip);
    alSourceStop(source->id);
    alSourcei(source->id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source->id, AL_GAIN, volume);
    alSourcei(source->id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Sounds are not placed in space: they sit on the listener.
    alSourcei(source->id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source->id, AL_POSITION, 0, 0, 0);
    alSourcePlay(source->id);
    source->voice = next_++;
    return source->voice;
}

OpenAlBackend::Source* OpenAlBackend::SourceFor(VoiceId voice) {
    for (Source& s : sources_) {
        if (voice != 0 && s.voice == voice) {
            return &s;
        }
    }
    return nullptr;
}

const OpenAlBackend::Source* OpenAlBackend::SourceFor(VoiceId voice) const {
    return const_cast<OpenAlBackend*>(this)->SourceFor(voice);
}

void OpenAlBackend::Stop(VoiceId voice) {
    if (Source* s = SourceFor(voice)) {
        alSourceStop(s->id);
    }
}

bool OpenAlBackend::IsPlaying(VoiceId voice) const {
    const Source* s = SourceFor(voice);
    if (!s) {
        return false;
    }
    ALint state = 0;
    alGetSourcei(s->id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlBackend::SetVolume(VoiceId voice, float volume) {
    if (Source* s = SourceFor(voice)) {
        alSourcef(s->id, AL_GAIN, volume);
    }
}

void OpenAlBackend::SetLoop(VoiceId voice, bool loop) {
    if (Source* s = SourceFor(voice)) {
        alSourcei(s->id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlBackend::SetMasterVolume(float volume) {
    alListenerf(AL_GAIN, volume);
}

}  // namespace engine
