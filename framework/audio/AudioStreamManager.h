#pragma once
// Keeps the pool of ready-made audio objects ("Pool_AudioStreams", ten to start with) from which
// streams are built, and returns each pooled stream to it when the stream completes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/audio/AudioStream.h"

namespace framework {

class Pool;

class IAudioStreamManager {
public:
    virtual ~IAudioStreamManager() = default;
    /// A builder on a pooled stream (reset) that goes back to the pool when it completes.
    virtual AudioStream::Builder GetStreamBuilder() = 0;
};

class AudioStreamManager final : public engine::Component, public IAudioStreamManager {
public:
    static constexpr int PoolSize = 10;

    static IAudioStreamManager* Instance() { return _instance.Get(); }

    /// Registers the one instance and makes the template and its pool, all persistent.
    void Awake() override;

    AudioStream::Builder GetStreamBuilder() override;

private:
    static engine::Ref<AudioStreamManager> _instance;
    engine::Ref<Pool> _audioStreamPool;
};

}  // namespace framework
