#pragma once
// The haptics library of one world: the platform back end that plays numbered patterns. The
// device back end where a haptic device exists, else the recording one, unless a test or the
// program installs another.
#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/platform/HapticsBackend.h"

namespace engine {
class World;
}

namespace framework {

class HapticsLibrary final : public engine::WorldSystem {
public:
    static constexpr engine::SystemSlot kSlot = engine::SystemSlot::Services;
    explicit HapticsLibrary(std::unique_ptr<engine::HapticsBackend> backend) : _backend(std::move(backend)) {}

    /// The world's library, added with the platform's back end on first use.
    static HapticsLibrary& Of(engine::World& world);

    /// Plays one pattern and returns at once.
    void Play(const engine::HapticRequest& request) { _backend->Play(request); }
    engine::HapticsBackend& Backend() const { return *_backend; }
    void SetBackend(std::unique_ptr<engine::HapticsBackend> backend) { _backend = std::move(backend); }

private:
    std::unique_ptr<engine::HapticsBackend> _backend;
};

}  // namespace framework
