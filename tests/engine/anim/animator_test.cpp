/*
 * Drives animator controllers through known steps of time and compares poses, state names and log
 * lines with values worked out by hand. The fixture's tests share one JSON controller and a small
 * rig: they set parameters, move time on with Advance or a world frame, then read the parts'
 * transforms. An update moves the current state's time on before it looks at the transitions, so a
 * state just entered stands at its time 0 when the call returns; many expected numbers rest on
 * this order. Other tests sample key curves directly, feed in faulty controller data, or load a
 * controller through a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Idle bobs the body up and down over 2 s; Run swings the front-left leg; Shake jolts the rig
// once; Locomotion blends Walk and Run by "Movement".
constexpr const char* kController = R"({
  "type": "AnimatorController",
  "parameters": [
    {"name": "IsRun", "type": "Bool"},
    {"name": "Movement", "type": "Float"},
    {"name": "CameraShakeTrigger", "type": "Trigger"},
    {"name": "Level", "type": "Int", "default": 2},
    {"name": "Walking", "type": "Bool"}
  ],
  "clips": [
    {"name": "Idle", "tracks": [{"path": "Body", "property": "Position",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}, {"time": 2, "value": [0, 0, 0]}]}]},
    {"name": "Run", "tracks": [{"path": "Body/LegFL", "property": "Rotation",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [30, 0, 0]}]}]},
    {"name": "Walk", "length": 1, "tracks": [{"path": "Body", "property": "Scale",
      "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [1, 2, 1]}]}]},
    {"name": "Shake", "loop": false, "tracks": [{"path": "Rig", "property": "Position",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.1, "value": [1, 0, 0]}, {"time": 0.2, "value": [0, 0, 0]}]}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Run", "clip": "Run"},
    {"name": "Shake", "clip": "Shake"},
    {"name": "Locomotion", "blendParameter": "Movement",
     "blend": [{"clip": "Run", "threshold": 1}, {"clip": "Walk", "threshold": 0.5}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "IsRun", "mode": "If"}], "duration": 0.2},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "IsRun", "mode": "IfNot"}], "duration": 0},
    {"from": "Any", "to": "Shake", "conditions": [{"parameter": "CameraShakeTrigger", "mode": "If"}], "duration": 0},
    {"from": "Shake", "to": "Idle", "exitTime": 1, "duration": 0},
    {"from": "Idle", "to": "Locomotion", "conditions": [{"parameter": "Walking", "mode": "If"},
                                                       {"parameter": "Level", "mode": "Greater", "threshold": 1}],
     "duration": 0}
  ],
  "entry": "Idle"
})";

// Builds the object tree that the controller's track paths name, relative to the animator's
// object: "Body/LegFL" is the leg under the body. Renaming a part here would leave its track with
// nothing to move.
class AnimatorTest : public ::testing::Test {
protected:
    // The parts exist and the rig stands at (0, 5, 0) before the controller is set; the tests
    // expect that position back as the rest pose whenever no playing clip moves the rig.
    AnimatorTest() {
        root = world.CreateObject("Hunter");
        body = &world.CreateObject("Body", root)->GetTransform();
        leg = &world.CreateObject("LegFL", &body->GetGameObject())->GetTransform();
        rig = &world.CreateObject("Rig", root)->GetTransform();
        rig->SetLocalPosition({0.f, 5.f, 0.f});  // overwritten by the shake, restored after it
        animator = root->AddComponent<Animator>();
        animator->SetController(AnimatorController::Parse(kController, "Hunter.json"));
    }

    // Turns the leg's rotation back into degrees about x, the unit and axis of the Run clip's
    // keys, so that expected values can be read straight off them.
    float LegPitch() const { return QuatToEuler(leg->LocalRotation()).x; }

    // The world holds the objects; the pointers below only borrow them.
    World world;
    GameObject* root = nullptr;
    Transform* body = nullptr;
    Transform* leg = nullptr;
    Transform* rig = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersKeepTheirValuesAndDefaults) {
    EXPECT_EQ(animator->GetInteger("Level"), 2);
    EXPECT_FALSE(animator->GetBool("IsRun"));
    animator->SetBool("IsRun", true);
    animator->SetFloat("Movement", 0.75f);
    animator->SetInteger("Level", 7);
    EXPECT_TRUE(animator->GetBool("IsRun"));
    EXPECT_EQ(animator->GetFloat("Movement"), 0.75f);
    EXPECT_EQ(animator->GetInteger("Level"), 7);
    EXPECT_TRUE(animator->HasParameter("CameraShakeTrigger"));
    EXPECT_FALSE(animator->HasParameter("Jump"));

    // The capture still receives the lines while the console is off, which keeps the expected
    // warnings out of the test output.
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    animator->SetBool("Jump", true);
    animator->SetBool("Jump", true);              // reported once
    // IsRun is true at this point, so the 0 shows that a read of the wrong type gives zero rather
    // than a converted 1.
    EXPECT_EQ(animator->GetFloat("IsRun"), 0.f);  // a bool read as a float
    animator->SetBool("Movement", true);          // a float set as a bool: ignored
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(animator->GetFloat("Movement"), 0.75f);
    // One line each for the unknown "Jump", the bool read as a float and the float set as a bool;
    // the second "Jump" adds none.
    EXPECT_EQ(capture.Lines().size(), 3u);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "Animator on \"Hunter\": parameter \"Jump\" does not exist"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Animator on \"Hunter\": parameter \"IsRun\" is a Bool, not a Float"));
}

TEST_F(AnimatorTest, DampedFloatFollowsACriticallyDampedSpring) {
    // Toward 1 from 0 with a 0.5 s damping time: x(t) = 1 − (1 + ωt)·e^(−ωt), ω = 2 / 0.5.
    const float dt = 1.f / 60.f;
    float previous = 0.f;
    for (int frame = 1; frame <= 180; ++frame) {
        animator->SetFloat("Movement", 1.f, 0.5f, dt);
        const float value = animator->GetFloat("Movement");
        // The value must rise on each of the 180 frames and never pass the target, which is what
        // critical damping promises: no overshoot and no swinging back.
        ASSERT_GT(value, previous);
        ASSERT_LE(value, 1.f);
        previous = value;
        const float t = static_cast<float>(frame) * dt;
        // Frames 30 and 60 are t = 0.5 s and 1 s, where the curve gives 1 − 3·e^(−2) ≈ 0.594 and 1
        // − 5·e^(−4) ≈ 0.908. The tolerance leaves room for stepping frame by frame.
        if (frame == 30 || frame == 60) {
            EXPECT_NEAR(value, 1.f - (1.f + 4.f * t) * std::exp(-4.f * t), 0.01f);
        }
    }
    EXPECT_GT(previous, 0.99f);
    // Zero damping sets at once; turning back starts from the value reached.
    animator->SetFloat("Movement", 0.f, 0.f, dt);
    EXPECT_EQ(animator->GetFloat("Movement"), 0.f);
}

TEST_F(AnimatorTest, TheEntryStatePlaysItsClipOnTheNamedPartInTheFramePhase) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // RunFrame shows that the world's own frame moves the animator on; the later Advance calls
    // step it directly, on the same running time.
    world.RunFrame(0.25);
    EXPECT_NEAR(body->LocalPosition().y, 0.25f, 1e-5f);
    world.RunFrame(0.25);
    world.RunFrame(0.25);
    world.RunFrame(0.25);
    EXPECT_NEAR(body->LocalPosition().y, 1.f, 1e-5f);
    // The clip stands at 1.5 s, halfway between the key at 1 s (height 1) and the one at 2 s
    // (height 0).
    animator->Advance(0.5f);
    EXPECT_NEAR(body->LocalPosition().y, 0.5f, 1e-5f);  // on its way down
    animator->Advance(0.75f);                           // 2.25 s: looped
    EXPECT_NEAR(body->LocalPosition().y, 0.25f, 1e-5f);
    // Normalized time keeps counting past the first loop, here 1.125, while the pose is sampled at
    // the wrapped 0.25 s.
    EXPECT_NEAR(animator->NormalizedTime(), 2.25f / 2.f, 1e-5f);

    // At double speed 0.125 s counts as 0.25 s: the clip goes from 2.25 s to 2.5 s, which is 0.5 s
    // into its second loop.
    animator->SetSpeed(2.f);
    animator->Advance(0.125f);
    EXPECT_NEAR(body->LocalPosition().y, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, ATransitionBlendsFromThePoseAtItsStart) {
    animator->Advance(0.5f);
    animator->SetBool("IsRun", true);
    animator->Advance(0.1f);  // Idle reaches 0.6, then the transition starts from that pose
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(body->LocalPosition().y, 0.6f, 1e-5f);
    EXPECT_NEAR(LegPitch(), 0.f, 1e-3f);

    animator->Advance(0.1f);  // halfway: the body halfway back to rest, the leg halfway to 6°
    // Run has no track for the body, so the body heads for its rest height 0. The start pose is
    // frozen at 0.6, giving 0.3; had Idle gone on playing to 0.7 s underneath, the result would be
    // 0.35.
    EXPECT_NEAR(body->LocalPosition().y, 0.3f, 1e-5f);
    // Run is 0.1 s in, where its own pose is 30° · 0.1 / 0.5 = 6°; at half weight from a leg at 0°
    // that makes 3°.
    EXPECT_NEAR(LegPitch(), 3.f, 1e-2f);

    animator->Advance(0.1f);  // blended in: Run alone, 0.2 s into its swing
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(body->LocalPosition().y, 0.f, 1e-5f);
    EXPECT_NEAR(LegPitch(), 12.f, 1e-2f);

    animator->SetBool("IsRun", false);
    // The half second is spent on Run before the switch, so Idle starts at its time 0 and the body
    // is at 0, not at 0.5. The leg, which Idle does not move, drops to its rest rotation.
    animator->Advance(0.5f);  // no blending back
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(LegPitch(), 0.f, 1e-3f);
    EXPECT_NEAR(body->LocalPosition().y, 0.f, 1e-5f);
}

TEST_F(AnimatorTest, ATriggerFiresAOnceClipFromAnyStateThatEndsByExitTime) {
    animator->Advance(0.5f);
    animator->SetTrigger("CameraShakeTrigger");
    animator->ResetTrigger("CameraShakeTrigger");
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");  // reset before it was used

    animator->SetTrigger("CameraShakeTrigger");
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Shake");
    // The shake has just been entered and stands at its first key, so x is still 0.
    EXPECT_NEAR(rig->LocalPosition().x, 0.f, 1e-5f);
    // A trigger left set would fire the transition from Any again on this step and throw the shake
    // back to x = 0.
    animator->Advance(0.05f);  // the trigger was used up: no restart
    EXPECT_EQ(animator->CurrentStateName(), "Shake");
    EXPECT_NEAR(rig->LocalPosition().x, 0.5f, 1e-5f);
    // A position track replaces the whole vector, so the rest height of 5 gives way to the keys' 0
    // while the shake plays.
    EXPECT_NEAR(rig->LocalPosition().y, 0.f, 1e-5f);
    animator->Advance(0.05f);
    EXPECT_NEAR(rig->LocalPosition().x, 1.f, 1e-5f);
    // The shake has now run 0.199 s of its 0.2 s. An exit time of 1 means one full clip length, so
    // the state must hold here and leave on the next step, at 0.201 s.
    animator->Advance(0.099f);
    EXPECT_EQ(animator->CurrentStateName(), "Shake");
    animator->Advance(0.002f);  // past its end: back to Idle, the rig back at rest
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(rig->LocalPosition(), glm::vec3(0.f, 5.f, 0.f));
}

TEST_F(AnimatorTest, ABlendStateMixesTwoClipsByItsParameter) {
    // Walking alone is not enough: the conditions of one transition must all hold, and Greater is
    // strict, so a Level of 1 against a threshold of 1 fails.
    animator->SetInteger("Level", 1);
    animator->SetBool("Walking", true);
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");  // Level must be greater than 1
    animator->SetInteger("Level", 2);
    animator->Advance(0.01f);
    ASSERT_EQ(animator->CurrentStateName(), "Locomotion");

    // Walk (1 s) and Run (0.5 s) halfway: a 0.75 s cycle; a quarter of it is 0.1875 s.
    animator->SetFloat("Movement", 0.75f);
    // Movement 0.75 lies midway between the thresholds 0.5 and 1, so each clip weighs ½, although
    // the controller lists Run before Walk. The cycle is ½ · 1 s + ½ · 0.5 s = 0.75 s, and both
    // clips are sampled at the same fraction of their own lengths.
    animator->Advance(0.1875f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(body->LocalScale().y, 1.f + 0.5f * 0.25f,
                1e-5f);                           // Walk at a quarter, weight ½ against rest 1
    EXPECT_NEAR(LegPitch(), 0.5f * 7.5f, 1e-2f);  // Run at a quarter (7.5°), weight ½

    animator->SetFloat("Movement", 0.2f);  // below the lowest threshold: Walk alone
    // The fraction of the cycle carries over when its length changes: 0.25 plus 0.25 s of Walk's 1
    // s cycle is 0.5, hence scale 1.5. Carrying over seconds instead would give 0.4375 and a scale
    // of 1.4375.
    animator->Advance(0.25f);
    EXPECT_NEAR(body->LocalScale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(LegPitch(), 0.f, 1e-3f);
}

TEST(AnimationTrack, InterpolationModes) {
    AnimationTrack track;
    track.keys = {{0.f, glm::vec3(0.f)}, {1.f, glm::vec3(10.f)}, {2.f, glm::vec3(0.f)}};
    struct Case {
        KeyInterpolation mode;
        float time;
        float expected;
    };
    // Times before the first key or after the last take that key's value, and Step holds the
    // earlier key until the next is reached. The smooth 0.28 is 10 · (3 · 0.1² − 2 · 0.1³), an
    // ease between two flat ends.
    const Case cases[] = {
        {KeyInterpolation::Linear, 0.25f, 2.5f}, {KeyInterpolation::Linear, -1.f, 0.f},
        {KeyInterpolation::Linear, 5.f, 0.f},    {KeyInterpolation::Step, 0.99f, 0.f},
        {KeyInterpolation::Step, 1.5f, 10.f},    {KeyInterpolation::Smooth, 1.f, 10.f},
        {KeyInterpolation::Smooth, 0.5f, 5.f},    // flat at both ends of this segment: the midpoint
        {KeyInterpolation::Smooth, 0.1f, 0.28f},  // eases out of the open first key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumToString(c.mode) << " at " << c.time);
        track.interpolation = c.mode;
        EXPECT_NEAR(track.Sample(c.time).x, c.expected, 1e-4f);
    }
    // Through the middle key, the smooth curve has no corner: equal slopes either side.
    track.interpolation = KeyInterpolation::Smooth;
    // Uneven rises of 10 and 20 give the middle key a slope to carry; in the symmetric keys above
    // it would be flat and prove little.
    track.keys = {{0.f, glm::vec3(0.f)}, {1.f, glm::vec3(10.f)}, {2.f, glm::vec3(30.f)}};
    const float h = 1e-3f;
    EXPECT_NEAR((track.Sample(1.f).x - track.Sample(1.f - h).x) / h,
                (track.Sample(1.f + h).x - track.Sample(1.f).x) / h, 0.05f);
    // A loop's ends join smoothly: the slope leaving 0 equals the slope arriving at 2, that of
    // the keys either side of the join (20 per second); played once, the ends are flat.
    track.keys = {
        {0.f, glm::vec3(0.f)}, {0.5f, glm::vec3(10.f)}, {1.5f, glm::vec3(-10.f)}, {2.f, glm::vec3(0.f)}};
    // The end keys are both 0, so a value sampled h away from the join, divided by h, is itself
    // the slope. The neighbours across the join are −10, half a second before it, and 10, half a
    // second after: 20 over 1 s.
    EXPECT_NEAR(track.Sample(h, 2.f).x / h, 20.f, 0.1f);
    EXPECT_NEAR(track.Sample(2.f - h, 2.f).x / -h, 20.f, 0.1f);
    EXPECT_NEAR(track.Sample(h).x / h, 0.f, 0.5f);
}

TEST(AnimationTrack, SlopesWorkedOutOnceSampleTheSameValuesBitForBit) {
    AnimationTrack track;
    track.interpolation = KeyInterpolation::Smooth;
    track.keys = {{0.f, glm::vec3(0.f, 3.f, -1.f)},
                  {0.3f, glm::vec3(17.f, -4.f, 2.5f)},
                  {1.1f, glm::vec3(-9.f, 8.f, 0.f)},
                  {2.f, glm::vec3(0.f, 3.f, -1.f)}};
    // The irregular keys are tried with no loop length and with one equal to the last key's time,
    // as the end slopes depend on it.
    for (const float loopLength : {0.f, 2.f}) {
        const std::vector<glm::vec3> slopes = track.KeySlopes(loopLength);
        ASSERT_EQ(slopes.size(), track.keys.size());
        // Starts before the first key and ends after the last, so the held ends are compared as
        // well as the curve between the keys.
        for (float time = -0.1f; time < 2.1f; time += 0.0137f) {
            SCOPED_TRACE(testing::Message() << "loop " << loopLength << " at " << time);
            const glm::vec3 worked = track.Sample(time, loopLength);
            const glm::vec3 kept = track.Sample(time, slopes);
            // Bit for bit: the same arithmetic, not only close.
            const auto bits = [](float value) {
                // Copying the bits out tells 0 from −0, which == on floats would call equal.
                uint32_t word = 0;
                std::memcpy(&word, &value, sizeof value);
                return word;
            };
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(bits(worked[axis]), bits(kept[axis]));
        }
    }
    // Linear keys need no slopes: the list comes back empty, and sampling with an empty list must
    // still match plain sampling.
    track.interpolation = KeyInterpolation::Linear;
    EXPECT_TRUE(track.KeySlopes(2.f).empty());
    EXPECT_EQ(track.Sample(0.15f, track.KeySlopes(2.f)), track.Sample(0.15f));
}

TEST_F(AnimatorTest, APartMovedByOthersIsPutBackToThePoseNextFrame) {
    // The rig is at rest in Idle, and the leg keeps its pose while Run's time stands still: the
    // animator writes a value it wrote last again only when something else has moved the part.
    world.RunFrame(0.1);
    EXPECT_EQ(rig->LocalPosition(), glm::vec3(0.f, 5.f, 0.f));
    rig->SetLocalPosition({3.f, 0.f, 0.f});
    world.RunFrame(0.1);
    EXPECT_EQ(rig->LocalPosition(), glm::vec3(0.f, 5.f, 0.f));

    // IsRun has to be true before Play, or the transition from Run back to Idle would fire on the
    // next step. Play enters Run at once without the 0.2 s blend, so the pitch below is Run's
    // alone.
    animator->SetBool("IsRun", true);
    animator->Play("Run");
    animator->Advance(0.25f);  // halfway to the 30-degree key
    const glm::quat held = leg->LocalRotation();
    ASSERT_NEAR(LegPitch(), 15.f, 1e-3f);
    // The identity rotation stands in for another script moving the leg. A step of zero time must
    // put the pose back exactly, as it is sampled at the same moment.
    leg->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    animator->Advance(0.f);
    EXPECT_EQ(leg->LocalRotation(), held);
    // Done a second time to show that the put-back works repeatedly, not just once after the pose
    // last changed.
    leg->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    animator->Advance(0.f);
    EXPECT_EQ(leg->LocalRotation(), held);
}

TEST(AnimatorControllerData, BadReferencesAreReportedAndLeftOut) {
    auto controller = AnimatorController::Parse(R"({
      "parameters": [{"name": "On", "type": "Bool"}],
      "clips": [{"name": "A", "tracks": [{"path": "Missing", "keys": [{"time": 0, "value": [1, 2, 3]}]}]}],
      "states": [{"name": "A", "clip": "A"}, {"name": "B", "clip": "Nope"}],
      "transitions": [{"from": "A", "to": "C"}, {"from": "A", "to": "B", "conditions": [{"parameter": "Off"}]},
                      {"from": "A", "to": "B", "conditions": [{"parameter": "On"}]}],
      "entry": "Z"
    })",
                                                "Bad.json");
    // Capturing starts after Parse has returned: names that point nowhere do not make parsing fail
    // but are logged later, when the controller is compiled and used.
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    const CompiledController& compiled = controller->Compiled();
    World world;
    GameObject* object = world.CreateObject("Deer");
    auto* animator = object->AddComponent<Animator>();
    animator->SetController(controller);
    animator->SetBool("On", true);
    animator->Advance(0.1f);
    animator->Advance(0.1f);
    Log::SetConsoleEnabled(true);

    EXPECT_TRUE(capture.Contains(LogLevel::Error, "AnimatorController: state \"B\": unknown clip \"Nope\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "AnimatorController: transition 0 (\"A\" to \"C\"): unknown state \"C\""));
    EXPECT_TRUE(capture.Contains(
        LogLevel::Error, "AnimatorController: transition 1 (\"A\" to \"B\"): unknown parameter \"Off\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "AnimatorController: unknown entry state \"Z\"; starting in \"A\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Animator on \"Deer\": no part \"Missing\" to animate"));
    // Of A's three transitions the one to "C" and the one on "Off" are dropped whole. Dropping
    // only the bad condition would leave a transition that nothing holds back.
    EXPECT_EQ(compiled.states[0].transitions.size(), 1u);
    // B keeps its place as a state although its clip is unknown, so a transition can still enter
    // it.
    EXPECT_EQ(animator->CurrentStateName(), "B");  // the valid transition works
}

TEST(AnimatorControllerData, MalformedFilesAreDataErrorsWithThePlace) {
    // Returns the error's text, or "no error" when parsing succeeds, so that a missing exception
    // shows up as a plain text difference.
    auto messageOf = [](const char* json) {
        try {
            AnimatorController::Parse(json, "Bad.json");
        } catch (const DataError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // A misspelt field is refused rather than ignored; the message gives the file, then the path
    // to the value inside the JSON.
    EXPECT_EQ(messageOf(R"({"states": [{"name": "A", "clips": "A"}]})"),
              "Bad.json: /states/0/clips: unknown field");
    EXPECT_EQ(messageOf(R"({"parameters": [{"name": "A", "type": "Boolean"}]})"),
              "Bad.json: /parameters/0/type: unknown enumeration member \"Boolean\"");
}

TEST(AnimatorControllerData, LoadsAsAResourceAndDrivesAnAnimatorFromAScene) {
    // The scene names its component "Animator" as text, so the type must be registered before
    // LoadScene can create it.
    RegisterAnimTypes(TypeRegistry::Global());
    const auto root = std::filesystem::temp_directory_path() / "huntfield_anim_test";
    std::filesystem::create_directories(root / "resources");
    std::filesystem::create_directories(root / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the world reads it.
    std::ofstream(root / "resources" / "Hunter.json") << kController;
    std::ofstream(root / "scenes" / "Rig.json") << R"({"objects": [{"name": "Hunter",
        "components": [{"type": "Animator", "_controller": "Hunter", "_speed": 2}],
        "children": [{"name": "Body"}]}]})";
    World world(WorldOptions{root});
    world.LoadScene("Rig");
    auto* animator = world.FindObjectOfType<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->Controller(), world.GetResources().Load<AnimatorController>("Hunter"));
    world.RunFrame(0.25);
    // The scene's _speed of 2 turns the 0.25 s frame into 0.5 s of Idle. The scene has no leg or
    // rig, and the body plays regardless.
    EXPECT_NEAR(world.Find("Body")->GetTransform().LocalPosition().y, 0.5f, 1e-5f);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
