/*
 * Drives an InputController with scripted pointer input and checks the notices it raises and the
 * record it keeps. A script line gives a frame number, counted from 0, and an action; running
 * world frames plays the script, and the fixture's handlers store a snapshot for each touched,
 * hold and released notice. Tests then compare the order of kinds and the values in the snapshots
 * with the live record from MouseData. The central rule is that a hold notice goes out before the
 * record takes in the current frame, so its drag values lag one frame behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/InputScript.h"
#include "engine/core/World.h"
#include "framework/core/InputController.h"

namespace framework {
namespace {

constexpr double Frame = 1.0 / 60.0;

struct Notice {
    char kind;  // 'T'ouched, 'H'old, 'R'eleased
    MouseDataSnapshot data;
};

/// A tracker on its own object, fed by a pointer script, recording every notice in order.
struct InputFixture : ::testing::Test {
    engine::World world;
    InputController* controller = nullptr;
    std::vector<Notice> notices;

    // Call this before Run: the input system and the handlers must be in place before frame 0, or
    // a press scripted there would go unrecorded.
    void Start(const std::string& script) {
        world.AddSystem<engine::ScriptedInput>(engine::ParseInputScript(script, "pointer script"));
        controller = world.CreateObject("InputController")->AddComponent<InputController>();
        controller->OnMouseTouchedEvent().Add([this](MouseDataSnapshot d) { notices.push_back({'T', d}); });
        controller->OnMouseHoldEvent().Add([this](MouseDataSnapshot d) { notices.push_back({'H', d}); });
        controller->OnMouseReleasedEvent().Add([this](MouseDataSnapshot d) { notices.push_back({'R', d}); });
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.RunFrame(Frame);
    }
    std::string Kinds() const {
        std::string kinds;
        for (const Notice& n : notices)
            kinds += n.kind;
        return kinds;
    }
};

// Describes a record no held frame has written to yet. Position is left out, because it follows
// the pointer even when the record is fresh.
void ExpectFresh(const IMouseData& data) {
    EXPECT_FALSE(data.IsTouching());
    EXPECT_FALSE(data.PrevMousePos().has_value());
    EXPECT_EQ(data.SummaryDragDistance(), 0.f);
    EXPECT_EQ(data.SummaryDragDelta(), glm::vec2(0.f));
    EXPECT_EQ(data.FrameDragDelta(), glm::vec2(0.f));
}

TEST_F(InputFixture, PressHoldStillReleaseGivesTouchedHoldsThenReleased) {
    Start("0 down 50 60\n4 up\n");
    // Frame 0 gives both T and the first H, frames 1 to 3 give one H each, and frame 4 gives R.
    // The sixth frame shows that nothing follows the release.
    Run(6);
    ASSERT_EQ(Kinds(), "THHHHR");
    ExpectFresh(*notices[0].data);
    // The first hold is raised in the press frame, before that frame is written to the record, so
    // it still looks untouched.
    ExpectFresh(*notices[1].data);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_TRUE(notices[i].data->IsTouching()) << i;
        EXPECT_EQ(notices[i].data->FrameDragDelta(), glm::vec2(0.f)) << i;
        EXPECT_EQ(notices[i].data->SummaryDragDistance(), 0.f) << i;
        EXPECT_EQ(notices[i].data->PrevMousePos(), glm::vec2(50.f, 60.f)) << i;
    }
    // The release notice carries the record as it stood while held; the reset comes afterwards,
    // which is why the controller's own record is fresh on the next line.
    EXPECT_TRUE(notices[5].data->IsTouching());
    ExpectFresh(controller->MouseData());
}

TEST_F(InputFixture, DragSumsMovementsAndSnapshotsKeepTheirValues) {
    Start("0 down 100 100\n1 move 110 100\n2 move 100 100\n3 up\n");
    Run(3);
    const MouseData after = controller->MouseData();
    // The pointer goes from 100 to 110 and back to 100. The frame delta is the last step, -10; the
    // summed delta cancels to 0; the distance adds the lengths, 10 + 10 = 20.
    EXPECT_EQ(after.FrameDragDelta(), glm::vec2(-10.f, 0.f));
    EXPECT_EQ(after.SummaryDragDelta(), glm::vec2(0.f));
    EXPECT_FLOAT_EQ(after.SummaryDragDistance(), 20.f);
    EXPECT_EQ(after.PrevMousePos(), glm::vec2(100.f, 100.f));

    Run(1);
    ASSERT_EQ(Kinds(), "THHHR");
    // Each hold sees the record of the frame before; the release sees the last held frame's.
    EXPECT_EQ(notices[3].data->FrameDragDelta(), glm::vec2(10.f, 0.f));
    EXPECT_FLOAT_EQ(notices[3].data->SummaryDragDistance(), 10.f);
    EXPECT_EQ(notices[4].data->FrameDragDelta(), glm::vec2(-10.f, 0.f));
    EXPECT_FLOAT_EQ(notices[4].data->SummaryDragDistance(), 20.f);
    // The copy taken earlier is a value: the release's reset left it alone.
    EXPECT_FLOAT_EQ(after.SummaryDragDistance(), 20.f);
    // The position is the pointer's now, not the record's.
    EXPECT_EQ(notices[1].data->Position(), glm::vec2(100.f, 100.f));
}

TEST_F(InputFixture, PressAndReleaseInOneFrameGivesNoHold) {
    // Both actions fall in frame 1, so the pointer is already up when a hold would be raised, and
    // no held frame writes to the record.
    Start("1 down 5 5\n1 up\n");
    Run(3);
    ASSERT_EQ(Kinds(), "TR");
    ExpectFresh(*notices[0].data);
    ExpectFresh(*notices[1].data);
}

struct DurationCase {
    float timeScale;
    float expectedScaled;
};

class TouchDurations : public ::testing::TestWithParam<DurationCase> {};

TEST_P(TouchDurations, CountFromThePressAndBetweenTouchesFromTheRelease) {
    engine::World world;
    world.AddSystem<engine::ScriptedInput>(engine::ParseInputScript("2 down 0 0\n8 up\n", "script"));
    auto* controller = world.CreateObject("InputController")->AddComponent<InputController>();
    // Set before the first frame, so the scale covers the whole touch. At scale 0 the scaled
    // duration stays 0 while the unscaled one still counts 5 frames.
    world.GetTime().SetTimeScale(GetParam().timeScale);
    for (int i = 0; i < 8; ++i)
        world.RunFrame(Frame);  // pressed in frame 2 (at 3 frames of time)
    // Eight frames have run, so the clock stands at 8 frames of time; the press was stamped at 3,
    // which leaves 5.
    const MouseData held = controller->MouseData();
    EXPECT_NEAR(held.TouchDurationUnscaled(), 5 * Frame, 1e-5);
    EXPECT_NEAR(held.TouchDurationScaled(), GetParam().expectedScaled, 1e-5);

    world.RunFrame(Frame);  // released in frame 8
    const MouseData released = controller->MouseData();
    EXPECT_NEAR(released.TouchTimeUnscaled(), 9 * Frame, 1e-5);
    world.RunFrame(Frame);
    world.RunFrame(Frame);
    // After a release the duration counts from the release: stamped at 9 frames and read at 11, it
    // gives 2.
    EXPECT_NEAR(controller->MouseData().TouchDurationUnscaled(), 2 * Frame, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, TouchDurations,
                         ::testing::Values(DurationCase{1.f, static_cast<float>(5 * Frame)},
                                           DurationCase{0.f, 0.f}));

TEST_F(InputFixture, SecondTrackerIsRemovedWithinItsCreation) {
    Start("0 down 3 4\n1 up\n");
    // A Ref turns false once its object is destroyed. A raw pointer would dangle here, because
    // AddComponent destroys the object before it returns.
    engine::Ref<engine::GameObject> second = world.CreateObject("InputController");
    second->AddComponent<InputController>();
    EXPECT_FALSE(second) << "destroyed inside AddComponent";
    EXPECT_EQ(InputController::Instance(), controller);
    EXPECT_TRUE(controller->GetGameObject().IsPersistent());
    Run(2);
    // The press and first hold come in frame 0 and the release in frame 1, each once, so the
    // removed tracker has not disturbed the first one.
    EXPECT_EQ(Kinds(), "THR");
}

}  // namespace
}  // namespace framework
