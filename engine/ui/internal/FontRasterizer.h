#pragma once
// One TrueType face: metrics and glyph coverage bitmaps. The rasterising library stays inside
// FontRasterizer.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontRasterizer {
public:
    /// Vertical metrics in font units; descent is negative.
    struct VerticalMetrics {
        float ascent = 0.f;
        float descent = 0.f;
        float lineGap = 0.f;
    };
    /// Advance in font units; bitmap box in pixels at the given scale, y down from the baseline.
    struct GlyphMetrics {
        float advance = 0.f;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    /// Keeps the file bytes, checked first; Valid() is false when they are not a TrueType font
    /// that can be read safely, and Problem() says why.
    explicit FontRasterizer(std::vector<uint8_t> data);
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    bool Valid() const { return _face != nullptr; }
    const std::string& Problem() const { return _problem; }
    /// Font units to pixels for an em `pixels` high.
    float ScaleForEm(float pixels) const;
    VerticalMetrics Metrics() const;
    /// The glyph of a code point; 0 (the font's missing-glyph box) when the font has none.
    int GlyphIndex(char32_t codepoint) const;
    GlyphMetrics Glyph(int glyph, float scale) const;
    /// Extra advance between two glyphs, in font units.
    float Kerning(int first, int second) const;
    /// Writes the glyph's coverage (0..255) into a width × height area of `out` with row `stride`.
    void Rasterize(int glyph, float scale, uint8_t* out, int width, int height, int stride) const;

private:
    struct Face;
    /// The glyph, or 0 (the missing-glyph box) when the font has no such glyph.
    int Checked(int glyph) const;

    std::vector<uint8_t> _data;
    std::unique_ptr<Face> _face;
    std::string _problem;
    int _glyphCount = 0;
};

}  // namespace engine
