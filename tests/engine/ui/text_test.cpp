/*
 * Checks what a text element puts into the UI draw list: where glyph quads land, which atlas
 * texels they sample, how lines wrap or shrink, and how colour and effects reach the vertices. A
 * shared fixture centres one label in the window; its tests change the label, its rect or its
 * canvas, rebuild the draw list and measure the vertices, which come four per glyph. The last test
 * uses no fixture and builds a world whose asset folder lacks the default font, to count the log
 * lines that two builds leave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// Starts inverted, so the first vertex sets both corners. An empty list leaves it that way, with a
// width of about -2e9 that passes an upper limit, so a test with such a limit also needs a vertex
// count or a lower limit.
struct Bounds {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
};

Bounds BoundsOf(const UiDrawList& list) {
    Bounds b;
    for (const UiVertex& v : list.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

class TextTest : public UiTest {
protected:
    TextTest() {
        // 400 × 200 at the window's centre: window x 160..560, y 540..740.
        rect = Element("Label", nullptr, glm::vec2(0.5f), glm::vec2(0.5f), {0.f, 0.f}, {400.f, 200.f});
        label = rect->GetGameObject().AddComponent<Text>();
        // Pixel figures below rest on this size, such as the 37 px line height and the 40 px limit
        // for a single line.
        label->SetFontSize(32);
        label->SetText("Hello world");
    }

    RectTransform* rect = nullptr;
    Text* label = nullptr;
};

TEST_F(TextTest, EveryAlignmentKeepsTheGlyphQuadsInsideTheRectAgainstTheirEdges) {
    constexpr float kLeft = 160.f, kRight = 560.f, kTop = 540.f, kBottom = 740.f;
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(EnumToString(static_cast<TextAnchor>(a)));
        label->SetAlignment(static_cast<TextAnchor>(a));
        const UiDrawList& list = ui.BuildDrawList();
        ASSERT_EQ(list.vertices.size(), 10u * 4u);  // one quad per visible glyph, none for the space
        const Bounds b = BoundsOf(list);
        EXPECT_GE(b.min.x, kLeft);
        EXPECT_LE(b.max.x, kRight);
        EXPECT_GE(b.min.y, kTop);
        EXPECT_LE(b.max.y, kBottom);
        // The anchors run row by row: a = 5 gives column 5 % 3 = 2, the right edge, and row 5 / 3
        // = 1, the vertical middle.
        const int column = a % 3, row = a / 3;
        const float slackX = (kRight - kLeft) - (b.max.x - b.min.x);
        if (column == 0) {
            EXPECT_LT(b.min.x - kLeft, 4.f);
        }
        if (column == 1) {
            EXPECT_NEAR((b.min.x - kLeft) - (kRight - b.max.x), 0.f, 4.f);
        }
        if (column == 2) {
            EXPECT_LT(kRight - b.max.x, 4.f);
        }
        // With more than 100 px to spare, text in the wrong column would miss its 4 px tolerance
        // by far, so the column checks cannot pass by chance.
        EXPECT_GT(slackX, 100.f);  // the text is much narrower than the rect
        // The vertical limits are looser than the horizontal ones because a line is taller than
        // its ink: with no descender in the text, the space under the baseline stays empty.
        if (row == 0) {
            EXPECT_LT(b.min.y - kTop, 12.f);
        }
        if (row == 1) {
            EXPECT_NEAR((b.min.y - kTop) - (kBottom - b.max.y), 0.f, 12.f);
        }
        if (row == 2) {
            EXPECT_LT(kBottom - b.max.y, 12.f);
        }
    }
}

TEST_F(TextTest, GlyphsSampleTheAtlasAndSitOnWholePixels) {
    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    const auto& atlas = list.batches[0].texture;
    ASSERT_TRUE(atlas);
    for (const UiVertex& v : list.vertices) {
        EXPECT_EQ(v.position, glm::round(v.position));
        EXPECT_GE(v.uv.x, 0.f);
        EXPECT_LE(v.uv.y, 1.f);
    }
    // The first quad is the "H": its size in pixels equals its size in the atlas.
    const glm::vec2 size = list.vertices[2].position - list.vertices[0].position;
    // Vertices 0 and 2 are opposite corners of a quad, so the difference of their UVs times the
    // atlas size is the area sampled, in texels.
    const glm::vec2 texels = (list.vertices[2].uv - list.vertices[0].uv) *
                             glm::vec2(static_cast<float>(atlas->width), static_cast<float>(atlas->height));
    EXPECT_NEAR(size.x, texels.x, 1e-3f);
    EXPECT_NEAR(size.y, texels.y, 1e-3f);
    // Coverage was written where the quad samples.
    const int x = static_cast<int>(std::lround(list.vertices[0].uv.x * static_cast<float>(atlas->width)));
    const int y = static_cast<int>(std::lround(list.vertices[0].uv.y * static_cast<float>(atlas->height)));
    // Counts texels in the glyph's box whose alpha is above 128. The index picks the fourth byte
    // of an RGBA texel: x = 3, y = 2 in an atlas 256 wide gives (2 * 256 + 3) * 4 + 3 = 2063. The
    // casts in the loop limits truncate, which may drop a last row or column; the low threshold of
    // 20 allows for it.
    int covered = 0;
    for (int row = 0; row < static_cast<int>(texels.y); ++row)
        for (int col = 0; col < static_cast<int>(texels.x); ++col)
            covered += atlas->rgba[(static_cast<size_t>((y + row) * atlas->width + x + col)) * 4 + 3] > 128;
    EXPECT_GT(covered, 20);
}

TEST_F(TextTest, TheAtlasIsBakedAtTheCanvasScale) {
    const Bounds single = BoundsOf(ui.BuildDrawList());
    const auto singleAtlas = ui.BuildDrawList().batches[0].texture;
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetConstantScaleFactor(2.f);
    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_FALSE(list.batches.empty());
    EXPECT_NE(list.batches[0].texture, singleAtlas);  // a 64 px atlas, not a stretched 32 px one
    const Bounds doubled = BoundsOf(list);
    // Glyphs round to whole pixels separately at each scale, so the doubled width can differ from
    // twice the single width by a few pixels.
    EXPECT_NEAR(doubled.max.x - doubled.min.x, 2.f * (single.max.x - single.min.x), 3.f);
    const glm::vec2 quad = list.vertices[2].position - list.vertices[0].position;
    const glm::vec2 texels = (list.vertices[2].uv - list.vertices[0].uv) *
                             glm::vec2(static_cast<float>(list.batches[0].texture->width),
                                       static_cast<float>(list.batches[0].texture->height));
    EXPECT_NEAR(quad.x, texels.x, 1e-3f);  // one texel per pixel: crisp
}

TEST_F(TextTest, WrappingBreaksAtSpacesToFitTheWidth) {
    label->SetText("one two three four five six");
    rect->SetSizeDelta({150.f, 400.f});
    label->SetWrap(true);
    const UiDrawList& wrapped = ui.BuildDrawList();
    std::set<float> tops;
    for (size_t i = 0; i < wrapped.vertices.size(); i += 4)
        tops.insert(wrapped.vertices[i].position.y);
    const Bounds b = BoundsOf(wrapped);
    EXPECT_LE(b.max.x - b.min.x, 150.f);
    // The rect is 150 px wide around the window's centre at x = 360, so its left edge is at 285.
    EXPECT_GE(b.min.x, 360.f - 75.f);
    EXPECT_GT(tops.size(), 3u);  // several lines (glyph tops vary within a line too)

    label->SetWrap(false);
    const Bounds unwrapped = BoundsOf(ui.BuildDrawList());
    EXPECT_GT(unwrapped.max.x - unwrapped.min.x, 150.f);
    // A second line would add a 37 px line height to the ink of the first and go past 40.
    EXPECT_LT(unwrapped.max.y - unwrapped.min.y, 40.f);  // one line

    // A line feed always breaks.
    label->SetText("a\nb");
    const UiDrawList& two = ui.BuildDrawList();
    ASSERT_EQ(two.vertices.size(), 8u);
    // Baselines (the quads' lower edges) one line height apart: 32 px DejaVu Sans lines are 37 px.
    EXPECT_NEAR(two.vertices[6].position.y - two.vertices[2].position.y, 37.f, 1.f);
}

TEST_F(TextTest, ShrinkToFitDrawsALineTooWideForItsBoxSmallerAndWhole) {
    label->SetWrap(false);
    label->SetText("2,147,483,647");
    rect->SetSizeDelta({150.f, 60.f});
    const Bounds full = BoundsOf(ui.BuildDrawList());
    ASSERT_GT(full.max.x - full.min.x, 150.f) << "too wide at its font size";

    label->SetShrinkToFit(true);
    const UiDrawList& shrunk = ui.BuildDrawList();
    EXPECT_EQ(shrunk.vertices.size(), 13u * 4u) << "every character is still drawn";
    const Bounds b = BoundsOf(shrunk);
    EXPECT_LE(b.max.x - b.min.x, 150.f);
    EXPECT_GT(b.max.x - b.min.x, 120.f) << "only as much smaller as it must be";
    EXPECT_GE(b.min.x, 360.f - 75.f);

    // A text that fits keeps its size.
    label->SetText("12,345");
    // Measured with shrinking still on, then again with it off; equal extents show that the option
    // leaves a fitting text alone.
    const Bounds fits = BoundsOf(ui.BuildDrawList());
    label->SetShrinkToFit(false);
    const Bounds unshrunk = BoundsOf(ui.BuildDrawList());
    EXPECT_EQ(fits.max - fits.min, unshrunk.max - unshrunk.min);
}

TEST_F(TextTest, ColourAlphaAndShadowReachTheVertices) {
    label->SetText("Hi");
    label->SetColor({1.f, 0.f, 0.f, 0.5f});
    label->SetEffect(TextEffect::Shadow);
    label->SetEffectColor({0.f, 0.f, 0.f, 0.5f});
    label->SetEffectDistance({2.f, -2.f});
    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 16u);  // the shadow's two quads, then the text's
    // The effect's alpha is multiplied by the text's own: 0.5 × 0.5 = 0.25.
    EXPECT_EQ(list.vertices[0].color, glm::vec4(0.f, 0.f, 0.f, 0.25f));
    EXPECT_EQ(list.vertices[8].color, glm::vec4(1.f, 0.f, 0.f, 0.5f));
    // The effect distance counts y upwards while window y grows downwards, so (2, -2) becomes an
    // offset of (2, 2).
    EXPECT_EQ(list.vertices[0].position - list.vertices[8].position, glm::vec2(2.f, 2.f));  // down-right

    label->SetEffect(TextEffect::Outline);
    // Two glyphs, four vertices each, drawn five times over: the outline's copies and the text
    // itself make 40.
    EXPECT_EQ(ui.BuildDrawList().vertices.size(), 2u * 4u * 5u);
    label->SetAlpha(0.f);
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty());
}

TEST(TextFont, AMissingDefaultFontIsReportedOnceAndDrawsNothing) {
    World world(WorldOptions{"/nonexistent/assets"});
    RegisterUiTypes(TypeRegistry::Global());
    auto& ui = world.AddSystem<UiSystem>(world);
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    world.CreateObject("Label", canvas)->AddComponent<Text>()->SetText("x");
    // Created after the objects, so that what is counted comes from the two draw list builds and
    // not from the set-up.
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty());
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty());
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text,
              "Text \"Label\": /nonexistent/assets/fonts/DejaVuSans.ttf: file not found");
}

}  // namespace
}  // namespace engine::test
