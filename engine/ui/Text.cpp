/*
 * Turns a label's UTF-8 string into textured quads in two stages. Draw picks the glyph atlas for
 * the font size in window pixels and has Place break the text into lines and position the glyphs,
 * in pixels from the rectangle's top-left with y down. That placement is kept between frames and
 * redone only when its key changes, while the mapping to the window is worked out on each draw.
 * The placed glyphs point at entries of the atlas they were laid out with, so _placed,
 * _placedAtlas and _placedFor must change together.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/internal/Font.h"
#include "engine/ui/internal/UiDrawBuilder.h"

namespace engine {
namespace {

/// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes: 0xC3 >> 5 is 0x6, so
        // one follows. A stray continuation byte such as 0x80 matches no pattern and gives -1.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // Also catches a sequence cut off by the end of the string, which keeps the reads below in
        // bounds.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For C3 A9: 0xC3 & 0x1F is 3, then (3
        // << 6) | 0x29 gives U+00E9.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: C3 41
        // gives U+FFFD and then "A".
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// A half-open range of code point indices; the width is in pixels without trailing spaces.
struct Line {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.f;
};

}  // namespace

// The failure flag stops a missing default font from being loaded and logged again on each draw. A
// font set later still works, because _font is tested first.
Font* Text::ResolveFont() {
    if (_font) return _font.get();
    if (_fontFailed) return nullptr;
    try {
        _font = GetWorld().GetResources().Load<Font>(std::string(Font::DefaultName));
    } catch (const DataError& error) {
        _fontFailed = true;
        Log::Error(std::string("Text \"") + GetGameObject().Name() + "\": " + error.what());
    }
    return _font.get();
}

float Text::Place(GlyphAtlas& atlas, glm::vec2 pixelSize) {
    _placed.clear();
    const std::u32string codepoints = DecodeUtf8(_text);

    // Break into lines: at line feeds, and when wrapping, at the last space that keeps the line
    // within the width (inside a word when the word alone is too long).
    std::vector<Line> lines;
    // Each entry includes the kerning against the previous code point, except at the start and
    // after a line feed.
    std::vector<float> advance(codepoints.size(), 0.f);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const Glyph& glyph = atlas.Get(codepoints[i]);
        advance[i] = glyph.advance;
        if (i > 0 && codepoints[i - 1] != U'\n')
            advance[i] += atlas.Kerning(atlas.Get(codepoints[i - 1]), glyph);
    }
    // Trailing spaces are left out so that they neither shift centred or right-aligned lines nor
    // count towards the widest line.
    auto widthOf = [&](size_t begin, size_t end) {
        while (end > begin && codepoints[end - 1] == U' ')
            --end;
        float w = 0.f;
        for (size_t i = begin; i < end; ++i)
            w += advance[i];
        return w;
    };
    size_t begin = 0;
    float width = 0.f;
    size_t lastSpace = std::u32string::npos;
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const char32_t c = codepoints[i];
        if (c == U'\n') {
            lines.push_back({begin, i, widthOf(begin, i)});
            begin = i + 1;
            width = 0.f;
            lastSpace = std::u32string::npos;
            continue;
        }
        // A space never forces a break, and i > begin keeps at least one code point on a line even
        // in a zero-width rectangle. With advances of 10 and a width of 35, "ab cd" overflows at
        // "c" (30 + 10), so the first line ends after the space.
        if (_wrap && c != U' ' && i > begin && width + advance[i] > pixelSize.x) {
            const size_t breakAt = lastSpace != std::u32string::npos ? lastSpace + 1 : i;
            lines.push_back({begin, breakAt, widthOf(begin, breakAt)});
            begin = breakAt;
            width = 0.f;
            // Code points already passed since the break move to the new line; the current one is
            // added below.
            for (size_t k = begin; k < i; ++k)
                width += advance[k];
            lastSpace = std::u32string::npos;
        }
        if (c == U' ') lastSpace = i;
        width += advance[i];
    }
    // Runs even for an empty remainder, so there is at least one line and lines.size() - 1 cannot
    // wrap around.
    lines.push_back({begin, codepoints.size(), widthOf(begin, codepoints.size())});
    float widest = 0.f;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);

    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, giving column 2 and
    // row 1.
    const int column = static_cast<int>(_alignment) % 3;
    const int row = static_cast<int>(_alignment) / 3;
    const float lineStep = atlas.LineHeight() * _lineSpacing;
    const float blockHeight =
        atlas.Ascent() + atlas.Descent() + lineStep * static_cast<float>(lines.size() - 1);
    const float top = row == 0   ? 0.f
                      : row == 1 ? (pixelSize.y - blockHeight) * 0.5f
                                 : pixelSize.y - blockHeight;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const float left = column == 0   ? 0.f
                           : column == 1 ? (pixelSize.x - line.width) * 0.5f
                                         : pixelSize.x - line.width;
        const float baseline = std::round(top + atlas.Ascent() + lineStep * static_cast<float>(n));
        float pen = std::round(left);
        for (size_t i = line.begin; i < line.end; ++i) {
            // The difference is the kerning alone, applied before the glyph is placed; the first
            // glyph of a line has no neighbour to kern against.
            if (i > line.begin) pen += advance[i] - atlas.Get(codepoints[i]).advance;  // kerning
            const Glyph& glyph = atlas.Get(codepoints[i]);
            // Glyphs without a bitmap only move the pen.
            if (glyph.width > 0 && glyph.height > 0)
                _placed.push_back({{std::round(pen) + glyph.offsetX, baseline + glyph.offsetY}, &glyph});
            pen += glyph.advance;
        }
    }
    return widest;
}

void Text::Draw(UiDrawBuilder& builder, const UiLayout& layout, float groupAlpha) {
    const glm::vec4 color = DrawColor(groupAlpha);
    // Tested before the font is resolved, so an invisible or empty label does not trigger a load.
    if (color.a <= 0.f || _text.empty()) return;
    Font* font = ResolveFont();
    if (!font) return;

    const float scale = layout.canvasScale;
    const int pixelFontSize = static_cast<int>(std::lround(static_cast<float>(_fontSize) * scale));
    GlyphAtlas& sized = font->AtlasFor(pixelFontSize);
    const glm::vec2 pixelSize = layout.rect.size * scale;
    // The key holds the full-size atlas even when the text ends up shrunk, so a shrunk placement
    // is reused too. The rectangle's position is absent, so moving a label does not lay it out
    // again.
    LayoutKey key{_text, &sized, pixelSize, _alignment, _wrap, _lineSpacing, _shrinkToFit};
    if (!(key == _placedFor)) {
        _placedAtlas = &sized;
        const float widest = Place(sized, pixelSize);
        // The first guess is proportional: 30 pixels with a widest line of 240 in a width of 200
        // starts at 25. Each try wraps the text anew, and size 1 is accepted even if it still
        // overflows.
        if (_shrinkToFit && widest > pixelSize.x && pixelSize.x > 0.f) {
            // Widths scale with the size nearly in proportion; hinting and kerning can leave a
            // pixel over, so step down until the longest line fits.
            int shrunk =
                std::max(1, static_cast<int>(static_cast<float>(pixelFontSize) * pixelSize.x / widest));
            for (;; --shrunk) {
                _placedAtlas = &font->AtlasFor(shrunk);
                if (Place(*_placedAtlas, pixelSize) <= pixelSize.x || shrunk == 1) break;
            }
        }
        _placedFor = std::move(key);
    }
    GlyphAtlas& atlas = *_placedAtlas;

    // From pixels below the rectangle's top-left corner to the element's own space.
    const glm::vec2 topLeft(layout.rect.min.x, layout.rect.Max().y);
    auto toLocal = [&](glm::vec2 p) { return topLeft + glm::vec2(p.x, -p.y) / scale; };
    // Whole-pixel placement keeps the glyphs crisp when nothing scales or turns the label.
    glm::vec2 snap(0.f);
    // One shift for the whole label: a corner at (10.3, 20.6) gives (-0.3, 0.4), which keeps the
    // glyph spacing intact.
    if (layout.IsUnscaled()) {
        const glm::vec2 corner = layout.ToWindow(topLeft);
        snap = glm::round(corner) - corner;
    }

    const std::shared_ptr<const UiTexture> texture = atlas.Texture();
    const glm::vec2 texelSize(1.f / static_cast<float>(atlas.Texture()->width),
                              1.f / static_cast<float>(atlas.Texture()->height));
    // The offset is added in the element's own space, before the window transform, so a shadow or
    // outline turns and scales with the label.
    auto emit = [&](glm::vec2 offset, const glm::vec4& tint) {
        for (const PlacedGlyph& placed : _placed) {
            const Glyph& g = *placed.glyph;
            const glm::vec2 size(static_cast<float>(g.width), static_cast<float>(g.height));
            const glm::vec2 uv0 = glm::vec2(static_cast<float>(g.x), static_cast<float>(g.y)) * texelSize;
            const glm::vec2 uv1 = uv0 + size * texelSize;
            auto corner = [&](glm::vec2 p, glm::vec2 uv) {
                return UiVertex{layout.ToWindow(toLocal(placed.position + p) + offset) + snap, uv, tint};
            };
            const UiVertex quad[4] = {corner({0.f, 0.f}, uv0), corner({size.x, 0.f}, {uv1.x, uv0.y}),
                                      corner(size, uv1), corner({0.f, size.y}, {uv0.x, uv1.y})};
            builder.AddQuad(texture, quad);
        }
    };
    if (_effect != TextEffect::None) {
        glm::vec4 effectColor = _effectColor.ToVec4();
        // Makes the effect fade with the text: an effect alpha of 0.5 on text at 0.8 is drawn at
        // 0.4.
        effectColor.a *= color.a;
        const glm::vec2 d = _effectDistance;
        if (_effect == TextEffect::Shadow) {
            emit(d, effectColor);
        } else {
            // The outline is four copies shifted along the diagonals.
            for (const glm::vec2 offset :
                 {glm::vec2(d.x, d.y), glm::vec2(-d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, -d.y)})
                emit(offset, effectColor);
        }
    }
    // Emitted last so that the text lies over its shadow or outline.
    emit(glm::vec2(0.f), color);
}

}  // namespace engine
