/*
 * Runs a particle effect on the CPU. Each frame Update passes the game time to Simulate, which
 * ages and moves the living particles, then emits new ones at the steady rate and from the bursts
 * the cycle has passed. Both kinds go through Emit to Spawn, which enforces the particle limit and
 * picks the random start values. Emitting and playing are separate states: a cycle that does not
 * loop stops emitting at its end but plays on while particles live.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// Floor for the cycle length: with a duration of zero, the loop in Simulate that subtracts it
// would not end.
constexpr float kShortestCycle = 1e-3f;

uint64_t Fnv1a(std::string_view text, uint64_t hash) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void ParticleSystem::Awake() {
    // A stream of its own, so that effects never shift the game's random sequence; seeded from
    // the world's seed and the object's name to stay the same from run to run.
    _random.SetSeed(Fnv1a(GetGameObject().Name(), 14695981039346656037ull ^ GetWorld().Options().seed));
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(GetWorld().GetTime().DeltaTime());
}

// Restarts the cycle clock and drops the leftover fraction of a particle, so each new cycle begins
// alike.
void ParticleSystem::Play() {
    _played = true;
    if (_emitting) return;
    _emitting = true;
    _cycleTime = 0.f;
    _rateCarry = 0.f;
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    _played = false;
    if (clear) Clear();
}

bool ParticleSystem::IsPlaying() const {
    return _played;
}

// A count of zero or less emits nothing, and particles beyond the limit are dropped, not queued.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return Lerp(_startSize, _endSize, std::clamp(particle.age / particle.lifetime, 0.f, 1.f));
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.f, 1.f);
    return {Lerp(_startColor.r, _endColor.r, t), Lerp(_startColor.g, _endColor.g, t),
            Lerp(_startColor.b, _endColor.b, t), Lerp(_startColor.a, _endColor.a, t)};
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.f) return;

    // Existing particles age and move first; those emitted below start this frame at age 0.
    const float fall = _gravity * kGravity * seconds;
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved particle is aged this frame too.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Velocity changes before position, so a particle already moves by this frame's fall.
        p.velocity.y -= fall;
        p.position += p.velocity * seconds;
        ++i;
    }

    if (_emitting) {
        const float duration = std::max(_duration, kShortestCycle);
        float from = _cycleTime;
        float to = _cycleTime + seconds;
        // A cycle that does not loop emits at its rate only until its end.
        const float emitting = _looping ? seconds : std::max(0.f, std::min(to, duration) - from);
        // The fraction is carried over so that low rates still emit: at 10 per second and frames
        // of 0.125 s, each adds 1.25, giving 1, 1, 1 and then 2 particles.
        _rateCarry += std::max(0.f, _rate) * emitting;
        const int steady = static_cast<int>(_rateCarry);
        _rateCarry -= static_cast<float>(steady);
        Emit(steady);

        // One long frame may cross several cycle ends. Looping with duration 1, from 0.4 over 2.5
        // s, it fires the bursts in 0.4 to 1, then 0 to 1, then 0 to 0.9 below, and the clock
        // stands at 0.9.
        while (to >= duration) {
            EmitBurstsBetween(from, duration);
            if (!_looping) {
                _emitting = false;
                break;
            }
            from = 0.f;
            to -= duration;
        }
        if (_emitting) {
            EmitBurstsBetween(from, to);
            _cycleTime = to;
        }
    }
    if (!_emitting && _particles.empty()) _played = false;
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
    // The range includes its start but not its end, so a burst on the border of two frames fires
    // once.
    for (const ParticleBurst& burst : _bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(_particles.size()) >= _maxParticles) return;

    // A direction spread evenly over the cone's cap around +z.
    const float spread = glm::radians(std::clamp(_coneAngle, 0.f, 180.f));
    // The cosine is drawn evenly, not the angle, because equal steps of cosine cover equal areas
    // of a sphere; even angles would crowd the axis.
    const float cosTheta = Lerp(1.f, std::cos(spread), _random.Value());
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = _random.Range(0.f, 2.f * std::numbers::pi_v<float>);
    const glm::vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    const float speed = _startSpeed + _random.Range(-_startSpeedRandom, _startSpeedRandom);

    Particle p;
    p.position = _shapeRadius > 0.f ? _random.InsideUnitSphere() * _shapeRadius : glm::vec3(0.f);
    p.velocity = direction * speed;
    // The floor keeps the lifetime positive when the random part outweighs it, as SizeOf and
    // ColorOf divide by it.
    p.lifetime = std::max(1e-3f, _lifetime + _random.Range(-_lifetimeRandom, _lifetimeRandom));
    // In world space the object's pose is applied once, at birth, so moving the object later
    // leaves its particles where they are.
    if (_worldSpace) {
        const Transform& t = GetTransform();
        const glm::quat rotation = t.Rotation();
        p.position = t.Position() + rotation * p.position;
        p.velocity = rotation * p.velocity;
    }
    _particles.push_back(p);
}

}  // namespace engine
