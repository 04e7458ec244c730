/*
 * Drives tweens through whole world frames and checks the values they write, their timing and
 * their lifetime. Tests start a tween on the fixture's transform or on a component, chain settings
 * such as ease, loops and callbacks, run a number of frames of a given step, then compare the
 * target with a hand-worked value. Later tests cover kills, pauses, changes made from inside
 * callbacks, exceptions, destroyed targets and the two clocks. Callbacks capture the tests' locals
 * by reference, so a tween must have ended, or stay unrun, once those locals go out of scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

// A plain component that serves as the target a property tween is bound to; the tween reaches
// alpha through the getter and setter it is given.
struct Fader : Component {
    float alpha = 1.f;
};

/// Destroys its victim (at the end of the frame) from its per-frame call.
struct Destroyer : Component {
    GameObject* victim = nullptr;
    void Update() override {
        if (victim) GetWorld().Destroy(victim);
        // Cleared so that the destroy is requested once and not repeated with a stale pointer in a
        // later frame.
        victim = nullptr;
    }
};

void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// 1 for the same rotation, less otherwise (q and -q are the same rotation).
float Alignment(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b));
}

TEST_F(TweenFixture, TransformTweensEaseTowardsTheirEndsAndLandExactly) {
    GameObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetPosition({10.f, 0.f, 0.f});
    GameObject* child = world.CreateObject("Child", parent);
    Transform& c = child->GetTransform();

    // Half time with out-quad gives 1 - 0.5^2 = 0.75 of the way, hence 7.5 below.
    tweens.LocalMove(transform, {10.f, 0.f, 0.f}, 1.f);  // default ease: out-quad
    tweens.Scale(transform, 3.f, 1.f).SetEase(Ease::Linear);
    // Move works in world space. The child starts at its parent's (10, 0, 0), so half time gives x
    // = (10 + 1) / 2 = 5.5.
    tweens.Move(c, {1.f, 2.f, 3.f}, 1.f).SetEase(Ease::Linear);
    Transform& handle = world.CreateObject("Handle")->GetTransform();
    handle.SetLocalPosition({-2.f, 4.f, 1.f});
    // A single-axis tween must leave the other two components as they were, here y = 4 and z = 1.
    tweens.LocalMoveX(handle, 2.f, 1.f).SetEase(Ease::Linear);
    Frames(5, 0.1);
    ExpectVec3Near(handle.LocalPosition(), {0.f, 4.f, 1.f});
    EXPECT_NEAR(transform.LocalPosition().x, 7.5f, 1e-4f);
    ExpectVec3Near(transform.LocalScale(), glm::vec3(2.f));
    ExpectVec3Near(c.Position(), {5.5f, 1.f, 1.5f});
    // Six more frames make 1.1 s, so a rounded sum of 0.1 steps cannot fall just short of the end.
    Frames(6, 0.1);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(10.f, 0.f, 0.f));
    EXPECT_EQ(transform.LocalScale(), glm::vec3(3.f));
    ExpectVec3Near(c.Position(), {1.f, 2.f, 3.f});
    // World x = 1 under a parent at 10 is local x = -9, which shows that the tween converted its
    // target.
    ExpectVec3Near(c.LocalPosition(), {-9.f, 2.f, 3.f});
    EXPECT_EQ(handle.LocalPosition(), glm::vec3(2.f, 4.f, 1.f));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, RotationsTakeTheShortestPath) {
    // 0° to 350° about y turns 10° backwards, not 350° forwards.
    tweens.LocalRotate(transform, glm::vec3(0.f, 350.f, 0.f), 1.f).SetEase(Ease::Linear);
    Frames(5, 0.1);
    EXPECT_GT(Alignment(transform.LocalRotation(), EulerToQuat({0.f, -5.f, 0.f})), 0.99999f);
    Frames(6, 0.1);
    EXPECT_GT(Alignment(transform.LocalRotation(), EulerToQuat({0.f, 350.f, 0.f})), 0.99999f);

    GameObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetLocalRotation(EulerToQuat({0.f, 90.f, 0.f}));
    Transform& c = world.CreateObject("Child", parent)->GetTransform();
    const glm::quat target = EulerToQuat({30.f, 0.f, 0.f});
    // The target is a world rotation, so the child's local one has to make up for the parent's 90°
    // turn.
    tweens.Rotate(c, target, 0.5f);
    Frames(6, 0.1);
    EXPECT_GT(Alignment(c.Rotation(), target), 0.99999f);
}

TEST_F(TweenFixture, PropertyTweensReachExactEndValues) {
    Fader* fader = object->AddComponent<Fader>();
    Color color{1.f, 0.f, 0.f, 1.f};
    glm::vec2 anchored{0.f, 0.f};
    int score = 0;
    glm::quat turn{1.f, 0.f, 0.f, 0.f};
    // The first argument is the target that the tween is tied to; the value itself may live
    // elsewhere, as the locals below do. The overloads take float, color, vector, int and
    // quaternion end values.
    tweens.To(
        *fader, [fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, 0.3f, 0.5f);
    tweens.To(
        *fader, [&] { return color; }, [&](Color v) { color = v; }, Color{0.2f, 0.4f, 0.6f, 0.f}, 0.5f);
    tweens.To(
        *fader, [&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, glm::vec2(-40.f, 12.5f), 0.5f);
    tweens.To(
        *fader, [&] { return score; }, [&](int v) { score = v; }, 1001, 0.5f);
    tweens.To(
        *fader, [&] { return turn; }, [&](glm::quat q) { turn = q; }, EulerToQuat({0.f, 90.f, 0.f}), 0.5f);
    Frames(3, 0.1);
    EXPECT_GT(fader->alpha, 0.3f);
    EXPECT_LT(fader->alpha, 1.f);
    EXPECT_GT(score, 0);
    EXPECT_LT(score, 1001);
    Frames(3, 0.1);
    // Exact equality requires the given end value to be applied as it stands; an interpolated sum
    // could miss it by a rounding error.
    EXPECT_EQ(fader->alpha, 0.3f);
    EXPECT_EQ(color, (Color{0.2f, 0.4f, 0.6f, 0.f}));
    EXPECT_EQ(anchored, glm::vec2(-40.f, 12.5f));
    EXPECT_EQ(score, 1001);
    EXPECT_EQ(turn, EulerToQuat({0.f, 90.f, 0.f}));
}

TEST_F(TweenFixture, StartValuesAreReadWhenTheTweenStartsAfterItsDelay) {
    tweens.LocalMove(transform, {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(1, 0.3);
    EXPECT_EQ(transform.LocalPosition().x, 0.f);
    transform.SetLocalPosition({-1.f, 0.f, 0.f});  // moved while the tween waits
    Frames(1, 0.3);                                // 0.1 s past the delay
    // The start is read as -1, and a tenth of the distance 2 gives -0.8. A start captured at
    // creation would give 0.1 instead.
    EXPECT_NEAR(transform.LocalPosition().x, -1.f + 2.f * 0.1f, 1e-5f);
}

// Value of a 0 → 1 linear tween of 1 s at `time` seconds, with `loops` loops (-1 endless).
float Expected(LoopType type, int loops, double time) {
    // A finished tween rests where its last loop ended: at 0 after an even number of yoyo loops,
    // otherwise at 1.
    if (loops > 0 && time >= loops) return type == LoopType::Yoyo && loops % 2 == 0 ? 0.f : 1.f;
    const double loop = std::floor(time);
    const double local = time - loop;
    // Odd loops run back. At 1.3 s the loop is 1 and the local time 0.3, so a yoyo stands at 0.7.
    const bool backwards = type == LoopType::Yoyo && static_cast<int>(loop) % 2 == 1;
    return static_cast<float>(backwards ? 1.0 - local : local);
}

TEST_F(TweenFixture, LoopsCarryTimeOverLoopBoundariesWithUnevenFrames) {
    struct Case {
        LoopType type;
        int loops;
    };
    // Frame steps below the 1/3 s cap on game frames, never landing on a loop boundary.
    const double steps[] = {0.3, 0.23, 0.11, 0.27, 0.33, 0.05, 0.31, 0.17};
    for (const Case c : {Case{LoopType::Restart, 3}, Case{LoopType::Yoyo, 3}, Case{LoopType::Yoyo, 2},
                         Case{LoopType::Yoyo, -1}, Case{LoopType::Restart, -1}}) {
        SCOPED_TRACE(std::string(EnumToString(c.type)) + " x" + std::to_string(c.loops));
        // The cases share one transform, so it goes back to the start value that Expected assumes.
        transform.SetLocalPosition(glm::vec3(0.f));
        int completions = 0;
        TweenHandle h = tweens.LocalMove(transform, {1.f, 0.f, 0.f}, 1.f)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .OnComplete([&] { ++completions; });
        double time = 0.0;
        for (int frame = 0; frame < 40; ++frame) {
            const double step = steps[frame % 8];
            world.RunFrame(step);
            time += static_cast<float>(step);
            EXPECT_NEAR(transform.LocalPosition().x, Expected(c.type, c.loops, time), 1e-4f) << "at " << time;
        }
        // An endless tween does not complete; a finite one completes once, not once per loop.
        EXPECT_EQ(completions, c.loops > 0 ? 1 : 0);
        EXPECT_EQ(h.IsActive(), c.loops < 0);
        // Ends the endless cases, which would otherwise keep writing to the transform during the
        // next case and hold a reference to this case's counter.
        h.Kill();
    }
}

TEST_F(TweenFixture, YoyoPlaysTheEaseBackwards) {
    tweens.LocalMove(transform, {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
    Frames(5, 0.25);  // 1.25 s: a quarter into the way back
    // The way back runs the same curve in reverse: OutQuad at 0.75 is 0.9375. Easing the return as
    // a new movement would give 1 - 0.4375 = 0.5625.
    EXPECT_NEAR(transform.LocalPosition().x, EaseValue(Ease::OutQuad, 0.75f), 1e-5f);
}

TEST_F(TweenFixture, CurveEaseShapesTheProgress) {
    const AnimationCurve smooth{{{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}}};
    tweens.Scale(transform, 0.f, 1.f).SetEase(smooth);
    Frames(1, 0.25);
    // The scale goes from 1 to 0, so the curve's 0.15625 at a quarter of the time is subtracted
    // from 1.
    EXPECT_NEAR(transform.LocalScale().x, 1.f - 0.15625f, 1e-5f);
    Frames(3, 0.25);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.f));
}

TEST_F(TweenFixture, CompletionFollowsTheFinalValueOnceAndInStartOrder) {
    std::vector<std::string> log;
    GameObject* other = world.CreateObject("Other");
    // The logged positions show the order within a frame: the value is applied first, then
    // OnUpdate runs, then OnComplete.
    tweens.LocalMove(transform, {3.f, 0.f, 0.f}, 0.1f)
        .OnUpdate([&] { log.push_back("a update at " + std::to_string(transform.LocalPosition().x)); })
        .OnComplete([&] { log.push_back("a complete at " + std::to_string(transform.LocalPosition().x)); });
    TweenHandle killed =
        tweens.Scale(other->GetTransform(), 2.f, 0.1f).OnComplete([&] { log.push_back("x"); });
    tweens.DelayedCall(*object, 0.05f, [&] { log.push_back("b call"); });
    tweens.Scale(transform, 0.5f, 0.08f).OnComplete([&] {
        log.push_back("c complete at " + std::to_string(transform.LocalScale().x));
    });
    Frames(1);
    killed.Kill();  // removing a tween keeps the order of the rest
    Frames(1);
    tweens.DelayedCall(*object, 0.01f, [&] { log.push_back("d call"); });  // reuses the killed one's slot
    // Drops the entries of the first two frames, so that the comparison covers just the frame in
    // which the tweens end.
    log.clear();
    Frames(1, 0.2);  // all end in the same frame
    // The order is that of starting, not of duration or of storage: "b call" was due before "a
    // complete", and "d call" sits in a reused slot yet comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"a update at 3.000000", "a complete at 3.000000", "b call",
                                             "c complete at 0.500000", "d call"}));
    // Further frames must add nothing, as ended tweens do not run again.
    Frames(3, 0.2);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(TweenFixture, KillLeavesTheValueOrCompletesIt) {
    int completions = 0;
    TweenHandle left =
        tweens.LocalMove(transform, {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).OnComplete([&] {
            ++completions;
        });
    Frames(1, 0.25);
    // Without completion the value stays at the quarter reached so far and OnComplete is not
    // called.
    left.Kill(false);
    Frames(5, 0.25);
    EXPECT_NEAR(transform.LocalPosition().x, 0.25f, 1e-5f);
    EXPECT_FALSE(left.IsActive());
    EXPECT_EQ(completions, 0);

    float seen = -1.f;
    TweenHandle done = tweens.Scale(transform, 4.f, 1.f).OnComplete([&] {
        ++completions;
        seen = transform.LocalScale().x;
    });
    EXPECT_TRUE(done.IsPlaying());
    done.Kill(true);  // before it ever ran: the start value is read, then the end applied
    // The callback itself read the scale, so the end value was in place before OnComplete ran.
    EXPECT_EQ(seen, 4.f);
    // A second completing kill through the same handle does nothing; the count below stays at 1.
    done.Kill(true);
    Frames(2);
    EXPECT_EQ(completions, 1);

    // Completing a yoyo with an even number of loops lands back on the start.
    tweens.LocalMove(transform, {9.f, 0.f, 0.f}, 1.f).SetLoops(2, LoopType::Yoyo).Kill(true);
    EXPECT_NEAR(transform.LocalPosition().x, 0.25f, 1e-5f);
}

TEST_F(TweenFixture, KillTweensOfATargetKillsOnlyItsTweens) {
    GameObject* other = world.CreateObject("Other");
    std::vector<std::string> completed;
    tweens.LocalMove(transform, {1.f, 0.f, 0.f}, 1.f).OnComplete([&] { completed.push_back("move"); });
    tweens.Scale(transform, 2.f, 1.f).OnComplete([&] { completed.push_back("scale"); });
    TweenHandle survivor = tweens.Scale(other->GetTransform(), 2.f, 1.f);
    Frames(1);
    // The result is the number of tweens killed. With completion requested, their callbacks run
    // before the call returns and in start order.
    EXPECT_EQ(tweens.KillTweensOf(transform, true), 2);
    EXPECT_EQ(completed, (std::vector<std::string>{"move", "scale"}));
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.f));
    EXPECT_TRUE(survivor.IsPlaying());
    // Tweens that have already ended are not counted again.
    EXPECT_EQ(tweens.KillTweensOf(transform), 0);
}

TEST_F(TweenFixture, NewTweenOnTheSamePropertyRunsBesideTheOld) {
    TweenHandle first = tweens.LocalMove(transform, {10.f, 0.f, 0.f}, 1.f);
    TweenHandle second = tweens.LocalMove(transform, {-10.f, 0.f, 0.f}, 1.f);
    Frames(3);
    // Only the handles are checked: both tweens write the same position, so the value itself
    // depends on which of them runs last.
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
}

TEST_F(TweenFixture, PausedTweensHoldTheirPlace) {
    TweenHandle h = tweens.LocalMove(transform, {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Frames(1, 0.25);
    h.Pause();
    // These frames add up to the tween's full second, so a pause that let time pass would have
    // finished it.
    Frames(4, 0.25);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_NEAR(transform.LocalPosition().x, 0.25f, 1e-5f);
    h.Play();
    Frames(1, 0.25);
    EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-5f);
}

TEST_F(TweenFixture, CallbacksMayStartAndKillTweensDuringTheUpdate) {
    GameObject* other = world.CreateObject("Other");
    Transform& o = other->GetTransform();
    // Declared ahead of the tweens because the callback captures them by reference; victim is
    // assigned only after the callback has been set.
    TweenHandle self, victim;
    int updates = 0, selfCompletions = 0, spawnedCalls = 0;
    float spawnedValue = 0.f;
    self = tweens.LocalMove(transform, {1.f, 0.f, 0.f}, 1.f)
               .OnUpdate([&] {
                   ++updates;
                   // Repeated on later updates, where the victim has already ended and the kill
                   // has no effect.
                   victim.Kill();
                   // Enough new tweens to make the array grow while it is walked.
                   for (int i = 0; i < 64; ++i)
                       tweens
                           .Float(*other, 0.f, 1.f, 0.5f,
                                  [&](float v) {
                                      ++spawnedCalls;
                                      spawnedValue = v;
                                  })
                           .SetEase(Ease::Linear);
                   // Kills the tween from its own callback. The kill calls OnUpdate again with
                   // updates at 3, and the test for exactly 2 stops a second round.
                   if (updates == 2) self.Kill(true);
               })
               .OnComplete([&] { ++selfCompletions; });
    victim = tweens.Scale(o, 5.f, 1.f);
    Frames(1, 0.1);
    EXPECT_EQ(o.LocalScale(), glm::vec3(1.f));  // killed before its turn in the same update
    EXPECT_EQ(spawnedCalls, 0);                 // started during the update: they move from the next one
    Frames(1, 0.1);
    // Just the first batch has run: the 64 tweens started in the first frame take one step of 0.1
    // out of 0.5, giving 0.2. Those started in this frame wait for the next.
    EXPECT_EQ(spawnedCalls, 64);
    EXPECT_NEAR(spawnedValue, 0.2f, 1e-5f);
    EXPECT_EQ(transform.LocalPosition().x, 1.f);
    EXPECT_EQ(updates, 3);  // the completing kill applies the end value and updates once more
    EXPECT_EQ(selfCompletions, 1);
    EXPECT_FALSE(self.IsActive());

    TweenHandle chain;
    bool chainedRan = false;
    // Even with a zero delay, a call made from a callback waits for the next frame, so a chain
    // that keeps renewing itself cannot hold up one frame forever.
    tweens.DelayedCall(*object, 0.f,
                       [&] { chain = tweens.DelayedCall(*object, 0.f, [&] { chainedRan = true; }); });
    Frames(1);
    EXPECT_FALSE(chainedRan);
    EXPECT_TRUE(chain.IsActive());
    Frames(1);
    EXPECT_TRUE(chainedRan);
}

TEST_F(TweenFixture, ExceptionsEndOnlyTheCallback) {
    LogCapture capture;
    // Silences the console for the errors this test provokes; it is switched on again after the
    // frames, while the capture still counts them.
    Log::SetConsoleEnabled(false);
    int completions = 0;
    int setterCalls = 0;
    tweens.LocalMove(transform, {1.f, 0.f, 0.f}, 0.2f)
        .OnUpdate([] { throw std::runtime_error("update failed"); })
        .OnComplete([&] { ++completions; });
    tweens.DelayedCall(*object, 0.1f, [] { throw std::runtime_error("call failed"); });
    tweens.To(
        transform, [] { return 0.f; },
        [&](float) {
            ++setterCalls;
            throw std::runtime_error("setter failed");
        },
        1.f, 0.2f);
    tweens.DelayedCall(*object, 0.1f, [&] { ++completions; });
    // The 0.2 s tweens run in two of the three frames, the third being spare for rounding.
    Frames(3, 0.1);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(transform.LocalPosition().x, 1.f);
    // One from the move, whose OnUpdate threw in that same frame, and one from the delayed call
    // started after the failing ones.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(setterCalls, 2);
    // Two from the update callback, two from the setter and one from the delayed call. The
    // setter's tween goes on after its first exception rather than being dropped.
    EXPECT_EQ(capture.Count(LogLevel::Error), 5);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "update failed"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "call failed"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "setter failed"));
}

TEST_F(TweenFixture, DestroyedTargetsEndTheirTweensSilently) {
    enum class How { EndOfFrame, Immediate };
    for (How how : {How::EndOfFrame, How::Immediate}) {
        SCOPED_TRACE(how == How::Immediate ? "immediate" : "end of frame");
        GameObject* doomed = world.CreateObject("Doomed");
        Fader* fader = doomed->AddComponent<Fader>();
        int callbacks = 0;
        auto count = [&] { ++callbacks; };
        // One handle for each kind of tween, so that no kind outlives its target. The list also
        // mixes states: the first gets a delay, the fourth uses real time and the last is paused.
        std::vector<TweenHandle> handles = {
            tweens.LocalMove(doomed->GetTransform(), {1.f, 0.f, 0.f}, 0.5f).OnUpdate(count).OnComplete(count),
            tweens.To(
                *fader, [fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, 0.f, 0.5f),
            tweens.Counter(*fader, 0, 10, 0.5f, [&](const std::string&) { ++callbacks; }),
            tweens.DelayedCall(*fader, 0.2f, count, true),
            tweens.Path(doomed->GetTransform(), {{1.f, 1.f, 1.f}}, 0.5f),
        };
        handles[0].SetDelay(0.1f);
        handles[4].Pause();
        if (how == How::Immediate)
            world.DestroyImmediate(doomed);
        else
            object->AddComponent<Destroyer>()->victim = doomed;
        const int before = callbacks;
        Frames(1);
        for (TweenHandle& h : handles) {
            EXPECT_FALSE(h.IsActive());
            h.Kill(true);  // no effect on an ended tween
        }
        // Long enough for the 0.5 s tweens to have ended had they survived, so a late callback
        // would show up in the count.
        Frames(40);
        // A tween still runs in the frame of a deferred destroy, then stops.
        EXPECT_EQ(callbacks, how == How::Immediate ? before : before + 1);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(TweenFixture, TargetDestroyedByTheFinalUpdateGetsNoCompletion) {
    bool completed = false;
    tweens.Scale(transform, 2.f, 0.1f)
        .OnUpdate([&] {
            // The scale lands exactly on 2, so this is true in the last update, between applying
            // the end value and calling OnComplete. The target has to be checked again at that
            // point.
            if (transform.LocalScale().x == 2.f) world.DestroyImmediate(object);
        })
        .OnComplete([&] { completed = true; });
    Frames(10);
    EXPECT_FALSE(completed);
}

TEST_F(TweenFixture, RealTimeTweensIgnoreThePausedGameClock) {
    // With a time scale of 0 the game clock stands still, so only what was started with the
    // real-time flag can advance.
    world.GetTime().SetTimeScale(0.f);
    TweenHandle game = tweens.LocalMove(transform, {1.f, 0.f, 0.f}, 0.5f);
    Transform& uiTransform = world.CreateObject("Panel")->GetTransform();
    TweenHandle real = tweens.Scale(uiTransform, 0.f, 0.5f).SetUpdate(true);
    bool gameCall = false, realCall = false;
    tweens.DelayedCall(*object, 0.3f, [&] { gameCall = true; });
    tweens.DelayedCall(
        *object, 0.3f, [&] { realCall = true; }, true);
    Frames(40);
    EXPECT_EQ(transform.LocalPosition().x, 0.f);
    EXPECT_TRUE(game.IsPlaying());
    EXPECT_EQ(uiTransform.LocalScale(), glm::vec3(0.f));
    EXPECT_FALSE(real.IsActive());
    EXPECT_FALSE(gameCall);
    EXPECT_TRUE(realCall);

    // At half speed the game clock needs twice the real time.
    world.GetTime().SetTimeScale(0.5f);
    // A call due at 0.3 s of game time needs 0.6 s of real time, which 30 frames do not reach;
    // with the next 31 both the call and the 0.5 s tween are over.
    Frames(30);
    EXPECT_TRUE(game.IsActive());
    EXPECT_FALSE(gameCall);
    Frames(31);
    EXPECT_TRUE(gameCall);
    EXPECT_FALSE(game.IsActive());
    EXPECT_EQ(transform.LocalPosition().x, 1.f);
}

}  // namespace
}  // namespace engine
