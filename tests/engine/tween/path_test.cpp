/*
 * Checks curves through a list of points and the tweens that move a transform along a path or in
 * hops. The path tests sample At over progress 0 to 1 to see that the points are met, that the
 * speed is even and that progress outside the range is clamped. The tween tests run frames in the
 * fixture's world and read the transform between them, so start, waypoints, landing and completion
 * are observed from outside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/tween/CatmullRomPath.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

/// The closest the path comes to `point` over a fine walk of its progress.
float ClosestApproach(const CatmullRomPath& path, const glm::vec3& point) {
    // The points below span about 17 units, so 20000 steps average roughly 0.001, finer than the
    // 2e-3 the caller allows.
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i <= 20000; ++i)
        best = std::min(best, glm::distance(path.At(static_cast<float>(i) / 20000.f), point));
    return best;
}

TEST(CatmullRomPath, PassesThroughEveryPointAtAnEvenSpeed) {
    // The repeated point makes a segment of zero length, which must not disturb the segments
    // around it.
    const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 3, 1}, {5, 3, -2}, {6, 0, 0}, {6, 0, 0}, {9, 1, 4}};
    for (int samples : {1, 10}) {
        SCOPED_TRACE(samples);
        const CatmullRomPath path(points, samples);
        EXPECT_EQ(path.At(0.f), points.front());
        EXPECT_EQ(path.At(1.f), points.back());
        EXPECT_EQ(path.At(-1.f), points.front());
        EXPECT_EQ(path.At(2.f), points.back());
        for (const glm::vec3& p : points)
            EXPECT_LT(ClosestApproach(path, p), 2e-3f);
    }
    // Equal steps of progress cover equal lengths, to within the sampling.
    const CatmullRomPath path({{0, 0, 0}, {2, 3, 1}, {5, 3, -2}, {6, 0, 0}, {9, 1, 4}}, 10);
    std::vector<float> steps;
    for (int i = 0; i < 100; ++i)
        steps.push_back(glm::distance(path.At(i / 100.f), path.At((i + 1) / 100.f)));
    const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_GT(*shortest / *longest, 0.9f);
}

TEST(CatmullRomPath, TwoPointsMakeAStraightLine) {
    const CatmullRomPath path({{0, 0, 0}, {10, 0, 0}}, 10);
    const glm::vec3 middle = path.At(0.5f);
    EXPECT_NEAR(middle.x, 5.f, 1e-4f);
    EXPECT_EQ(middle.y, 0.f);
    EXPECT_EQ(middle.z, 0.f);
}

TEST_F(TweenFixture, PathTweenStartsWhereTheTransformIsAndEndsOnTheLastPoint) {
    GameObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetPosition({0.f, 10.f, 0.f});
    Transform& coin = world.CreateObject("Coin", parent)->GetTransform();
    coin.SetPosition({1.f, 1.f, 1.f});
    const std::vector<glm::vec3> points = {{4.f, 6.f, 1.f}, {8.f, 0.f, -3.f}};
    bool completed = false;
    // The points are world positions and leave out the start: the path runs from the coin's
    // current place through points[0] to points[1].
    tweens.Path(coin, points, 1.f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    float closestToMiddle = std::numeric_limits<float>::max();
    world.RunFrame(0.001);
    EXPECT_LT(glm::distance(coin.Position(), glm::vec3(1.f, 1.f, 1.f)), 0.05f);
    // One second takes about 1000 frames of 1 ms; the spare 100 absorb rounding and bound the loop
    // if completion does not come.
    for (int i = 0; i < 1100 && !completed; ++i) {
        world.RunFrame(0.001);
        closestToMiddle = std::min(closestToMiddle, glm::distance(coin.Position(), points[0]));
    }
    EXPECT_TRUE(completed);
    EXPECT_LT(closestToMiddle, 0.05f);
    const glm::vec3 end = coin.Position();
    EXPECT_NEAR(end.x, 8.f, 1e-4f);
    EXPECT_NEAR(end.y, 0.f, 1e-4f);
    EXPECT_NEAR(end.z, -3.f, 1e-4f);
}

TEST_F(TweenFixture, JumpHopsAndLandsOnItsEnd) {
    const glm::vec3 end{4.f, 0.25f, 2.f};
    // Height 2, one hop, one second. At half time the straight line is at y = 0.125 and the hop
    // adds its full height.
    tweens.LocalJump(transform, end, 2.f, 1, 1.f).SetEase(Ease::Linear);
    Frames(2, 0.25);
    EXPECT_NEAR(transform.LocalPosition().x, 2.f, 1e-5f);
    EXPECT_NEAR(transform.LocalPosition().y, 0.125f + 2.f, 1e-5f);  // the top of the hop
    Frames(2, 0.25);
    EXPECT_EQ(transform.LocalPosition(), end);

    // Two hops touch the straight line between them.
    transform.SetLocalPosition(glm::vec3(0.f));
    // Two hops halve the second: the first top is at 0.25 s, the landing between them at 0.5 s
    // with z = 4.
    tweens.LocalJump(transform, {0.f, 0.f, 8.f}, 1.f, 2, 1.f).SetEase(Ease::Linear);
    Frames(1, 0.25);
    EXPECT_NEAR(transform.LocalPosition().y, 1.f, 1e-5f);
    Frames(1, 0.25);
    EXPECT_NEAR(transform.LocalPosition().y, 0.f, 1e-5f);
    EXPECT_NEAR(transform.LocalPosition().z, 4.f, 1e-5f);
    Frames(2, 0.25);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(0.f, 0.f, 8.f));
}

}  // namespace
}  // namespace engine
