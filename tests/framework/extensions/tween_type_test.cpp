/*
 * Covers two separate helpers: ending a tween only while it plays, and finding a registered type
 * by its short name. The tween tests start a one-second move, advance the world by a quarter
 * second and then look at the target's position and the shared completion count.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "framework/core/TimeManager.h"
#include "framework/extensions/TweenExtensions.h"
#include "framework/extensions/TypeUtility.h"

namespace framework {
namespace {

struct TweenFixture : ::testing::Test {
    engine::World world;
    engine::Transform& target = world.CreateObject("Target")->GetTransform();
    int completions = 0;

    engine::TweenHandle Start() {
        return engine::Tweens(world).LocalMove(target, {10.f, 0.f, 0.f}, 1.f).OnComplete([this] {
            ++completions;
        });
    }
};

TEST_F(TweenFixture, KillIfPlayingKillsOnlyPlayingTweens) {
    // A default-made handle refers to no tween and is answered with false.
    engine::TweenHandle none;
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(none));

    engine::TweenHandle paused = Start();
    paused.Pause();
    // Asking for completion makes no difference here: a paused tween is not playing, so it is
    // neither completed nor killed.
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(paused, true));
    EXPECT_TRUE(paused.IsActive()) << "a paused tween stays alive";

    engine::TweenHandle plain = Start();
    world.RunFrame(0.25);
    // Without the second argument the tween is dropped where it stands, and its completion
    // callback does not run.
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(plain));
    EXPECT_FALSE(plain.IsActive());
    EXPECT_GT(target.LocalPosition().x, 0.f);
    EXPECT_LT(target.LocalPosition().x, 10.f) << "killed where it was";
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(plain)) << "already ended";
}

TEST_F(TweenFixture, KillIfPlayingCanCompleteFirst) {
    engine::TweenHandle tween = Start();
    world.RunFrame(0.25);
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(tween, true));
    // Only a quarter of the duration has passed, so standing at 10 shows that completing jumps to
    // the end value before the kill.
    EXPECT_FLOAT_EQ(target.LocalPosition().x, 10.f);
    EXPECT_EQ(completions, 1);
}

TEST(TypeUtility, FindsRegisteredTypesByExactShortName) {
    // The lookups without a registry argument search the global registry, which has to know the
    // type first.
    RegisterFrameworkCoreTypes(engine::TypeRegistry::Global());
    const engine::TypeInfo* found = TypeUtility::GetTypeByName("TimeManager");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Type(), std::type_index(typeid(TimeManager)));
    // Case has to match, and a name qualified with its namespace is not found either.
    EXPECT_EQ(TypeUtility::GetTypeByName("timemanager"), nullptr);
    EXPECT_EQ(TypeUtility::GetTypeByName("framework::TimeManager"), nullptr);
    EXPECT_EQ(TypeUtility::GetTypeByName("NoSuchType"), nullptr);

    engine::TypeRegistry own;
    // This registry is empty, so the name that was found above must fail here.
    EXPECT_EQ(TypeUtility::GetTypeByName("TimeManager", own), nullptr) << "searches the registry it is given";
}

}  // namespace
}  // namespace framework
