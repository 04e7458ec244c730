#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

constexpr glm::vec2 kCentre{360.f, 640.f};
constexpr glm::vec2 kBeside{100.f, 1100.f};

/// A joystick over the whole window and a 200 × 100 button at its centre, drawn above it.
class RoutingTest : public UiTest {
protected:
    RoutingTest() {
        RectTransform* area = Element("Joystick", nullptr, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
        RectTransform* background = Element("Background", &area->GetGameObject(), glm::vec2(0.5f),
                                            glm::vec2(0.5f), {0.f, 0.f}, {200.f, 200.f});
        joystick = area->GetGameObject().AddComponent<FloatingJoystick>();
        joystick->SetBackground(background);
        button = AddButton("Play", nullptr, {0.f, 0.f});
        button->OnClick().Add([this] { ++clicks; });
        Frame();
    }

    Button* AddButton(const std::string& name, GameObject* parent, glm::vec2 position) {
        RectTransform* rect =
            Element(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), position, {200.f, 100.f});
        rect->GetGameObject().AddComponent<Image>();
        return rect->GetGameObject().AddComponent<Button>();
    }

    void Tap(glm::vec2 p) {
        Press(p);
        Release();
    }

    FloatingJoystick* joystick = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(RoutingTest, APressOnAButtonDoesNotStartTheJoystick) {
    Press(kCentre);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_FALSE(joystick->IsPressed());
    EXPECT_EQ(ui.PressedObject(), &button->GetGameObject());
    Move(kCentre + glm::vec2(300.f, 0.f));  // dragging off the button never hands the touch over
    EXPECT_FALSE(joystick->IsPressed());
    Release();
    EXPECT_EQ(clicks, 0);  // released outside
    EXPECT_FALSE(button->IsPressed());

    Press(kBeside);
    EXPECT_TRUE(joystick->IsPressed());
    EXPECT_FALSE(button->IsPressed());
    Move(kCentre);  // over the button while the joystick holds the touch
    Release();
    EXPECT_EQ(clicks, 0);
}

TEST_F(RoutingTest, AButtonClicksOnReleaseInside) {
    Press(kCentre);
    EXPECT_EQ(clicks, 0);
    Move(kCentre + glm::vec2(90.f, 40.f));  // still inside
    Release();
    EXPECT_EQ(clicks, 1);
    // A tap that begins and ends within one frame clicks too.
    Frame([](Input& in) {
        in.PressPointer(kCentre);
        in.ReleasePointer();
    });
    EXPECT_EQ(clicks, 2);
}

TEST_F(RoutingTest, TheTopmostElementTakesTheTouch) {
    // A later sibling draws above; a label on it catches nothing; an image child hands its
    // touches to the nearest handler above it.
    Button* upper = AddButton("Upper", nullptr, {50.f, 0.f});
    int upperClicks = 0;
    upper->OnClick().Add([&] { ++upperClicks; });
    RectTransform* label =
        Element("Label", &upper->GetGameObject(), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    label->GetGameObject().AddComponent<Text>()->SetText("Go");
    RectTransform* icon =
        Element("Icon", &upper->GetGameObject(), glm::vec2(0.5f), glm::vec2(0.5f), {0.f, 0.f}, {40.f, 40.f});
    icon->GetGameObject().AddComponent<Image>();

    Tap(kCentre);  // in both buttons
    EXPECT_EQ(upperClicks, 1);
    Tap(kCentre + glm::vec2(50.f, 0.f));  // on the icon
    EXPECT_EQ(upperClicks, 2);
    Tap(kCentre + glm::vec2(-80.f, 0.f));  // only the lower button reaches here
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(upperClicks, 2);
}

TEST_F(RoutingTest, ACanvasOfHigherSortingOrderIsOnTopWhateverTheHierarchy) {
    GameObject* overlayObject = world.CreateObject("Overlay");
    auto* overlay = overlayObject->AddComponent<Canvas>();
    Button* front = AddButton("Front", overlayObject, {0.f, 0.f});
    int frontClicks = 0;
    front->OnClick().Add([&] { ++frontClicks; });

    // Created later, so above at equal order; a lower order puts it below.
    overlay->SetSortingOrder(-1);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(frontClicks, 0);
    canvas->SetSortingOrder(-2);
    Tap(kCentre);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(RoutingTest, GroupsDecideWhetherTouchesAreCaughtAndButtonsReact) {
    // A shop panel over everything: a full-window transparent blocker.
    RectTransform* shop = Element("Shop", nullptr, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    auto* group = shop->GetGameObject().AddComponent<CanvasGroup>();
    auto* blocker = shop->GetGameObject().AddComponent<Image>();
    blocker->SetColor({0.f, 0.f, 0.f, 0.f});

    Tap(kCentre);
    Tap(kBeside);
    EXPECT_EQ(clicks, 0);  // even fully transparent, the blocker catches
    EXPECT_FALSE(joystick->IsPressed());

    group->SetBlocksRaycasts(false);  // touches pass through the panel
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    Press(kBeside);
    EXPECT_TRUE(joystick->IsPressed());
    Release();

    group->SetBlocksRaycasts(true);
    blocker->SetRaycastTarget(false);  // a blocker that catches nothing
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
    blocker->SetRaycastTarget(true);
    blocker->SetEnabled(false);  // a disabled image catches nothing either
    Tap(kCentre);
    EXPECT_EQ(clicks, 3);
}

TEST_F(RoutingTest, ANonInteractableButtonStillCatchesButNeverClicks) {
    GameObject* panel = world.CreateObject("Panel", canvasObject);
    auto* group = panel->AddComponent<CanvasGroup>();
    button->GetTransform().SetParent(&panel->GetTransform(), false);

    group->SetInteractable(false);
    Press(kCentre);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(joystick->IsPressed());  // the button's image still takes the touch
    Release();
    EXPECT_EQ(clicks, 0);

    group->SetInteractable(true);
    button->SetInteractable(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, ButtonTintsItsImageByState) {
    auto* image = button->GetComponent<Image>();
    image->SetColor({1.f, 0.5f, 1.f, 1.f});
    auto colourDrawn = [&] {
        const UiDrawList& list = ui.BuildDrawList();
        // The joystick's background is hidden; the button's quad is the only one.
        EXPECT_EQ(list.vertices.size(), 4u);
        return list.vertices.empty() ? glm::vec4(-1.f) : list.vertices[0].color;
    };
    EXPECT_EQ(colourDrawn(), glm::vec4(1.f, 0.5f, 1.f, 1.f));
    Press(kCentre);
    EXPECT_NEAR(colourDrawn().g, 0.5f * 0.78f, 1e-5f);
    Release();
    EXPECT_EQ(colourDrawn(), glm::vec4(1.f, 0.5f, 1.f, 1.f));

    // A group that forbids interaction greys the button at the next frame.
    button->GetGameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    Frame();
    EXPECT_NEAR(colourDrawn().a, 0.5f, 1e-5f);
}

TEST_F(RoutingTest, GroupAlphaMultipliesThroughNestedGroups) {
    auto* outer = button->GetGameObject().AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    RectTransform* inner =
        Element("Inner", &button->GetGameObject(), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    inner->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* image = inner->GetGameObject().AddComponent<Image>();
    image->SetColor({1.f, 1.f, 1.f, 0.8f});

    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_NEAR(list.vertices[0].color.a, 0.5f, 1e-5f);  // the button's own image
    EXPECT_NEAR(list.vertices[4].color.a, 0.2f, 1e-5f);  // 0.8 × 0.5 × 0.5

    outer->SetAlpha(0.f);  // invisible, yet it still catches touches
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty());
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::test
