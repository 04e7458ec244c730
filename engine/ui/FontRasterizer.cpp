/*
 * Wraps stb_truetype for measuring and drawing glyphs. The constructor checks the bytes,
 * initialises the library and sets _face only when both succeed; otherwise _problem holds the
 * reason and _face stays empty. The metric and drawing methods dereference _face, so they may be
 * called only after a successful construction.
 */
#include "engine/ui/internal/FontRasterizer.h"

#include "engine/ui/internal/TrueTypeCheck.h"

// The rasteriser's functions are static to this file, so no other module's copy can clash with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// Defined here so that the library's type stays out of the header.
struct FontRasterizer::Face {
    stbtt_fontinfo info{};
};

FontRasterizer::FontRasterizer(std::vector<uint8_t> data) : _data(std::move(data)) {
    // The rasteriser trusts every offset in the file: nothing reaches it unchecked.
    if (std::optional<std::string> problem = TrueTypeProblem(_data)) {
        _problem = std::move(*problem);
        return;
    }
    auto face = std::make_unique<Face>();
    // The library keeps a pointer to these bytes, so _data must not change or be reallocated while
    // _face is in use.
    if (!stbtt_InitFont(&face->info, _data.data(), 0)) {
        _problem = "no Unicode character map";
        return;
    }
    // Its positioning-table reader follows offsets unchecked; kerning comes from the checked
    // 'kern' table instead.
    face->info.gpos = 0;
    _glyphCount = face->info.numGlyphs;
    _face = std::move(face);
}

int FontRasterizer::Checked(int glyph) const {
    // An index out of range becomes 0, the font's missing glyph: with 100 glyphs, 99 stays and 100
    // becomes 0.
    return glyph >= 0 && glyph < _glyphCount ? glyph : 0;
}

// Placed where Face is a complete type, which destroying it requires.
FontRasterizer::~FontRasterizer() = default;

float FontRasterizer::ScaleForEm(float pixels) const {
    // With 1000 units per em, 20 pixels give a scale of 0.02.
    return stbtt_ScaleForMappingEmToPixels(&_face->info, pixels);
}

FontRasterizer::VerticalMetrics FontRasterizer::Metrics() const {
    int ascent = 0, descent = 0, lineGap = 0;
    // These are unscaled font units; the caller multiplies them by its own scale.
    stbtt_GetFontVMetrics(&_face->info, &ascent, &descent, &lineGap);
    return {static_cast<float>(ascent), static_cast<float>(descent), static_cast<float>(lineGap)};
}

int FontRasterizer::GlyphIndex(char32_t codepoint) const {
    return Checked(stbtt_FindGlyphIndex(&_face->info, static_cast<int>(codepoint)));
}

FontRasterizer::GlyphMetrics FontRasterizer::Glyph(int glyph, float scale) const {
    GlyphMetrics metrics;
    int advance = 0, leftBearing = 0;
    glyph = Checked(glyph);
    stbtt_GetGlyphHMetrics(&_face->info, glyph, &advance, &leftBearing);
    metrics.advance = static_cast<float>(advance);
    // The box is in pixels with y down from the baseline, so y0 is usually negative.
    stbtt_GetGlyphBitmapBox(&_face->info, glyph, scale, scale, &metrics.x0, &metrics.y0, &metrics.x1,
                            &metrics.y1);
    return metrics;
}

float FontRasterizer::Kerning(int first, int second) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_face->info, Checked(first), Checked(second)));
}

// Writes one coverage byte per pixel; out must have room for height rows of stride bytes.
void FontRasterizer::Rasterize(int glyph, float scale, uint8_t* out, int width, int height,
                               int stride) const {
    stbtt_MakeGlyphBitmap(&_face->info, out, width, height, stride, scale, scale, Checked(glyph));
}

}  // namespace engine
