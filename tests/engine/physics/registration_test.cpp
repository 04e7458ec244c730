/*
 * Checks that RegisterPhysicsTypes fills a TypeRegistry from which colliders can be found by name,
 * and that values read from JSON reach the physics queries. The first test compares field names in
 * order. The second follows the whole path: registry lookup, AddTo, ReadFields, activation, then
 * sphere queries on the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine {
namespace {

std::vector<std::string> FieldNames(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const FieldInfo& field : type.Fields())
        names.push_back(field.name);
    return names;
}

TEST(PhysicsTypes, RegisteredByShortNameWithTheirFields) {
    TypeRegistry registry;
    RegisterPhysicsTypes(registry);
    using Names = std::vector<std::string>;
    const Names base{"isTrigger", "isMoving", "center"};
    struct Case {
        const char* name;
        Names own;
    };
    for (const Case& c :
         {Case{"BoxCollider", {"size"}}, Case{"SphereCollider", {"radius"}},
          Case{"CapsuleCollider", {"radius", "height"}},
          Case{"CharacterController", {"radius", "height", "slopeLimit", "stepOffset", "skinWidth"}}}) {
        const TypeInfo* type = registry.Find(c.name);
        ASSERT_NE(type, nullptr) << c.name;
        // Whole vectors are compared, so the shared fields must come first and in this order,
        // followed by the type's own.
        Names expected = base;
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        EXPECT_EQ(FieldNames(*type), expected) << c.name;
    }
}

TEST(PhysicsTypes, FieldsReadFromDataShapeTheCollider) {
    TypeRegistry registry;
    RegisterPhysicsTypes(registry);
    test::PhysicsScene scene;
    GameObject* object = scene.world.CreateObject("zone");
    object->SetActive(false);  // fields are read before the collider registers, as in a scene load
    const TypeInfo& type = *registry.Find("BoxCollider");
    Component* component = type.AddTo(*object);
    ReadContext context;
    context.file = "zone.json";
    type.ReadFields(type.Self(component),
                    Value::Parse(R"({"center": [0, 0, 3], "size": [1, 1, 4], "isTrigger": true})"), context);
    object->SetActive(true);
    // Size 4 along z around center 3 spans z = 1 to 5. The probe at 4.9 is inside, while the one
    // at 0.9 with radius 0.05 reaches only 0.95 and misses.
    Collider* found[2] = {};
    EXPECT_EQ(scene.physics.OverlapSphere({0, 0, 4.9f}, 0.05f, found, 2), 0) << "a trigger";
    // The shorter call above leaves triggers out; true as the last argument brings them in.
    ASSERT_EQ(scene.physics.OverlapSphere({0, 0, 4.9f}, 0.05f, found, 2, PhysicsWorld::AllLayers, true), 1);
    EXPECT_EQ(found[0], component);
    EXPECT_EQ(scene.physics.OverlapSphere({0, 0, 0.9f}, 0.05f, found, 2, PhysicsWorld::AllLayers, true), 0);
}

}  // namespace
}  // namespace engine
