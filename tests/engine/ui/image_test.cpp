/*
 * Checks what an Image adds to the UI draw list: the vertices of trimmed and radial fills, their
 * texture coordinates, and the batches formed by texture. Tests change the fixture's one centred
 * image, or add elements next to it, then rebuild the list and compare vertices in window pixels,
 * where y grows downwards. Sprites come through the world's resource cache, which reads from the
 * asset directory given to the base fixture. The order of vertices matters in the radial tests,
 * since a fan starts at its centre.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace engine::test {
namespace {

class ImageTest : public UiTest {
protected:
    ImageTest() : UiTest(HUNTFIELD_SOURCE_DIR "/tests/engine/ui/assets") {
        // A 200 × 100 image whose centre is the window's centre: window x 260..460, y 590..690.
        rect = Element("Bar", nullptr, glm::vec2(0.5f), glm::vec2(0.5f), {0.f, 0.f}, {200.f, 100.f});
        image = rect->GetGameObject().AddComponent<Image>();
    }

    // Builds the draw list anew on each call, so a setter called just before is reflected in the
    // result. Vertex order is kept because the radial test compares point by point.
    std::vector<glm::vec2> Positions() {
        std::vector<glm::vec2> out;
        for (const UiVertex& v : ui.BuildDrawList().vertices)
            out.push_back(v.position);
        return out;
    }

    RectTransform* rect = nullptr;
    Image* image = nullptr;
};

// Compares each axis on its own, so the tolerance is a square around the point and not a radius.
MATCHER_P2(Near, point, tolerance, "") {
    return std::abs(arg.x - point.x) <= tolerance && std::abs(arg.y - point.y) <= tolerance;
}

// Out-of-range amounts are clamped on the way in: 1.7 reads back as 1 and -0.2 as 0.
TEST_F(ImageTest, FillAmountIsKeptWithinZeroAndOne) {
    image->SetFillAmount(1.7f);
    EXPECT_EQ(image->FillAmount(), 1.f);
    image->SetFillAmount(-0.2f);
    EXPECT_EQ(image->FillAmount(), 0.f);
    image->SetFillAmount(0.3f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.3f);
}

TEST_F(ImageTest, HorizontalAndVerticalFillsTrimTheQuadAndItsTexture) {
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    float right = 0.f, maxU = 0.f;
    for (const UiVertex& v : list.vertices) {
        right = std::max(right, v.position.x);
        maxU = std::max(maxU, v.uv.x);
    }
    // No origin has been set yet, so this also pins the default, which fills from the left. A
    // quarter of 200 is 50 pixels, and u stops at 0.25, so the texture is cropped and not
    // squeezed.
    EXPECT_NEAR(right, 260.f + 50.f, 1e-3f);
    EXPECT_NEAR(maxU, 0.25f, 1e-6f);

    image->SetFillOrigin(1);  // from the right
    // Starts far outside the window, so an empty draw list would fail the check below instead of
    // passing it.
    float left = 1e9f;
    for (glm::vec2 p : Positions())
        left = std::min(left, p.x);
    EXPECT_NEAR(left, 460.f - 50.f, 1e-3f);

    image->SetFillMethod(FillMethod::Vertical);
    image->SetFillOrigin(0);  // from the bottom
    float top = 1e9f;
    for (glm::vec2 p : Positions())
        top = std::min(top, p.y);
    // A quarter of the 100 pixel height is 25, so the top edge sits at 665 while the bottom stays
    // at 690.
    EXPECT_NEAR(top, 690.f - 25.f, 1e-3f);

    image->SetFillAmount(0.f);  // an empty fill draws nothing
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty());
}

TEST_F(ImageTest, RadialFillSweepsAFanFromTheCentre) {
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(2);  // from the top
    image->SetFillAmount(0.25f);

    // A quarter clockwise from the top is the top-right quadrant: centre, top middle, the
    // corner, right middle.
    EXPECT_THAT(Positions(), testing::ElementsAre(
                                 Near(glm::vec2(360.f, 640.f), 1e-3f), Near(glm::vec2(360.f, 590.f), 1e-3f),
                                 Near(glm::vec2(460.f, 590.f), 1e-3f), Near(glm::vec2(460.f, 640.f), 1e-3f)));
    const UiDrawList& quarter = ui.BuildDrawList();
    // A fan of n vertices makes n - 2 triangles, so four vertices need 2 × 3 indices.
    EXPECT_EQ(quarter.indices.size(), 6u);  // two triangles
    // Vertex 2 is the top-right corner, which must keep the full image's coordinate there: u = 1,
    // v = 0 at the top.
    EXPECT_NEAR(quarter.vertices[2].uv.x, 1.f, 1e-6f);
    EXPECT_NEAR(quarter.vertices[2].uv.y, 0.f, 1e-6f);

    // An eighth counter-clockwise from the bottom reaches the bottom-right corner.
    image->SetFillOrigin(0);
    // The sweep is measured in the rectangle's own proportions, not in screen angles. A true 45°
    // from the bottom of this 200 × 100 image would meet the edge at x = 410, while the expected
    // point is the corner at x = 460.
    image->SetFillClockwise(false);
    image->SetFillAmount(0.125f);
    EXPECT_THAT(Positions(), testing::ElementsAre(Near(glm::vec2(360.f, 640.f), 1e-3f),
                                                  Near(glm::vec2(360.f, 690.f), 1e-3f),
                                                  Near(glm::vec2(460.f, 690.f), 1e-3f)));

    // A full sweep passes all four corners and closes where it began.
    image->SetFillAmount(1.f);
    const std::vector<glm::vec2> full = Positions();
    // Centre, starting point, four corners and end point make seven vertices, hence five triangles
    // and 15 indices.
    ASSERT_EQ(full.size(), 7u);
    EXPECT_THAT(full[1], Near(full[6], 1e-3f));
    EXPECT_EQ(ui.BuildDrawList().indices.size(), 15u);

    image->SetFillAmount(0.f);
    EXPECT_TRUE(Positions().empty());
}

TEST_F(ImageTest, SpritesLoadByResourceNameAndKeepTheirAspectWhenAsked) {
    auto sprite = world.GetResources().Load<Sprite>("TwoPixels");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Size(), glm::vec2(2.f, 1.f));
    const std::vector<uint8_t> pixels(sprite->Texture()->rgba.begin(), sprite->Texture()->rgba.end());
    // One opaque red pixel, then a blue one at alpha 128. Blue stays at 255, so colour is not
    // premultiplied by alpha on loading.
    EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_EQ(world.GetResources().Load<Sprite>("TwoPixels"), sprite);  // loaded once

    image->SetSprite(sprite);
    // A square rectangle around a 2:1 sprite forces the aspect rule to shrink one side, here the
    // height.
    rect->SetSizeDelta({100.f, 100.f});
    image->SetPreserveAspect(true);
    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, sprite->Texture());
    float top = 1e9f, bottom = -1e9f;
    for (const UiVertex& v : list.vertices) {
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    EXPECT_NEAR(top, 640.f - 25.f, 1e-3f);  // 100 wide, so 50 high, centred
    EXPECT_NEAR(bottom, 640.f + 25.f, 1e-3f);
}

TEST_F(ImageTest, ABadSpriteFileIsADataErrorNamingIt) {
    // Returns a plain text when nothing is thrown, so a load that wrongly succeeds shows up as a
    // readable mismatch. Exceptions other than DataError escape and fail the test.
    auto messageOf = [&](const std::string& name) {
        try {
            world.GetResources().Load<Sprite>(name);
        } catch (const DataError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_THAT(messageOf("Broken"), testing::HasSubstr("sprites/Broken.png: not a PNG image"));
    EXPECT_THAT(messageOf("Missing"), testing::HasSubstr("sprites/Missing.png: file not found"));
}

TEST_F(ImageTest, ImagesAndColoursBatchByTexture) {
    auto sprite = world.GetResources().Load<Sprite>("TwoPixels");
    for (int i = 0; i < 3; ++i)
        Element("Plain" + std::to_string(i), nullptr, glm::vec2(0.5f), glm::vec2(0.5f), {0.f, 0.f},
                {10.f, 10.f})
            ->GetGameObject()
            .AddComponent<Image>();
    // Added after the plain images, so it is drawn last and does not split their batch.
    Element("Icon", nullptr, glm::vec2(0.5f), glm::vec2(0.5f), {0.f, 0.f}, {10.f, 10.f})
        ->GetGameObject()
        .AddComponent<Image>()
        ->SetSprite(sprite);
    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.batches.size(), 2u);  // four plain quads in one batch, then the sprite
    EXPECT_EQ(list.batches[0].texture, nullptr);
    // The fixture's own image is the fourth plain quad: 4 quads × 6 indices = 24, which is also
    // where the sprite's batch begins.
    EXPECT_EQ(list.batches[0].indexCount, 24u);
    EXPECT_EQ(list.batches[1].firstIndex, 24u);
    EXPECT_EQ(list.batches[1].texture, sprite->Texture());
}

}  // namespace
}  // namespace engine::test
