#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::SetSeed(uint64_t seed) {
    _state[0] = SplitMix(seed);
    _state[1] = SplitMix(seed);
}

// xoroshiro128+: fast, and its sequence is fixed by the seed alone.
uint64_t Random::Next() {
    const uint64_t s0 = _state[0];
    uint64_t s1 = _state[1];
    const uint64_t result = s0 + s1;
    s1 ^= s0;
    _state[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    _state[1] = (s1 << 37) | (s1 >> 27);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1, so that both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        // One draw per statement: the order of a call's arguments is the compiler's choice, and
        // runs from a seed must match everywhere. Last axis first, the order seeded runs have
        // always had.
        const float z = Range(-1.f, 1.f);
        const float y = Range(-1.f, 1.f);
        const float x = Range(-1.f, 1.f);
        const glm::vec3 p(x, y, z);
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float y = Range(-1.f, 1.f);  // one draw per statement (see InsideUnitSphere)
        const float x = Range(-1.f, 1.f);
        const glm::vec2 p(x, y);
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p = InsideUnitSphere();
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (length > 1e-4f) return p / length;
    }
}

}  // namespace engine
