/*
 * Checks the geometry of the built-in meshes and of their coarse shadow versions, then meshes and
 * materials that come from JSON. The asset tests write resources into a temporary asset folder,
 * load a scene with one object from it into a fresh World, and look at the object's MeshRenderers
 * or at the text of the DataError. Resources must be written before the scene that names them is
 * loaded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/internal/Primitives.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempAssets.h"

namespace engine::test {
namespace {

TEST(Primitives, AreClosedWithOutwardFrontFacesAndKnownSizes) {
    struct Case {
        const char* name;
        float radius;  // of the bounding sphere
        bool convex;
        bool round;  // has a coarse stand-in for its shadow
    };
    // √3/2, about 0.866, is the half diagonal of a unit cube; √0.5, about 0.707, is the distance
    // to a point 0.5 out along each of two axes.
    const Case cases[] = {{"Box", std::sqrt(3.f) / 2, true, false},
                          {"Sphere", 0.5f, true, true},
                          {"Capsule", 1.f, true, true},
                          {"Cylinder", std::sqrt(0.5f), true, true},
                          {"Cone", std::sqrt(0.5f), true, true},
                          {"Plane", std::sqrt(0.5f), false, false}};
    const auto expectClosedAndOutward = [](const MeshData& mesh, const Case& c) {
        const auto& v = mesh.Vertices();
        const auto& idx = mesh.Indices();
        // Reads the indices in threes with no range check of its own; Validate is checked on each
        // mesh before it gets here.
        for (size_t i = 0; i < idx.size(); i += 3) {
            const glm::vec3 a = v[idx[i]], b = v[idx[i + 1]], d = v[idx[i + 2]];
            const glm::vec3 face = glm::cross(b - a, d - a);
            // The cross product is twice the triangle's area in length. A triangle without area
            // has no direction to test, so the check stops here, but this leaves only the lambda
            // and the outer loop goes on.
            ASSERT_GT(glm::length(face), 1e-7f) << c.name << " triangle " << i / 3 << " is degenerate";
            // Convex and centred on the origin: every front face looks away from the centre.
            const glm::vec3 outward = c.convex ? (a + b + d) / 3.f : glm::vec3(0, 1, 0);
            // The plane has no inside, so its faces are held against +y instead of the centre.
            EXPECT_GT(glm::dot(face, outward), 0.f) << c.name << " triangle " << i / 3 << " faces inwards";
        }
    };
    for (const Case& c : cases) {
        const auto mesh = MeshData::Primitive(c.name);
        ASSERT_TRUE(mesh) << c.name;
        // Compares pointers: asking twice gives the same object. Later tests rely on this to
        // recognise a primitive.
        EXPECT_EQ(mesh, MeshData::Primitive(c.name)) << "primitives are shared";
        EXPECT_EQ(mesh->Validate(), "") << c.name;
        EXPECT_EQ(mesh->PrimitiveName(), c.name);
        EXPECT_NEAR(mesh->Bounds().radius, c.radius, 0.02f) << c.name;
        EXPECT_NEAR(glm::length(mesh->Bounds().center), 0.f, 1e-5f) << c.name;
        expectClosedAndOutward(*mesh, c);

        // The shadow's stand-in: far fewer triangles within the very same bounds.
        const auto coarse = BuildCoarsePrimitive(c.name);
        // Checks both directions: a round shape must have a coarse version, and the box and the
        // plane must have none.
        ASSERT_EQ(coarse != nullptr, c.round) << c.name;
        if (!coarse) continue;
        EXPECT_EQ(coarse->Validate(), "") << c.name;
        // Doubled rather than halved to avoid integer rounding: the coarse mesh must have fewer
        // than half the triangles.
        EXPECT_LT(coarse->TriangleCount() * 2, mesh->TriangleCount()) << c.name;
        // Tighter than the 0.02 above because this compares with the full mesh itself, not with
        // the ideal radius.
        EXPECT_NEAR(coarse->Bounds().radius, mesh->Bounds().radius, 1e-4f) << c.name;
        EXPECT_NEAR(glm::distance(coarse->Bounds().center, mesh->Bounds().center), 0.f, 1e-5f) << c.name;
        expectClosedAndOutward(*coarse, c);
    }
    EXPECT_EQ(MeshData::Primitive("Teapot"), nullptr);
    EXPECT_EQ(BuildCoarsePrimitive("Teapot"), nullptr);
}

class MeshAssets : public ::testing::Test {
protected:
    // The types must be known before a scene names them. The fixture is built anew for each test,
    // so registering them in the global registry again has to be harmless.
    MeshAssets() { RegisterRenderTypes(TypeRegistry::Global()); }

    /// Loads a one-object scene whose object has the given component JSON.
    World& LoadWith(const std::string& component) {
        // The text is pasted between the brackets of the component array, so several components
        // can be given, separated by commas.
        _assets.Scene("Test", R"({"objects": [{"name": "Thing", "components": [)" + component + "]}]}");
        // Replaces the world of an earlier call, so references and pointers into that one end
        // here.
        _world = std::make_unique<World>(WorldOptions{_assets.Root(), 1});
        _world->LoadScene("Test");
        return *_world;
    }
    // Returns the message of the DataError, or an empty string when the scene loads, which then
    // fails the callers' search for the expected text. Other exceptions pass through and fail the
    // test.
    std::string ErrorLoading(const std::string& component) {
        try {
            LoadWith(component);
        } catch (const DataError& error) {
            return error.what();
        }
        return "";
    }

    // Declared before the world so that it is destroyed after it; the world was given this folder
    // as its root.
    testing_support::TempAssets _assets;
    std::unique_ptr<World> _world;
};

TEST_F(MeshAssets, DataDefinedMeshWithComputedNormalsAndDefaultColours) {
    _assets.Resource("Wedge", R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
                                  "indices": [0, 1, 2], "colors": ["#ff0000", "#00ff00", "#0000ff"]})");
    _assets.Resource(
        "Flat", R"({"type": "Mesh", "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "indices": [0, 1, 2]})");
    World& world = LoadWith(R"({"type": "MeshRenderer", "_mesh": "Wedge"},
                               {"type": "MeshRenderer", "_mesh": "Flat"})");
    const auto renderers = world.Find("Thing")->GetComponents<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    const MeshData& wedge = *renderers[0]->Mesh();
    EXPECT_EQ(wedge.TriangleCount(), 1);
    // cross(b - a, c - a) is the front: (0, 1, 0) x (1, 0, 0) = -z.
    for (const glm::vec3& n : wedge.Normals())
        EXPECT_NEAR(glm::distance(n, glm::vec3(0, 0, -1)), 0.f, 1e-5f);
    // Six hex digits leave the alpha at 1.
    EXPECT_EQ(wedge.Colors()[1], (Color{0, 1, 0, 1}));
    const MeshData& flat = *renderers[1]->Mesh();
    // (0, 0, 1) x (1, 0, 0) = +y, so this triangle faces up.
    EXPECT_NEAR(glm::distance(flat.Normals()[0], glm::vec3(0, 1, 0)), 0.f, 1e-5f);
    EXPECT_EQ(flat.Colors()[2], Color{});
    EXPECT_EQ(renderers[1]->GetMaterial(), nullptr);
}

TEST_F(MeshAssets, BadMeshesAreReportedWithFileAndPlace) {
    // Forward slashes on every platform, to match the path as the error message spells it.
    const std::string scene = (_assets.Root() / "scenes/Test.json").generic_string();
    // Errors lead with the scene file and the path to the field inside it, here the first
    // component of the first object.
    const std::string place = scene + ": /objects/0/components/0/_mesh: ";
    struct Case {
        const char* resource;
        const char* message;
    };
    // In the first case position 2 of the indices holds 5, while three vertices allow only 0 to 2.
    // The last case gives just the start of its message.
    const Case cases[] = {
        {R"({"type": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, 5]})",
         "mesh \"Bad\": index 2 (5) is outside the 3 vertices"},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1]})",
         "mesh \"Bad\": the index count (2) is not a positive multiple of 3"},
        {R"({"type": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, 2], "colors": ["#ffffff"]})",
         "mesh \"Bad\": 1 colors for 3 vertices"},
        {R"({"type": "Mesh", "vertices": [[0, 0]], "indices": []})", "asset \"Bad\""},
    };
    for (const Case& c : cases) {
        // The same name is overwritten for each case; ErrorLoading builds a new World, which has
        // to read the new content.
        _assets.Resource("Bad", c.resource);
        const std::string error = ErrorLoading(R"({"type": "MeshRenderer", "_mesh": "Bad"})");
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix and leaves the rest of the message open.
        EXPECT_EQ(error.rfind(place + c.message, 0), 0u) << error;
    }
    EXPECT_NE(ErrorLoading(R"({"type": "MeshRenderer", "_mesh": "Missing"})").find("asset \"Missing\""),
              std::string::npos);
    EXPECT_NE(ErrorLoading(R"({"type": "MeshRenderer", "_mesh": 3})")
                  .find("expected primitive or mesh resource name"),
              std::string::npos);
}

TEST_F(MeshAssets, MaterialsByNameAreSharedAndInlineOnesAreOwn) {
    _assets.Resource("Grass", R"({"type": "Material", "_color": "#40a040"})");
    World& world = LoadWith(R"({"type": "MeshRenderer", "_mesh": "Box", "_material": "Grass"},
                               {"type": "MeshRenderer", "_mesh": "Box", "_material": "Grass"},
                               {"type": "MeshRenderer", "_mesh": "Plane",
                                "_material": {"_color": [1, 0, 0, 0.5], "_lit": false, "_transparent": true}})");
    GameObject& thing = *world.Find("Thing");
    const auto renderers = thing.GetComponents<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 3u);
    // The same object, not an equal copy, so a change made through one renderer would show on the
    // other.
    EXPECT_EQ(renderers[0]->GetMaterial(), renderers[1]->GetMaterial());
    // Hex a0 is 160, so green is 160/255, about 0.627.
    EXPECT_NEAR(renderers[0]->GetMaterial()->GetColor().g, 160.f / 255.f, 1e-4f);
    const Material& own = *renderers[2]->GetMaterial();
    EXPECT_FALSE(own.Lit());
    EXPECT_TRUE(own.Transparent());
    // The record says nothing about shadows; for this unlit, transparent material they come out
    // off.
    EXPECT_FALSE(own.CastShadows());
    EXPECT_EQ(renderers[2]->Mesh(), MeshData::Primitive("Plane"));

    // Written back as they were given: names, and the inline record's fields.
    WriteContext write;
    const TypeInfo& type = *TypeRegistry::Global().Find<MeshRenderer>();
    const Value named = type.WriteFields(renderers[0], write);
    EXPECT_EQ(*named.Find("_mesh"), Value("Box"));
    EXPECT_EQ(*named.Find("_material"), Value("Grass"));
    const Value inlined = type.WriteFields(renderers[2], write);
    // An inline material has no resource name to write, so it goes back out as an object with its
    // fields.
    ASSERT_TRUE(inlined.Find("_material")->IsObject());
    EXPECT_EQ(*inlined.Find("_material")->Find("_lit"), Value(false));

    // A clone draws the same mesh with the same material.
    GameObject* copy = world.Instantiate(thing);
    // The clone points to the very same material, even though it was given inline and belongs to
    // no named resource.
    EXPECT_EQ(copy->GetComponents<MeshRenderer>()[2]->GetMaterial(), renderers[2]->GetMaterial());
    EXPECT_EQ(copy->GetComponents<MeshRenderer>()[0]->Mesh(), MeshData::Primitive("Box"));

    // This load replaces the world, so `thing`, `renderers` and `copy` must not be used after it.
    // An unknown field is an error that names the field.
    EXPECT_NE(ErrorLoading(R"({"type": "MeshRenderer", "_material": {"_shiny": true}})").find("_shiny"),
              std::string::npos);
}

}  // namespace
}  // namespace engine::test
