/*
 * Steps the win and lose screens and the progress bar through time and checks scale, alpha and
 * fill at chosen moments. Showing a screen is what starts its entrance, so the tests load it, run
 * a frame, activate it and then advance the clock in pieces whose sums matter. Button events are
 * checked once while the screen is shown and once after it is hidden. The bar tests separate the
 * value, which changes at once, from the fill, which may follow over time.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/territory/LoseScreen.h"
#include "game/territory/ProgressBar.h"
#include "game/territory/WinScreen.h"
#include "tests/game/territory/ScreensFixture.h"

namespace game::test {
namespace {

class ResultScreenTest : public ScreensFixture {
protected:
    float BannerY() { return Named("Banner").GetTransform().LocalScale().y; }
    float TitleScale() { return Named("Title").GetTransform().LocalScale().x; }
    float Alpha(const std::string& name) { return Get<engine::CanvasGroup>(name).Alpha(); }
    void Show(bool active) { Named("Screen").SetActive(active); }
};

TEST_F(ResultScreenTest, WinScreenPlaysItsEntranceAndPulsesTheTitle) {
    BootWithUi();
    Load(R"({"prefab": "WinScreen"})");
    Frames(1);
    Show(true);
    EXPECT_TRUE(Get<engine::ParticleSystem>("WinParticles").IsPlaying());
    EXPECT_EQ(Named("Banner").GetTransform().LocalScale(), glm::vec3(1.f, 0.f, 1.f));
    EXPECT_EQ(TitleScale(), 0.f);
    EXPECT_EQ(Alpha("TapToContinue"), 0.f);

    RunFor(0.25);  // the banner waits 0.3 s; the hint fades in linearly over 0.5 s
    EXPECT_EQ(BannerY(), 0.f);
    // Half of the 0.5 s fade has passed, 0.25 / 0.5; the tolerance allows for time moving in whole
    // frames.
    EXPECT_NEAR(Alpha("TapToContinue"), 0.5f, 0.04f);
    RunFor(0.65);  // 0.9 s: the banner is up, the title grows next
    EXPECT_FLOAT_EQ(BannerY(), 1.f);
    EXPECT_GT(TitleScale(), 0.f);
    EXPECT_LT(TitleScale(), 1.2f);
    EXPECT_FLOAT_EQ(Alpha("TapToContinue"), 1.f);

    RunFor(0.5);  // 1.4 s: from here on the title pulses between 1.2 and 1
    // Both start outside the 1 to 1.2 range, so the first sample replaces them.
    float low = 2.f;
    float high = 0.f;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        low = std::min(low, TitleScale());
        high = std::max(high, TitleScale());
    }
    EXPECT_NEAR(low, 1.f, 0.01f);
    EXPECT_NEAR(high, 1.2f, 0.01f);
}

TEST_F(ResultScreenTest, WinScreenShowsItsUnlockNoteAfterTwoSeconds) {
    BootWithUi();
    Load(R"({"prefab": "WinScreen"})");
    Frames(1);
    Show(true);
    EXPECT_NE(Get<WinScreen>("Screen").UnlockLocation(), nullptr);
    // Just short of the 2 s delay; the next 0.25 s bring it to 2.2 s, by when the note must be
    // fully visible.
    RunFor(1.95);
    EXPECT_EQ(Alpha("UnlockNote"), 0.f);
    RunFor(0.25);
    EXPECT_FLOAT_EQ(Alpha("UnlockNote"), 1.f);
}

TEST_F(ResultScreenTest, ShowingTheWinScreenAgainReplaysTheWholeEntrance) {
    BootWithUi();
    Load(R"({"prefab": "WinScreen"})");
    Frames(1);
    Show(true);
    RunFor(2.5);  // the title pulses, the note is shown
    Show(false);
    // No frame runs between hiding and showing, so the reset has to happen in the switch itself.
    Show(true);
    EXPECT_EQ(BannerY(), 0.f);
    EXPECT_EQ(TitleScale(), 0.f);
    RunFor(0.25);
    // Nothing of the first entrance goes on: the banner waits its 0.3 s, the title stays folded.
    EXPECT_EQ(BannerY(), 0.f);
    // A pulse left over from the first showing would hold this between 1 and 1.2.
    EXPECT_EQ(TitleScale(), 0.f);
    // 0.25 + 0.7 puts the second entrance at 0.95 s, past the 0.9 s by which the banner is up.
    RunFor(0.7);
    EXPECT_FLOAT_EQ(BannerY(), 1.f);
}

TEST_F(ResultScreenTest, TheContinueButtonRaisesItsEventOnlyWhileShown) {
    BootWithUi();
    Load(R"({"prefab": "WinScreen"})");
    Frames(1);
    WinScreen& screen = Get<WinScreen>("Screen");
    int clicks = 0;
    screen.onContinueClick.Add([&] { ++clicks; });
    Show(true);
    Tap(Get<engine::RectTransform>("ContinueButton"));
    EXPECT_EQ(clicks, 1);
    // The prefab's wiring hides the screen on continue; hidden, it no longer listens.
    EXPECT_FALSE(Named("Screen").ActiveSelf());
    // Invoked directly because a hidden button can't be tapped; the count stays 1 only if the
    // screen has stopped listening.
    Get<engine::Button>("ContinueButton").OnClick().Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ResultScreenTest, AWinScreenWithoutUnlockNoteSchedulesNothingForIt) {
    // The same screen with and without its note: the note costs exactly one delayed call.
    auto scene = [](bool withNote) {
        // The note object is in both scenes and only the `_unlockLocation` reference differs, so
        // any difference in the tween count comes from that field.
        return std::string(R"({"id": "canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
          "children": [
            {"id": "fx", "name": "Fx", "components": [{"type": "ParticleSystem", "_playOnAwake": false}]},
            {"id": "bg", "name": "Banner", "components": [{"type": "RectTransform"}]},
            {"id": "title", "name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"id": "hint", "name": "Hint", "components": [{"type": "CanvasGroup"}]},
            {"id": "note", "name": "Note", "components": [{"type": "CanvasGroup", "_alpha": 0}]},
            {"id": "button", "name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                              {"type": "Button"}]},
            {"name": "Screen", "active": false, "components": [{"type": "WinScreen", "_winParticle": "@fx",
              "_winBg": "@bg", "_winText": "@title", "_tapToContinueText": "@hint", "_continueButton": "@button",
              "_unlockLocation": )") +
               (withNote ? R"("@note")" : "null") + "}]}]}";
    };
    int started[2] = {0, 0};
    for (const bool withNote : {false, true}) {
        Boot();
        Load(scene(withNote));
        Frames(1);
        engine::TweenSystem& tweens = engine::Tweens(*world);
        // Counted just before showing, so that tweens already running drop out of the difference.
        const int before = tweens.ActiveCount();
        Show(true);
        started[withNote] = tweens.ActiveCount() - before;
        RunFor(2.5);
        EXPECT_FLOAT_EQ(Alpha("Note"), withNote ? 1.f : 0.f);
    }
    EXPECT_EQ(started[true], started[false] + 1);
}

TEST_F(ResultScreenTest, LoseScreenDimsFromItsAlphaAndRaisesRestartOnlyWhileShown) {
    BootWithUi();
    Load(R"({"prefab": "LoseScreen"})");
    Frames(1);
    LoseScreen& screen = Get<LoseScreen>("Screen");
    int restarts = 0;
    screen.onRestartClick.Add([&] { ++restarts; });
    // Set before showing, because the dimming starts from the alpha it finds rather than from 0.
    Get<engine::CanvasGroup>("Background").SetAlpha(0.4f);
    Show(true);
    EXPECT_FLOAT_EQ(Alpha("Background"), 0.4f);
    EXPECT_EQ(Alpha("TapToRestart"), 0.f);
    EXPECT_EQ(BannerY(), 0.f);
    EXPECT_EQ(TitleScale(), 0.f);

    RunFor(0.25);
    // Halfway from 0.4 to 1: 0.4 + 0.6 × 0.25 / 0.5 = 0.7.
    EXPECT_NEAR(Alpha("Background"), 0.7f, 0.03f);
    EXPECT_NEAR(Alpha("TapToRestart"), 0.5f, 0.04f);
    EXPECT_EQ(BannerY(), 0.f);
    RunFor(0.65);
    EXPECT_FLOAT_EQ(Alpha("Background"), 1.f);
    EXPECT_FLOAT_EQ(BannerY(), 1.f);
    RunFor(0.5);
    EXPECT_NEAR(TitleScale(), 1.2f, 0.03f);

    Tap(Get<engine::RectTransform>("RestartButton"));
    EXPECT_EQ(restarts, 1);
    Show(false);
    Get<engine::Button>("RestartButton").OnClick().Invoke();
    EXPECT_EQ(restarts, 1);
}

class ProgressBarTest : public ScreensFixture {
protected:
    // The value becomes part of the JSON text, 0.35 as 0.350000, so it is in place before the
    // bar's first frame.
    ProgressBar& StartBar(float value) {
        BootWithUi();
        Load(R"({"id": "canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"prefab": "ProgressBar", "overrides": {"ProgressBar": {"_value": )" +
             std::to_string(value) + "}}}]}");
        Frames(1);
        return Get<ProgressBar>("ProgressBar");
    }
    float Fill() { return Get<engine::Image>("Fill").FillAmount(); }
};

TEST_F(ProgressBarTest, TheBarShowsItsValueFromCreationAndKeepsValuesWithinRange) {
    ProgressBar& bar = StartBar(0.35f);
    EXPECT_FLOAT_EQ(Fill(), 0.35f);

    bar.SetValue(1.7f);
    EXPECT_EQ(bar.Value(), 1.f);
    EXPECT_EQ(Fill(), 1.f) << "a write fills the bar at once";

    // The second argument is the time the fill takes, in seconds. The value is clamped to 0 at
    // once, while the fill is still on its way at 0.5 s and has arrived by 1.05 s.
    bar.SetValue(-0.2f, 1.f);
    EXPECT_EQ(bar.Value(), 0.f);
    RunFor(0.5);
    EXPECT_GT(Fill(), 0.f);
    EXPECT_LT(Fill(), 1.f);
    RunFor(0.55);
    EXPECT_EQ(Fill(), 0.f);
}

TEST_F(ProgressBarTest, ArrowKeysStepTheValueAndANewValueTakesOverFromTheCurrentFill) {
    ProgressBar& bar = StartBar(0.5f);
    PressKey(engine::Key::Up);
    EXPECT_FLOAT_EQ(bar.Value(), 0.6f);
    // The key press has already let some time pass, so the fill has left 0.5 but not reached 0.6.
    const float partWay = Fill();
    EXPECT_GT(partWay, 0.5f);
    EXPECT_LT(partWay, 0.6f);

    PressKey(engine::Key::Up);
    EXPECT_FLOAT_EQ(bar.Value(), 0.7f);
    EXPECT_GE(Fill(), partWay) << "the second tween starts where the first one stopped";
    RunFor(0.5);
    const float midway = Fill();
    // 0.5 + 0.55 s together outlast the tween, while `midway` was read before its end.
    RunFor(0.55);
    EXPECT_FLOAT_EQ(Fill(), 0.7f);
    EXPECT_LT(midway, 0.7f);

    PressKey(engine::Key::Down);
    EXPECT_FLOAT_EQ(bar.Value(), 0.6f);
}

TEST_F(ProgressBarTest, HidingTheBarJumpsItsTweenToTheEnd) {
    ProgressBar& bar = StartBar(0.9f);
    bar.SetValue(0.2f, 1.f);
    // Three frames leave the tween from 0.9 to 0.2 under way, so reaching 0.2 below comes from the
    // hiding.
    Frames(3);
    Named("ProgressBar").SetActive(false);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
}

}  // namespace
}  // namespace game::test
