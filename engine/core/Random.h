#pragma once
// Seeded random numbers with the same sequence on every machine for a given seed.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(uint64_t seed);

    /// A float in [min, max], both ends included.
    float Range(float min, float max);
    /// A whole number in [min, max); returns min when the range is empty.
    int Range(int min, int max);
    /// A float in [0, 1].
    float Value();
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();
    glm::vec3 OnUnitSphere();

private:
    uint64_t Next();
    uint64_t _state[2];
};

}  // namespace engine
