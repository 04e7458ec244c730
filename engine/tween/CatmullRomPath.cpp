/*
 * Turns a list of points into a curve walked at even speed. The constructor adds up straight
 * distances between samples into a running table, and At searches that table for the wanted
 * length, then converts the place found into a segment and local parameter for Curve. Both depend
 * on one layout: sample i of segment k sits at index k * _samples + i.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<glm::vec3> points, int samplesPerSegment)
    : _points(std::move(points)), _samples(std::max(1, samplesPerSegment)) {
    const int segments = static_cast<int>(_points.size()) - 1;
    // Without a segment the table stays empty, and At answers with the single point, or the origin
    // when there is none.
    if (segments < 1) return;
    _lengths.reserve(static_cast<size_t>(segments * _samples + 1));
    _lengths.push_back(0.f);
    glm::vec3 previous = _points.front();
    for (int segment = 0; segment < segments; ++segment) {
        // Starts at 1 because sample 0 is the previous segment's last one.
        for (int i = 1; i <= _samples; ++i) {
            const glm::vec3 p = Curve(segment, static_cast<float>(i) / static_cast<float>(_samples));
            _lengths.push_back(_lengths.back() + glm::distance(previous, p));
            previous = p;
        }
    }
}

glm::vec3 CatmullRomPath::Curve(int segment, float s) const {
    const int last = static_cast<int>(_points.size()) - 1;
    const glm::vec3& p1 = _points[static_cast<size_t>(segment)];
    const glm::vec3& p2 = _points[static_cast<size_t>(segment + 1)];
    // Beyond the ends the curve continues straight, mirroring the neighbour of the end point.
    const glm::vec3 p0 = segment > 0 ? _points[static_cast<size_t>(segment - 1)] : 2.f * p1 - p2;
    const glm::vec3 p3 = segment + 1 < last ? _points[static_cast<size_t>(segment + 2)] : 2.f * p2 - p1;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // At s = 0 this reduces to p1 and at s = 1 to p2, so neighbouring segments meet at their
    // shared point.
    return 0.5f * ((2.f * p1) + (p2 - p0) * s + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * s2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * s3);
}

glm::vec3 CatmullRomPath::At(float progress) const {
    if (_points.empty()) return glm::vec3(0.f);
    if (_lengths.empty() || !(progress > 0.f)) return _points.front();
    if (progress >= 1.f || Length() <= 0.f) return _points.back();
    const float target = progress * Length();
    // The sample interval [index - 1, index] that holds the target length.
    const auto it = std::lower_bound(_lengths.begin() + 1, _lengths.end(), target);
    const auto index = static_cast<int>(std::min(it, _lengths.end() - 1) - _lengths.begin());
    const float before = _lengths[static_cast<size_t>(index - 1)];
    const float span = _lengths[static_cast<size_t>(index)] - before;
    const float within = span > 0.f ? (target - before) / span : 1.f;
    // With 10 samples per segment, index 14 and within 0.5 give segment 1 and s = (3 + 0.5) / 10 =
    // 0.35.
    const int segment = (index - 1) / _samples;
    const float s = (static_cast<float>((index - 1) % _samples) + within) / static_cast<float>(_samples);
    return Curve(segment, s);
}

}  // namespace engine
