/*
 * Checks that a Billboard takes over the main camera's orientation during World::RunFrame and
 * leaves its own position alone. Each change to a camera is followed by another RunFrame before
 * the label is looked at.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Billboard.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

TEST(Billboard, FacesTheMainCameraAfterTheFrame) {
    World world;
    Camera& camera = AddCamera(world, {0, 10, -10}, {45, 20, 0});
    GameObject* label = world.CreateObject("Label");
    label->GetTransform().SetPosition({3, 1, 4});
    label->AddComponent<Billboard>();
    world.RunFrame(1.0 / 60.0);
    const Transform& view = camera.GetTransform();
    // The dot product of two unit vectors is 1 only when they point the same way. The label is
    // parallel to the view and does not aim at the camera's position.
    EXPECT_NEAR(glm::dot(label->GetTransform().Forward(), view.Forward()), 1.f, 1e-4f);
    EXPECT_NEAR(glm::dot(label->GetTransform().Up(), view.Up()), 1.f, 1e-4f);

    camera.GetTransform().SetEulerAngles({10, -60, 0});
    world.RunFrame(1.0 / 60.0);
    EXPECT_NEAR(glm::dot(label->GetTransform().Forward(), view.Forward()), 1.f, 1e-4f);
    EXPECT_NEAR(glm::distance(label->GetTransform().Position(), glm::vec3(3, 1, 4)), 0.f, 1e-5f);

    // When the main camera changes, the billboard follows the new one.
    Camera& other = AddCamera(world, {0, 0, 0}, {0, 180, 0});
    // Both cameras carry the tag until here.
    camera.GetGameObject().SetTag("Untagged");
    world.RunFrame(1.0 / 60.0);
    EXPECT_NEAR(glm::dot(label->GetTransform().Forward(), other.GetTransform().Forward()), 1.f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
