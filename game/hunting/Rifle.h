#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/audio/SoundEffect.h"
#include "game/hunting/RifleProperties.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game {

/// One weapon model under the hunter's rifle holder, with its stats, muzzle effects and shot
/// sound.
class Rifle : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_properties", &Rifle::_properties)
            .Field("_effects", &Rifle::_effects)
            .Field("_shotSound", &Rifle::_shotSound);
    }

    const std::shared_ptr<RifleProperties>& Properties() const { return _properties; }
    const std::vector<engine::Ref<engine::ParticleSystem>>& Effects() const { return _effects; }

    /// Plays every muzzle effect in order (activating any whose object is inactive) and the shot.
    void Fire();

private:
    std::shared_ptr<RifleProperties> _properties;
    std::vector<engine::Ref<engine::ParticleSystem>> _effects;
    framework::SoundEffect _shotSound;
};

}  // namespace game
