/*
 * Gives each tween test a fresh world with one object and steps it in equal frames. The world is
 * declared first because the other members are initialised from it.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

constexpr double kFrame = 1.0 / 60.0;

/// A world with one object to tween.
struct TweenFixture : ::testing::Test {
    World world;
    TweenSystem& tweens = Tweens(world);
    GameObject* object = world.CreateObject("Target");
    Transform& transform = object->GetTransform();

    void Frames(int n, double seconds = kFrame) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(seconds);
    }
};

}  // namespace engine
