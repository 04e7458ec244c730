/*
 * Checks the transform helpers on small object trees built by hand: shortcuts that set or move
 * single world coordinates, lookup of the root and direct children, and a recursive component
 * search. The results of the tree helpers are compared as ordered lists of pointers, so the order
 * of visiting is part of what is fixed here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "framework/extensions/TransformExtensions.h"

namespace framework {
namespace {

using namespace TransformExtensions;

// Two component types without data, which the search tells apart by type alone.
struct Marker : engine::Component {};
struct Other : engine::Component {};

TEST(TransformExtensions, PositionShortcutsWorkInWorldSpace) {
    engine::World world;
    engine::GameObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetPosition({10.f, 0.f, 0.f});
    // The moved and scaled parent makes world and local values differ: writing 5 to the local x
    // would put the child at 10 + 2 * 5 = 20 in the world, not at 5.
    parent->GetTransform().SetLocalScale(glm::vec3(2.f));
    engine::Transform& t = world.CreateObject("Child", parent)->GetTransform();
    t.SetPosition({1.f, 2.f, 3.f});

    struct Case {
        void (*apply)(engine::Transform&);
        glm::vec3 expected;
    };
    const Case cases[] = {
        {[](engine::Transform& x) { SetX(x, 5.f); }, {5.f, 2.f, 3.f}},
        {[](engine::Transform& x) { SetY(x, 5.f); }, {1.f, 5.f, 3.f}},
        {[](engine::Transform& x) { SetZ(x, 5.f); }, {1.f, 2.f, 5.f}},
        {[](engine::Transform& x) { MoveX(x, -1.f); }, {0.f, 2.f, 3.f}},
        {[](engine::Transform& x) { MoveY(x, -1.f); }, {1.f, 1.f, 3.f}},
        {[](engine::Transform& x) { MoveZ(x, -1.f); }, {1.f, 2.f, 2.f}},
        {[](engine::Transform& x) {
             SetXY(x, {7.f, 8.f});
         },
         {7.f, 8.f, 3.f}},
        {[](engine::Transform& x) {
             MoveXY(x, {7.f, 8.f});
         },
         {8.f, 10.f, 3.f}},
    };
    for (const Case& c : cases) {
        // Starting each case from the same position keeps the moves from adding up.
        t.SetPosition({1.f, 2.f, 3.f});
        c.apply(t);
        const glm::vec3 p = t.Position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

TEST(TransformExtensions, RootAndChildren) {
    engine::World world;
    engine::GameObject* a = world.CreateObject("A");
    engine::GameObject* b = world.CreateObject("B", a);
    engine::GameObject* c = world.CreateObject("C", b);
    engine::GameObject* d = world.CreateObject("D", a);
    EXPECT_EQ(&GetRoot(c->GetTransform()), &a->GetTransform());
    EXPECT_EQ(&GetRoot(a->GetTransform()), &a->GetTransform());
    // Only direct children are listed, in the order they were created; C, a grandchild, is left
    // out.
    EXPECT_EQ(GetChildren(a->GetTransform()),
              (std::vector<engine::Transform*>{&b->GetTransform(), &d->GetTransform()}));
    EXPECT_TRUE(GetChildren(c->GetTransform()).empty());
}

TEST(TransformExtensions, RecursiveSearchPutsDescendantsBeforeTheirAncestors) {
    // Root (Marker) ─┬─ A (Marker) ── B (Marker, Marker)
    //                ├─ C (Other)  ── D (Marker)
    //                └─ E (Marker)
    engine::World world;
    engine::GameObject* root = world.CreateObject("Root");
    Marker* rootMarker = root->AddComponent<Marker>();
    engine::GameObject* a = world.CreateObject("A", root);
    Marker* aMarker = a->AddComponent<Marker>();
    engine::GameObject* b = world.CreateObject("B", a);
    Marker* bMarker = b->AddComponent<Marker>();
    b->AddComponent<Marker>();  // at most one per object
    engine::GameObject* c = world.CreateObject("C", root);
    c->AddComponent<Other>();
    engine::GameObject* d = world.CreateObject("D", c);
    Marker* dMarker = d->AddComponent<Marker>();
    Marker* eMarker = world.CreateObject("E", root)->AddComponent<Marker>();

    // The subtrees are walked in child order: A's gives B before A itself, C has no marker and
    // passes on only D, and E comes last. The starting object is left out by default.
    EXPECT_EQ(GetComponentsInChildrenRecursively<Marker>(*root),
              (std::vector<Marker*>{bMarker, aMarker, dMarker, eMarker}));
    // The starting object goes to the front when included, so the rule that descendants come first
    // holds only below it.
    EXPECT_EQ(GetComponentsInChildrenRecursively<Marker>(*root, true),
              (std::vector<Marker*>{rootMarker, bMarker, aMarker, dMarker, eMarker}));
    EXPECT_EQ(GetComponentsInChildrenRecursively<Marker>(*c, true), std::vector<Marker*>{dMarker})
        << "an object without one adds nothing";
}

}  // namespace
}  // namespace framework
