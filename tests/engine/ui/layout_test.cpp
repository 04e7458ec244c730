#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScaleToFit.h"

namespace engine::test {
namespace {

using LayoutTest = UiTest;

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(LayoutTest, ADensityIndependentCanvasKeepsItsUnitsTheSameSizeInDp) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaleMode::DensityIndependent);
    scaler->SetUnitsPerDp(3.f);
    // A 144 × 144 unit button (48 dp) 24 units in from the top-right corner.
    RectTransform* badge =
        Element("Badge", nullptr, {1.f, 1.f}, {1.f, 1.f}, {-24.f, -24.f}, {144.f, 144.f}, {1.f, 1.f});

    struct Case {
        int width, height;
        float reportedPixelsPerDp;  // 0: the platform reports none
        float pixelsPerDp;
    };
    const Case cases[] = {
        {1080, 1920, 0.f, 3.f},                            // no density: the short side is 360 dp
        {360, 640, 0.f, 1.f},     {2340, 1080, 0.f, 3.f},  // landscape: the short side still decides
        {2560, 1440, 0.f, 4.f},   {1280, 720, 1.f, 1.f},   // a desktop at 96 dpi: 720 dp across
        {1440, 3120, 3.5f, 3.5f},                          // a phone's reported density: 411 dp across
        {400, 700, 2.f, 1.25f},  // too dense for the window: the short side keeps 320 dp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " reported " << c.reportedPixelsPerDp);
        world.GetScreen().Resize(c.width, c.height);
        world.GetScreen().SetReportedPixelsPerDp(c.reportedPixelsPerDp);
        const float scale = c.pixelsPerDp / 3.f;
        EXPECT_NEAR(canvas->ScaleFactor(), scale, 1e-5f);
        ExpectNear(canvas->Size(),
                   glm::vec2(static_cast<float>(c.width), static_cast<float>(c.height)) / scale, 1e-2f);
        const UiRect r = badge->Rect();
        const glm::vec2 topRight = badge->LocalToWindow({r.Max().x, r.Max().y});
        const glm::vec2 bottomLeft = badge->LocalToWindow(r.min);
        ExpectNear(topRight, {static_cast<float>(c.width) - 8.f * c.pixelsPerDp, 8.f * c.pixelsPerDp}, 1e-2f);
        // 48 dp a side at every size.
        ExpectNear((bottomLeft - topRight) / c.pixelsPerDp, glm::vec2(-48.f, 48.f), 1e-3f);
    }
}

TEST_F(LayoutTest, AnElementThatKeepsToTheSafeAreaAnchorsInsideTheInsets) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    scaler->SetConstantScaleFactor(2.f);
    // A notch of 80 pixels at the top, a gesture bar of 40 at the bottom, 10 on the left.
    world.GetScreen().SetSafeAreaInsets({10.f, 80.f, 0.f, 40.f});
    RectTransform* safe = Element("Safe", nullptr, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    safe->SetKeepsToSafeArea(true);
    RectTransform* corner = Element("Corner", &safe->GetGameObject(), {0.f, 1.f}, {0.f, 1.f}, {0.f, 0.f},
                                    {20.f, 20.f}, {0.f, 1.f});
    RectTransform* backdrop = Element("Backdrop", nullptr, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    // The safe element spans the window less the insets; its top-left child sits at the corner.
    ExpectNear(safe->Rect().size, glm::vec2(720.f - 10.f, 1280.f - 120.f) / 2.f);
    ExpectNear(corner->LocalToWindow({0.f, 0.f}), {10.f, 80.f});
    // A layer that does not keep to it still covers the whole window.
    ExpectNear(backdrop->Rect().size, glm::vec2(720.f, 1280.f) / 2.f);

    // Insets that would take more than half a side are shrunk, and negative ones count as none.
    world.GetScreen().SetSafeAreaInsets({-5.f, 1000.f, 0.f, 1000.f});
    const ScreenInsets kept = world.GetScreen().SafeAreaInsets();
    EXPECT_FLOAT_EQ(kept.left, 0.f);
    EXPECT_FLOAT_EQ(kept.top + kept.bottom, 640.f);
    ExpectNear(safe->Rect().size, glm::vec2(360.f, 320.f));
}

TEST_F(LayoutTest, AConstantScaleOfOneMapsAnchoredPositionsToPixels) {
    // Anchored at the bottom-left corner, an anchored position is a pixel position with y up.
    RectTransform* marker = Element("Marker", nullptr, {0.f, 0.f}, {0.f, 0.f}, {100.f, 200.f}, {10.f, 10.f});
    ExpectNear(marker->LocalToWindow({0.f, 0.f}), {100.f, 1280.f - 200.f});
    // And back: the anchored position that puts the pivot on a pixel.
    ExpectNear(marker->AnchoredPositionAtWindowPoint({640.f, 80.f}), {640.f, 1200.f});
}

TEST_F(LayoutTest, StretchedAnchorsPivotRotationAndScaleCompose) {
    // A panel inset 10 units from every edge of the canvas.
    RectTransform* panel = Element("Panel", nullptr, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {-20.f, -20.f});
    ExpectNear(panel->Rect().size, {700.f, 1260.f});
    // A child pinned to the panel's bottom edge, pivot at its own bottom-left.
    RectTransform* bar =
        Element("Bar", &panel->GetGameObject(), {0.f, 0.f}, {1.f, 0.f}, {0.f, 5.f}, {0.f, 40.f}, {0.f, 0.f});
    ExpectNear(bar->LocalToWindow({0.f, 0.f}), {10.f, 1280.f - 10.f - 5.f});
    ExpectNear(bar->Rect().size, {700.f, 40.f});

    // Halving the panel's scale shrinks the bar about the panel's pivot (the window centre).
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1.f});
    ExpectNear(bar->LocalToWindow({0.f, 0.f}), {360.f - 175.f, 640.f + (630.f - 5.f) * 0.5f});
    EXPECT_FALSE(bar->Layout().IsUnscaled());

    // A quarter turn (counter-clockwise on screen) of an element about its centre.
    panel->GetTransform().SetLocalScale({1.f, 1.f, 1.f});
    RectTransform* arrow =
        Element("Arrow", nullptr, glm::vec2(0.5f), glm::vec2(0.5f), {0.f, 0.f}, {100.f, 20.f});
    arrow->GetTransform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    const glm::vec2 tip = arrow->LocalToWindow({50.f, 0.f});
    EXPECT_NEAR(tip.x, 360.f, 1e-3f);
    EXPECT_NEAR(std::abs(tip.y - 640.f), 50.f, 1e-3f);
}

