/*
 * Moves voice indices between three conditions: free, held by a caller, or finishing. A caller
 * takes an index with Acquire, hands it to Start, adjusts it while it sounds, then gives it back
 * through Release at once, or through Finish, after which Update frees it when its source no
 * longer plays. Start gets the clip's OpenAL buffer from a cache in State and attaches it to the
 * voice's source. Another output may have made its own context current, so methods bind theirs
 * before they touch a source. Indices are not range-checked.
 */
#include "engine/audio/internal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/internal/SoundOutputProbe.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Enough for every sound the game layers at once; OpenAL Soft allows far more.
constexpr int kMaxVoices = 64;

}  // namespace

struct OpenAlOutput::State {
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<AudioClip> clip;  // keeps the buffer's clip alive while attached
        // What was last handed to OpenAL, so that unchanged values cost no call.
        float gain = -1.f;
        // Matches the position Open gives each source, so the cached value is right even before
        // the first SetDirection.
        glm::vec3 direction{0.f};
        bool loop = false;
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };

    // State has no destructor of its own: ~OpenAlOutput frees these handles, and Open frees them
    // by hand when it fails.
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    std::vector<Voice> voices;
    std::vector<int> free;
    // Voices given to Finish; they count neither as free nor as in use until Update releases them.
    std::vector<int> finishing;
    // Keyed by address, which a later clip may reuse once the first is gone; the weak pointer in
    // the entry tells the two apart without keeping a clip alive.
    std::unordered_map<const AudioClip*, Buffer> buffers;

    // Several worlds may each hold an output; OpenAL has one current context per process.
    void Bind() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Returns the clip's cached buffer or makes one, and 0 on failure. The caller must have bound
    // the context.
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        if (auto it = buffers.find(clip.get()); it != buffers.end()) {
            if (it->second.clip.lock() == clip) return it->second.id;
            // A different clip at the same address means the old one is gone, so no voice still
            // holds this buffer and it can be deleted.
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        // Buffers of clips that are gone are attached to no voice (voices hold their clip).
        std::erase_if(buffers, [](auto& entry) {
            if (!entry.second.clip.expired()) return false;
            alDeleteBuffers(1, &entry.second.id);
            return true;
        });
        ALuint id = 0;
        // Discards any earlier error, so that the check below answers only for making and filling
        // this buffer.
        alGetError();
        alGenBuffers(1, &id);
        const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const auto& samples = clip->Samples();
        alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                     clip->SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("Cannot hand sound \"" + clip->Name() + "\" to the sound device");
            // Nothing is cached on failure, so a later Start with this clip tries again.
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers.emplace(clip.get(), Buffer{clip, id});
        return id;
    }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open() {
    if (!SoundOutputMayOpen()) {
        Log::Info("No sound device found; audio is silent");
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->device = alcOpenDevice(nullptr);
    if (!state->device) {
        Log::Warning("Cannot open the sound device; audio is silent");
        return nullptr;
    }
    state->context = alcCreateContext(state->device, nullptr);
    if (!state->context || !alcMakeContextCurrent(state->context)) {
        Log::Warning("Cannot start sound on the device; audio is silent");
        // The context goes before its device: a device that still has a context cannot be closed.
        if (state->context) alcDestroyContext(state->context);
        alcCloseDevice(state->device);
        return nullptr;
    }
    if (const ALCchar* name = alcGetString(state->device, ALC_DEVICE_SPECIFIER)) state->name = name;
    // Attenuation is computed with the sources' own distances; OpenAL only pans.
    alDistanceModel(AL_NONE);

    alGetError();
    state->voices.reserve(kMaxVoices);
    state->free.reserve(kMaxVoices);
    state->finishing.reserve(kMaxVoices);
    for (int i = 0; i < kMaxVoices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        // Running out of sources is not fatal: the output works with those made so far, and
        // VoiceCount reports that number.
        if (alGetError() != AL_NO_ERROR) break;
        // Positions are relative to the listener, so a source at the origin is heard straight on.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
        state->voices.push_back(State::Voice{source});
    }
    // Filled from the highest index down because Acquire takes from the back: voice 0 is handed
    // out first.
    for (int i = static_cast<int>(state->voices.size()) - 1; i >= 0; --i)
        state->free.push_back(i);
    Log::Info("Sound device: " + state->name + " (" + std::to_string(state->voices.size()) + " voices)");
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(state)));
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<State> state) : _state(std::move(state)) {}

