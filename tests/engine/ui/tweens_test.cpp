/*
 * Runs the UI tween helpers against real components in a stepped world and checks the values
 * midway and at the end. The fixture makes a popup with an image, a group and a child label; a
 * test starts tweens on them, moves time on with Seconds and reads the properties back. Linear
 * easing is used where a midway value is checked, so that it is the plain average of start and
 * target.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace engine::test {
namespace {

class UiTweenTest : public UiTest {
protected:
    UiTweenTest() {
        rect = Element("Popup", nullptr, glm::vec2(0.5f), glm::vec2(0.5f), {10.f, 20.f}, {100.f, 40.f});
        image = rect->GetGameObject().AddComponent<Image>();
        label = world.CreateObject("Label", &rect->GetGameObject())->AddComponent<Text>();
        group = rect->GetGameObject().AddComponent<CanvasGroup>();
    }

    /// Frames of 0.25 s (a frame's game time is capped at 1/3 s).
    void Seconds(double seconds) {
        // Splits the time into frames that stay under the cap: 0.5 gives two frames of 0.25, and
        // 0.05 gives one of 0.05. The 1e-9 limit stops a rounding remainder from adding another
        // frame.
        for (double left = seconds; left > 1e-9; left -= 0.25)
            world.RunFrame(std::min(left, 0.25));
    }

    RectTransform* rect = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(UiTweenTest, FillAmountTweensKeepTheirTargetWithinZeroAndOne) {
    image->SetFillAmount(0.f);
    TweenFillAmount(*image, 1.7f, 1.f).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-5f);  // halfway to 1, not to 1.7
    Seconds(0.5);
    EXPECT_EQ(image->FillAmount(), 1.f);

    // An overshooting ease never takes the fill past its bounds.
    TweenFillAmount(*image, 0.5f, 1.f).SetEase(Ease::InBack);
    for (int i = 0; i < 20; ++i) {
        Seconds(0.05);
        ASSERT_LE(image->FillAmount(), 1.f);
        ASSERT_GE(image->FillAmount(), 0.5f - 1e-5f);
    }
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-5f);
}

TEST_F(UiTweenTest, AlphaColourAndAnchoredPositionTweensReachTheirTargets) {
    TweenAlpha(*label, 0.f, 0.5f).SetEase(Ease::Linear);
    TweenAlpha(*group, 0.25f, 0.5f).SetEase(Ease::Linear);
    TweenColor(*image, {0.f, 1.f, 0.f, 1.f}, 0.5f).SetEase(Ease::Linear);
    TweenAnchoredPositionY(*rect, 420.f, 0.5f).SetEase(Ease::Linear);
    Seconds(0.25);
    // Halfway values are averages of start and target: the group goes (1 + 0.25) / 2 = 0.625 and y
    // goes (20 + 420) / 2 = 220.
    EXPECT_NEAR(label->Alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(group->Alpha(), 0.625f, 1e-5f);
    EXPECT_NEAR(image->GetColor().r, 0.5f, 1e-5f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 220.f, 1e-3f);
    EXPECT_EQ(rect->AnchoredPosition().x, 10.f);  // only y moves
    Seconds(0.25);
    EXPECT_EQ(label->Alpha(), 0.f);
    EXPECT_EQ(group->Alpha(), 0.25f);
    EXPECT_EQ(image->GetColor(), (Color{0.f, 1.f, 0.f, 1.f}));
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(10.f, 420.f));

    TweenAnchoredPositionX(*rect, -90.f, 0.5f).SetEase(Ease::Linear);
    Seconds(0.25);
    // Halfway from 10 to -90 is -40, and y keeps the 420 it got from the earlier tween.
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(-40.f, 420.f));
    // The x tween still has 0.25 s to run towards -90 when this one starts. Ending at (0, 0)
    // requires the later tween to have the last word on x.
    TweenAnchoredPosition(*rect, {0.f, 0.f}, 0.25f);
    Seconds(0.5);
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0.f, 0.f));
}

TEST_F(UiTweenTest, CounterWritesGroupedWholeNumbersAndStopsWithItsLabel) {
    TweenCounter(*label, 0, 12345, 1.f).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_EQ(label->GetText(), "6,173");  // 6172.5 rounds away from zero
    Seconds(0.5);
    EXPECT_EQ(label->GetText(), "12,345");

    const TweenHandle counting = TweenCounter(*label, 0, 100, 1.f);
    // Leaves the label pointer dangling, so from here on the tween is reached through its handle
    // alone.
    world.DestroyImmediate(&label->GetGameObject());
    Seconds(0.5);  // the label is gone: the tween ends without writing
    EXPECT_FALSE(counting.IsActive());
}

}  // namespace
}  // namespace engine::test