TEST_F(LayoutTest, WindowPointsConvertToLocalPointsAndBack) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    scaler->SetConstantScaleFactor(2.f);
    RectTransform* box = Element("Box", nullptr, {0.f, 1.f}, {0.f, 1.f}, {50.f, -50.f}, {40.f, 40.f});
    glm::vec2 local;
    ASSERT_TRUE(box->WindowToLocal({100.f, 100.f}, local));  // the box's centre
    ExpectNear(local, {0.f, 0.f});
    ASSERT_TRUE(box->WindowToLocal({140.f, 60.f}, local));  // its top-right corner
    ExpectNear(local, {20.f, 20.f});
    EXPECT_TRUE(box->ContainsWindowPoint({140.f, 60.f}));
    EXPECT_FALSE(box->ContainsWindowPoint({141.f, 100.f}));
    glm::vec2 inCanvas;
    ASSERT_TRUE(canvas->WindowToCanvas({360.f, 640.f}, inCanvas));
    ExpectNear(inCanvas, {0.f, 0.f});
    ExpectNear(canvas->CanvasToWindow({-180.f, 320.f}), {0.f, 0.f});

    box->GetTransform().SetLocalScale({0.f, 0.f, 1.f});  // collapsed: nothing maps into it
    EXPECT_FALSE(box->WindowToLocal({100.f, 100.f}, local));
    EXPECT_FALSE(box->ContainsWindowPoint({100.f, 100.f}));
}

TEST(UiCanvases, ThoseMadeBeforeTheSystemAndThoseReactivatedAreDrawnInHierarchyOrder) {
    RegisterUiTypes(TypeRegistry::Global());
    World world;
    auto addCanvas = [&](const char* name, Color color) {
        GameObject* object = world.CreateObject(name);
        object->AddComponent<Canvas>();
        world.CreateObject("Image", object)->AddComponent<Image>()->SetColor(color);
        return object;
    };
    GameObject* early = addCanvas("Early", {1.f, 0.f, 0.f, 1.f});
    auto& ui = world.AddSystem<UiSystem>(world);
    addCanvas("Late", {0.f, 1.f, 0.f, 1.f});
    auto colours = [&] {
        std::vector<glm::vec4> out;
        const UiDrawList& list = ui.BuildDrawList();
        for (size_t i = 0; i < list.vertices.size(); i += 4)
            out.push_back(list.vertices[i].color);
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<glm::vec4>{{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}}));
    early->SetActive(false);
    EXPECT_EQ(colours(), (std::vector<glm::vec4>{{0.f, 1.f, 0.f, 1.f}}));
    early->SetActive(true);  // back, and still below the later canvas
    EXPECT_EQ(colours(), (std::vector<glm::vec4>{{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}}));
    early->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(colours().size(), 1u);
}

TEST_F(LayoutTest, ScaleToFitShrinksAPanelIntoShortOrNarrowWindowsAndNeverGrowsIt) {
    // A panel 1000 x 1400 units with a 24-unit margin, in a stretched container on a canvas of
    // one unit a pixel.
    RectTransform* fit = Element("Fit", nullptr, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    auto* fitter = fit->GetGameObject().AddComponent<ScaleToFit>();
    fitter->SetContentSize({1000.f, 1400.f});
    fitter->SetMargin(24.f);
    Element("Panel", &fit->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 1400.f});
    const struct {
        int width, height;
        float scale;
    } cases[] = {
        {1280, 720, (720.f - 48.f) / 1400.f},  // landscape: the height decides
        {400, 2000, (400.f - 48.f) / 1000.f},  // tall and narrow: the width decides
        {2560, 3000, 1.f},                     // room to spare: full size
        {40, 40, 0.f},                         // no room at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        world.GetScreen().Resize(c.width, c.height);
        world.RunFrame(1.0 / 60.0);
        EXPECT_NEAR(fit->GetTransform().LocalScale().x, c.scale, 1e-5f);
        EXPECT_NEAR(fit->GetTransform().LocalScale().y, c.scale, 1e-5f);
        if (c.scale > 0.f) {
            const UiLayout panel = ComputeLayout(*world.Find("Panel"));
            const glm::vec2 low = panel.ToWindow({panel.rect.min.x, panel.rect.Max().y});
            const glm::vec2 high = panel.ToWindow({panel.rect.Max().x, panel.rect.min.y});
            EXPECT_GE(std::min(low.x, low.y), 24.f - 1e-3f) << "inside the margin";
            EXPECT_LE(high.x, static_cast<float>(c.width) - 24.f + 1e-3f);
            EXPECT_LE(high.y, static_cast<float>(c.height) - 24.f + 1e-3f);
        }
    }
}

}  // namespace
}  // namespace engine::test