// OpenAL refuses to delete a buffer that is still attached to a source, so the sources go first,
// then the buffers, then the context and the device.
OpenAlOutput::~OpenAlOutput() {
    _state->Bind();
    for (auto& voice : _state->voices) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [clip, buffer] : _state->buffers)
        alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_state->context);
    alcCloseDevice(_state->device);
}

const std::string& OpenAlOutput::DeviceName() const {
    return _state->name;
}

int OpenAlOutput::VoiceCount() const {
    return static_cast<int>(_state->voices.size());
}

// With 64 voices, 50 free and 4 finishing, 10 are in use.
int OpenAlOutput::VoicesInUse() const {
    return VoiceCount() - static_cast<int>(_state->free.size() + _state->finishing.size());
}

// Finished voices are collected here only when the free list has run out.
int OpenAlOutput::Acquire() {
    if (_state->free.empty()) Update();
    if (_state->free.empty()) return -1;
    const int voice = _state->free.back();
    _state->free.pop_back();
    return voice;
}

// Gain and direction stay as they are, both on the source and in the cache, so the two still agree
// for the next user of the voice.
void OpenAlOutput::Release(int voice) {
    _state->Bind();
    auto& v = _state->voices[static_cast<size_t>(voice)];
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.clip.reset();
    _state->free.push_back(voice);
}

void OpenAlOutput::Finish(int voice) {
    _state->finishing.push_back(voice);
}

void OpenAlOutput::Update() {
    if (_state->finishing.empty()) return;
    _state->Bind();
    // Release adds to the free list and leaves this one alone, so calling it during the erase is
    // sound. A paused source does not count as playing and is released too.
    std::erase_if(_state->finishing, [this](int voice) {
        ALint playing = AL_STOPPED;
        alGetSourcei(_state->voices[static_cast<size_t>(voice)].source, AL_SOURCE_STATE, &playing);
        if (playing == AL_PLAYING) return false;
        Release(voice);
        return true;
    });
}

void OpenAlOutput::Start(int voice, const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop) {
    _state->Bind();
    auto& v = _state->voices[static_cast<size_t>(voice)];
    // OpenAL rejects a new buffer on a source that is playing or paused.
    alSourceStop(v.source);
    const ALuint buffer = _state->BufferFor(clip);
    if (buffer == 0) return;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    // Set before Seek, which needs the clip for its sample rate and does nothing without one.
    v.clip = clip;
    v.loop = loop;
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // An offset set before playing applies when playing starts.
    Seek(voice, offsetSeconds);
    alSourcePlay(v.source);
}

void OpenAlOutput::Pause(int voice) {
    _state->Bind();
    alSourcePause(_state->voices[static_cast<size_t>(voice)].source);
}

// A paused source goes on from where it stopped; one that has already ended starts again from the
// beginning.
void OpenAlOutput::Resume(int voice) {
    _state->Bind();
    alSourcePlay(_state->voices[static_cast<size_t>(voice)].source);
}

void OpenAlOutput::Seek(int voice, double offsetSeconds) {
    _state->Bind();
    const auto& v = _state->voices[static_cast<size_t>(voice)];
    if (!v.clip) return;
    // The offset counts frames, not single samples: 1.5 seconds at 44100 Hz is frame 66150 for
    // mono and stereo alike. Offsets outside the clip are clamped to its first or last frame,
    // since OpenAL rejects them.
    const auto frame = static_cast<int64_t>(offsetSeconds * v.clip->SampleRate());
    alSourcei(v.source, AL_SAMPLE_OFFSET,
              static_cast<ALint>(std::clamp<int64_t>(frame, 0, v.clip->FrameCount() - 1)));
}

void OpenAlOutput::SetLoop(int voice, bool loop) {
    auto& v = _state->voices[static_cast<size_t>(voice)];
    if (v.loop == loop) return;
    _state->Bind();
    v.loop = loop;
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlOutput::SetGain(int voice, float gain) {
    auto& v = _state->voices[static_cast<size_t>(voice)];
    // Compared before binding, so an unchanged gain makes no OpenAL call at all. The initial -1
    // lets a first gain of 0 or more through.
    if (v.gain == gain) return;
    _state->Bind();
    v.gain = gain;
    alSourcef(v.source, AL_GAIN, gain);
}

void OpenAlOutput::SetDirection(int voice, const glm::vec3& direction) {
    auto& v = _state->voices[static_cast<size_t>(voice)];
    if (v.direction == direction) return;
    _state->Bind();
    v.direction = direction;
    // OpenAL's frame is right-handed with -z ahead; ours has +z ahead.
    alSource3f(v.source, AL_POSITION, direction.x, direction.y, -direction.z);
}

}  // namespace engine
