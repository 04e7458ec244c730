#pragma once
// The world's preference store as part of its frame loop: every frame's writes are committed
// at the end of that frame, and the store is closed (committed and checkpointed) with the world.
#include "engine/core/WorldSystem.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

class World;

class Preferences : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Save;
    Preferences() = default;
    ~Preferences() override { _store.Close(); }

    PreferenceStore& Store() { return _store; }
    void OnFrameEnd(World&) override { _store.CommitFrame(); }

    /// The world's store; a world without one gets an in-memory store (tests, tools).
    static PreferenceStore& Of(World& world);

private:
    PreferenceStore _store;
};

}  // namespace engine
