#pragma once
// A particle effect: muzzle flashes, smoke, blood, coin puffs. Particles are emitted in bursts
// at set times and at a steady rate over a cycle of `_duration` seconds (repeated when
// looping), fly from a small sphere in a cone around the object's forward axis, fall by
// gravity, and change size and colour linearly over their life. The simulation runs on game
// time in the per-frame phase, also in headless runs; only drawing needs the renderer.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace engine {

struct ParticleBurst {
    static void Reflect(auto& type) {
        type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
    }
    /// Seconds into the cycle.
    float time = 0.f;
    int count = 10;
};

struct Particle {
    glm::vec3 position{0.f};  // world space, or the object's space when not simulating in world space
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleSystem : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_playOnAwake", &ParticleSystem::_playOnAwake)
            .Field("_looping", &ParticleSystem::_looping)
            .Field("_duration", &ParticleSystem::_duration)
            .Field("_rate", &ParticleSystem::_rate)
            .Field("_bursts", &ParticleSystem::_bursts)
            .Field("_maxParticles", &ParticleSystem::_maxParticles)
            .Field("_lifetime", &ParticleSystem::_lifetime)
            .Field("_lifetimeRandom", &ParticleSystem::_lifetimeRandom)
            .Field("_startSpeed", &ParticleSystem::_startSpeed)
            .Field("_startSpeedRandom", &ParticleSystem::_startSpeedRandom)
            .Field("_startSize", &ParticleSystem::_startSize)
            .Field("_endSize", &ParticleSystem::_endSize)
            .Field("_startColor", &ParticleSystem::_startColor)
            .Field("_endColor", &ParticleSystem::_endColor)
            .Field("_gravity", &ParticleSystem::_gravity)
            .Field("_shapeRadius", &ParticleSystem::_shapeRadius)
            .Field("_coneAngle", &ParticleSystem::_coneAngle)
            .Field("_worldSpace", &ParticleSystem::_worldSpace)
            .Field("_additive", &ParticleSystem::_additive);
    }

    /// Starts a new cycle of emission (bursts included); particles still alive stay. Does
    /// nothing while already emitting.
    void Play();
    /// Stops emitting; particles alive live out their lives unless `clear`.
    void Stop(bool clear = false);
    /// From Play until Stop; a cycle that is not looping plays until its last particle dies.
    bool IsPlaying() const;
    bool IsEmitting() const { return _emitting; }
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    void Clear() { _particles.clear(); }

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Size and colour of a particle at its age.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;
    bool WorldSpace() const { return _worldSpace; }
    /// Drawn adding light (flashes, sparks) rather than blended by alpha (smoke, blood).
    bool Additive() const { return _additive; }

    /// Advances the simulation by `seconds`; the per-frame call passes the frame's game time.
    void Simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitBurstsBetween(float from, float to);
    void Spawn();

    bool _playOnAwake = true;
    bool _looping = true;
    float _duration = 1.f;
    float _rate = 10.f;
    std::vector<ParticleBurst> _bursts;
    int _maxParticles = 200;
    float _lifetime = 1.f;
    float _lifetimeRandom = 0.f;
    float _startSpeed = 2.f;
    float _startSpeedRandom = 0.f;
    float _startSize = 0.3f;
    float _endSize = 0.3f;
    Color _startColor;
    Color _endColor{1.f, 1.f, 1.f, 0.f};
    /// Multiplies the downward pull of 9.81 units per second squared.
    float _gravity = 0.f;
    float _shapeRadius = 0.f;
    /// Spread around forward in degrees: 0 a line, 90 a hemisphere, 180 every direction.
    float _coneAngle = 25.f;
    bool _worldSpace = true;
    bool _additive = false;

    // Run-time state.
    std::vector<Particle> _particles;
    bool _emitting = false;
    bool _played = false;
    float _cycleTime = 0.f;
    float _rateCarry = 0.f;
    Random _random;
};

}  // namespace engine
