#pragma once
// A Catmull-Rom curve through a list of 3D points, walked at an even speed: the curve's length is
// measured over a number of samples per segment, and a progress of 0..1 maps to that length.
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class CatmullRomPath {
public:
    /// The curve passes through every point, in order; at least one sample per segment is taken.
    CatmullRomPath(std::vector<glm::vec3> points, int samplesPerSegment);

    /// The point at `progress` of the length (clamped to 0..1); exactly the first and last point
    /// at the ends.
    glm::vec3 At(float progress) const;

private:
    float Length() const { return _lengths.empty() ? 0.f : _lengths.back(); }
    /// The curve in segment `segment` (from point segment to segment + 1) at local parameter s.
    glm::vec3 Curve(int segment, float s) const;

    std::vector<glm::vec3> _points;
    int _samples;
    /// Length from the start to each sample, samples of all segments in order (first is 0).
    std::vector<float> _lengths;
};

}  // namespace engine
