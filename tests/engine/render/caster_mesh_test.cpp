#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/MeshData.h"
#include "engine/render/internal/CasterMesh.h"

namespace engine {
namespace {

using Point = std::array<float, 3>;
using Triangle = std::array<Point, 3>;

/// The faces as corner triples, each from its smallest corner on (the winding kept, so that a
/// face compares equal whichever corner it starts at), sorted.
std::vector<Triangle> Faces(const std::vector<glm::vec3>& positions, const auto& indices) {
    std::vector<Triangle> faces;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Triangle t;
        for (size_t k = 0; k < 3; ++k) {
            const glm::vec3& p = positions[indices[i + k]];
            t[k] = {p.x + 0.f, p.y + 0.f, p.z + 0.f};
        }
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        faces.push_back(t);
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

TEST(CasterMeshTest, FlatShapesKeepEveryFaceOverTheirDistinctCorners) {
    for (const auto& [name, corners] : {std::pair{"Box", 8}, std::pair{"Plane", 4}}) {
        SCOPED_TRACE(name);
        const auto mesh = MeshData::Primitive(name);
        const CasterMesh caster = BuildCasterMesh(*mesh);
        EXPECT_EQ(caster.positions.size(), static_cast<size_t>(corners));
        EXPECT_EQ(Faces(caster.positions, caster.indices), Faces(mesh->Vertices(), mesh->Indices()));
    }
}

TEST(CasterMeshTest, DataMeshesShareCornersAndLoseCollapsedTriangles) {
    // Two faces of a flat-shaded quad with their own copies of the shared edge (one at -0, which
    // equals 0), and a third triangle whose corners are two copies of one point and another.
    const MeshData mesh({{0, 0, 0},
                         {0, 1, 0},
                         {1, 0, 0},
                         {-0.f, 1, 0},
                         {1, 1, 0},
                         {1, 0, 0},
                         {2, 0, 0},
                         {2, 0, 0},
                         {3, 0, 0}},
                        {0, 1, 2, 3, 4, 5, 6, 7, 8});
    const CasterMesh caster = BuildCasterMesh(mesh);
    EXPECT_EQ(caster.positions.size(), 6u);
    ASSERT_EQ(caster.indices.size(), 6u);
    const std::vector<Triangle> expected = Faces(mesh.Vertices(), std::vector<int>{0, 1, 2, 3, 4, 5});
    EXPECT_EQ(Faces(caster.positions, caster.indices), expected);
}

TEST(CasterMeshTest, RoundPrimitivesCastThroughACoarseShellOfTheSameBounds) {
    for (const char* name : {"Sphere", "Capsule", "Cylinder", "Cone"}) {
        SCOPED_TRACE(name);
        const auto mesh = MeshData::Primitive(name);
        const CasterMesh caster = BuildCasterMesh(*mesh);
        EXPECT_LT(caster.indices.size() * 2, mesh->Indices().size());
        const MeshBounds& bounds = mesh->Bounds();
        float reach = 0.f;
        for (const glm::vec3& p : caster.positions)
            reach = std::max(reach, glm::distance(p, bounds.center));
        EXPECT_NEAR(reach, bounds.radius, 1e-4f);
        // Every face still turns outwards, so culling the faces towards the light keeps the far side.
        for (size_t i = 0; i + 2 < caster.indices.size(); i += 3) {
            const glm::vec3 a = caster.positions[caster.indices[i]],
                            b = caster.positions[caster.indices[i + 1]],
                            c = caster.positions[caster.indices[i + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.f), 0.f);
        }
    }
}

}  // namespace
}  // namespace engine
