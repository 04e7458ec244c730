// The render scale's levels and its choice of level over time, on a simulated clock: each frame
// lasts what a model of the scene's cost says it does at the current level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/RenderScaleController.h"

namespace engine::test {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

/// Runs `seconds` of frames whose duration `frameTime` gives for the current quality; returns
/// the level changes seen.
int Play(RenderScaleController& scale, double seconds,
         const std::function<double(const RenderQuality&)>& frameTime) {
    int changes = 0;
    for (double t = 0.0; t < seconds;) {
        const double frame = frameTime(scale.Quality());
        t += frame;
        changes += scale.OnFrame(frame) ? 1 : 0;
    }
    return changes;
}

/// A display at 60 Hz showing a scene of `fixed` seconds plus `fill` seconds at full density,
/// the fill going with the scene's pixels.
std::function<double(const RenderQuality&)> Display(double fixed, double fill) {
    return [fixed, fill](const RenderQuality& q) {
        const double work = fixed + fill * q.sceneScale * q.sceneScale;
        return std::max(1.0, std::ceil(work / kPeriod - 1e-9)) * kPeriod;
    };
}

RenderScaleController Adapting(float ratio) {
    RenderScaleController scale;
    scale.SetPixelRatio(ratio);
    scale.SetTargetFrameSeconds(kPeriod);
    scale.Adapt();
    return scale;
}

TEST(RenderScale, LevelsRunFromTheScreensDensityDownToOnePixelAPoint) {
    struct Case {
        float ratio;
        int levels;
    };
    for (const Case c : {Case{1.f, 1}, Case{1.05f, 1}, Case{2.f, 4}, Case{3.f, 6}}) {
        SCOPED_TRACE(c.ratio);
        RenderScaleController scale;
        scale.SetPixelRatio(c.ratio);
        ASSERT_EQ(scale.LevelCount(), c.levels);
        EXPECT_FLOAT_EQ(scale.QualityAt(0).sceneScale, 1.f);
        EXPECT_FLOAT_EQ(scale.QualityAt(0).density, c.ratio);
        EXPECT_EQ(scale.QualityAt(0).shadowDivisor, 1);
        EXPECT_TRUE(scale.QualityAt(0).softShadows);
        const RenderQuality& lowest = scale.QualityAt(c.levels - 1);
        EXPECT_FLOAT_EQ(lowest.density, c.levels == 1 ? c.ratio : 1.f);
        for (int level = 1; level < c.levels; ++level) {
            const RenderQuality& q = scale.QualityAt(level);
            EXPECT_LT(q.density, scale.QualityAt(level - 1).density);
            EXPECT_FLOAT_EQ(q.sceneScale, q.density / c.ratio);
            EXPECT_EQ(q.shadowDivisor, 2);
            EXPECT_EQ(q.softShadows, q.sceneScale >= 0.5f);
        }
    }
}

TEST(RenderScale, HeldAtFullDensityOrAtAPinnedOneWhateverTheFrameTime) {
    RenderScaleController scale;
    scale.SetPixelRatio(3.f);
    EXPECT_EQ(Play(scale, 30.0, Display(0.0, 0.2)), 0);
    EXPECT_EQ(scale.Level(), 0);
    // A pin takes the nearest level at or above it, clamped to the screen's range.
    for (auto [density, level] :
         {std::pair{1.f, 5}, std::pair{2.f, 1}, std::pair{0.5f, 5}, std::pair{9.f, 0}}) {
        scale.Pin(density);
        EXPECT_EQ(scale.Level(), level) << density;
        EXPECT_EQ(Play(scale, 10.0, Display(0.0, density > 2.f ? 0.2 : 0.0)), 0);
    }
    // Pinned at one pixel a point, a new screen ratio keeps the pin.
    scale.Pin(1.f);
    scale.SetPixelRatio(2.f);
    EXPECT_FLOAT_EQ(scale.Quality().density, 1.f);
}

TEST(RenderScale, SlowFramesLowerTheLevelAfterAWindowAndAsFarAsTheyAreLate) {
    RenderScaleController scale = Adapting(3.f);
    // Three periods a frame: not within the first window, then several levels at once.
    int frames = 0;
    while (!scale.OnFrame(3 * kPeriod))
        ++frames;
    EXPECT_GE((frames + 1) * 3 * kPeriod, RenderScaleController::kWindowSeconds);
    EXPECT_GE(scale.Level(), 2);
    EXPECT_LE(scale.Quality().sceneScale * scale.Quality().sceneScale, 1.0 / 3.0 + 1e-6);
    // One late frame in a window of good ones moves nothing.
    scale = Adapting(3.f);
    for (int i = 0; i < 600; ++i)
        EXPECT_FALSE(scale.OnFrame(i % 20 == 0 ? 0.3 : kPeriod)) << i;
    EXPECT_EQ(scale.Level(), 0);
}

TEST(RenderScale, SettlesOnTheFinestLevelThatKeepsTheFrameRate) {
    // Fill of 60 ms at full density: levels 0..5 take 62, 40, 27.6, 17.7, 12.2 and 8.7 ms of
    // work, so level 4 is the finest within a 60 Hz period.
    RenderScaleController scale = Adapting(3.f);
    Play(scale, 5.0, Display(0.002, 0.060));
    EXPECT_EQ(scale.Level(), 4);
    // A level tried and lost again waits longer each time: over two minutes, few tries, and
    // nearly all the time at the level that holds.
    const double before = scale.SecondsAt(4);
    const int changes = Play(scale, 120.0, Display(0.002, 0.060));
    EXPECT_LE(changes, 14);
    EXPECT_GE(scale.SecondsAt(4) - before, 0.9 * 120.0);
    // The scene gets cheaper: the scale climbs back to full density, one level at a time.
    EXPECT_EQ(Play(scale, 120.0, Display(0.002, 0.010)), 4);
    EXPECT_EQ(scale.Level(), 0);
}

TEST(RenderScale, FramesBetweenOnTimeAndSlowKeepTheLevel) {
    RenderScaleController scale = Adapting(2.f);
    scale.Pin(1.6f);
    scale.Adapt();
    EXPECT_EQ(Play(scale, 60.0, [](const RenderQuality&) { return 1.2 * kPeriod; }), 0);
    EXPECT_EQ(scale.Level(), 1);
}

}  // namespace
}  // namespace engine::test
