#include "framework/audio/AudioStreamManager.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "framework/core/PersistentSingleton.h"
#include "framework/pools/Pool.h"

namespace framework {

engine::Ref<AudioStreamManager> AudioStreamManager::_instance;

void AudioStreamManager::Awake() {
    engine::World& world = GetWorld();
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::Destroy)) return;

    // The template stays active, in no group, and is never played.
    engine::GameObject* templateObject = world.CreateObject("AudioStream_Prefab");
    auto* source = templateObject->AddComponent<engine::AudioSource>();
    AudioStream::CreateFromSource(*source);
    // Flat and never attenuated by distance.
    source->SetSpatialBlend(0.f);
    source->SetMaxDistance(std::numeric_limits<float>::max());
    source->SetMinDistance(std::numeric_limits<float>::lowest());

    _audioStreamPool = Pool::Create(*templateObject, PoolSize, "Pool_AudioStreams");
    world.DontDestroyOnLoad(_audioStreamPool->GetGameObject());
    world.DontDestroyOnLoad(*templateObject);
}

AudioStream::Builder AudioStreamManager::GetStreamBuilder() {
    AudioStream& stream = *engine::Ref<AudioStream>(_audioStreamPool->Get<AudioStream>());
    AudioStream::Builder builder(stream);
    // First, so that the stream is back in the pool (and reset) before the caller's callbacks.
    stream.SetOnComplete(
        [pool = _audioStreamPool, object = engine::Ref<engine::GameObject>(&stream.GetGameObject())] {
            if (pool) pool->Return(object.Get());
        });
    return builder;
}

}  // namespace framework
