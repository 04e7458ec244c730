#pragma once
// A world with a PhysicsWorld and helpers that place colliders in it.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

/// One frame of 0.02 s runs exactly one physics step.
constexpr double kStep = 0.02;

struct PhysicsScene {
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();

    BoxCollider* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                     GameObject* parent = nullptr) {
        GameObject* object = world.CreateObject(name, parent);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    SphereCollider* Sphere(const std::string& name, const glm::vec3& position, float radius,
                           GameObject* parent = nullptr) {
        GameObject* object = world.CreateObject(name, parent);
        object->GetTransform().SetPosition(position);
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }

    /// A character mover whose feet are at its object's position.
    CharacterController* Character(const std::string& name, const glm::vec3& feet) {
        GameObject* object = world.CreateObject(name);
        object->GetTransform().SetPosition(feet);
        auto* character = object->AddComponent<CharacterController>();
        character->SetCenter({0.f, 1.f, 0.f});
        return character;
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world.RunFrame(kStep);
    }
};

}  // namespace engine::test
