#include "engine/render/internal/Primitives.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/MeshData.h"

namespace engine {
namespace {

/// How finely the round primitives are divided: around their axis, and from pole to pole.
struct Detail {
    int segments;
    int rings;
};
constexpr Detail kFull{24, 16};
// The shadow pass's stand-ins, of the same bounds: a sphere's 768 triangles become 100, a
// cylinder's 96 become 40.
constexpr Detail kCoarse{10, 6};
constexpr float kTau = 2.f * std::numbers::pi_v<float>;

class Builder {
public:
    int Vertex(const glm::vec3& position, const glm::vec3& normal) {
        _vertices.push_back(position);
        _normals.push_back(normal);
        return static_cast<int>(_vertices.size()) - 1;
    }
    /// Adds a triangle, turned so that its front faces the way its vertex normals point.
    void Triangle(int a, int b, int c) {
        const glm::vec3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        const glm::vec3 normal = _normals[a] + _normals[b] + _normals[c];
        if (glm::dot(face, normal) < 0.f) std::swap(b, c);
        _indices.insert(_indices.end(), {a, b, c});
    }
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<MeshData> Finish() {
        return std::make_shared<MeshData>(std::move(_vertices), std::move(_indices), std::move(_normals));
    }

private:
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<int> _indices;
};

glm::vec3 Around(float angle) {
    return {std::sin(angle), 0.f, std::cos(angle)};
}

void AddBox(Builder& b) {
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.f, 1.f}) {
            const glm::vec3 n = axes[axis] * side;
            const glm::vec3 u = axes[(axis + 1) % 3] * 0.5f;
            const glm::vec3 v = axes[(axis + 2) % 3] * 0.5f;
            const glm::vec3 c = n * 0.5f;
            b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n),
                   b.Vertex(c - u + v, n));
        }
    }
}

void AddPlane(Builder& b) {
    const glm::vec3 up(0, 1, 0);
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, up), b.Vertex({0.5f, 0, -0.5f}, up), b.Vertex({0.5f, 0, 0.5f}, up),
           b.Vertex({-0.5f, 0, 0.5f}, up));
}

/// A disc of radius 0.5 at height y, facing `normalY` (+1 up, -1 down).
void AddDisc(Builder& b, float y, float normalY, int segments) {
    const glm::vec3 n(0, normalY, 0);
    const int centre = b.Vertex({0, y, 0}, n);
    int first = -1, previous = -1;
    for (int i = 0; i <= segments; ++i) {
        const int current =
            i == segments ? first : b.Vertex(Around(kTau * i / segments) * 0.5f + glm::vec3(0, y, 0), n);
        if (i == 0) first = current;
        if (previous >= 0) b.Triangle(centre, previous, current);
        previous = current;
    }
}

void AddCylinder(Builder& b, int segments) {
    std::vector<std::pair<int, int>> columns;
    for (int i = 0; i <= segments; ++i) {
        const glm::vec3 n = Around(kTau * i / segments);
        columns.emplace_back(b.Vertex(n * 0.5f + glm::vec3(0, -0.5f, 0), n),
                             b.Vertex(n * 0.5f + glm::vec3(0, 0.5f, 0), n));
    }
    for (int i = 0; i < segments; ++i)
        b.Quad(columns[i].first, columns[i + 1].first, columns[i + 1].second, columns[i].second);
    AddDisc(b, 0.5f, 1.f, segments);
    AddDisc(b, -0.5f, -1.f, segments);
}

void AddCone(Builder& b, int segments) {
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const float lean = 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments, mid = (a0 + a1) * 0.5f;
        auto normal = [&](float angle) { return glm::normalize(Around(angle) + glm::vec3(0, lean, 0)); };
        b.Triangle(b.Vertex(Around(a0) * 0.5f + glm::vec3(0, -0.5f, 0), normal(a0)),
                   b.Vertex(Around(a1) * 0.5f + glm::vec3(0, -0.5f, 0), normal(a1)),
                   b.Vertex({0, 0.5f, 0}, normal(mid)));
    }
    AddDisc(b, -0.5f, -1.f, segments);
}

/// A sphere of radius 0.5 whose upper half is raised and lower half lowered by `stretch`: a
/// sphere at 0, a capsule of height 1 + 2 * stretch otherwise.
void AddRoundBody(Builder& b, float stretch, Detail detail) {
    std::vector<std::vector<int>> rings;
    auto addRing = [&](float latitude, float offset) {
        std::vector<int> ring;
        for (int i = 0; i <= detail.segments; ++i) {
            const glm::vec3 n =
                Around(kTau * i / detail.segments) * std::cos(latitude) + glm::vec3(0, std::sin(latitude), 0);
            ring.push_back(b.Vertex(n * 0.5f + glm::vec3(0, offset, 0), n));
        }
        rings.push_back(std::move(ring));
    };
    const float halfPi = std::numbers::pi_v<float> * 0.5f;
    const int count = detail.rings;
    for (int r = 0; r <= count / 2; ++r)
        addRing(halfPi - std::numbers::pi_v<float> * r / count, stretch);
    // A capsule repeats the equator lower down; the band between is its straight side.
    for (int r = stretch > 0.f ? count / 2 : count / 2 + 1; r <= count; ++r)
        addRing(halfPi - std::numbers::pi_v<float> * r / count, -stretch);
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int i = 0; i < detail.segments; ++i) {
            const int a = rings[r][i], b1 = rings[r][i + 1], c = rings[r + 1][i + 1], d = rings[r + 1][i];
            // The poles' rings collapse to a point: one triangle there, not two.
            if (r == 0)
                b.Triangle(a, c, d);
            else if (r + 2 == rings.size())
                b.Triangle(a, b1, d);
            else
                b.Quad(a, b1, c, d);
        }
    }
}

/// The named primitive's triangles at `detail`; false when `name` is none.
bool AddPrimitive(Builder& b, std::string_view name, Detail detail) {
    if (name == "Box")
        AddBox(b);
    else if (name == "Plane")
        AddPlane(b);
    else if (name == "Cylinder")
        AddCylinder(b, detail.segments);
    else if (name == "Cone")
        AddCone(b, detail.segments);
    else if (name == "Sphere")
        AddRoundBody(b, 0.f, detail);
    else if (name == "Capsule")
        AddRoundBody(b, 0.5f, detail);
    else
        return false;
    return true;
}

}  // namespace

std::shared_ptr<MeshData> BuildPrimitive(std::string_view name) {
    Builder b;
    if (!AddPrimitive(b, name, kFull)) return nullptr;
    auto mesh = b.Finish();
    mesh->_primitiveName = std::string(name);
    return mesh;
}

std::shared_ptr<MeshData> BuildCoarsePrimitive(std::string_view name) {
    if (name != "Cylinder" && name != "Cone" && name != "Sphere" && name != "Capsule") return nullptr;
    Builder b;
    AddPrimitive(b, name, kCoarse);
    return b.Finish();
}

}  // namespace engine
