#pragma once
// TrueType fonts for UI text, loaded by resource name from assets/fonts/<Name>.ttf, and their
// glyph atlases: one per pixel size, each glyph rendered into it on first use.
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class FontRasterizer;

/// One glyph of an atlas. Offsets lead from the pen position on the baseline to the bitmap's
/// top-left corner, in pixels with y down.
struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels
    float offsetX = 0.f, offsetY = 0.f;
    float advance = 0.f;
    int index = 0;  // the font's glyph number, for kerning
};

class GlyphAtlas {
public:
    GlyphAtlas(const FontRasterizer& face, int pixelSize);

    /// Pixels per em.
    int PixelSize() const { return _pixelSize; }
    /// Pixels above the baseline.
    float Ascent() const { return _ascent; }
    /// Pixels below the baseline (positive).
    float Descent() const { return _descent; }
    /// Baseline to baseline.
    float LineHeight() const { return _lineHeight; }
    /// The glyph of a code point, rendered into the texture when first asked for.
    const Glyph& Get(char32_t codepoint);
    /// Extra advance between two neighbouring glyphs, in pixels.
    float Kerning(const Glyph& first, const Glyph& second) const;
    /// White pixels whose alpha is the coverage; its version changes when glyphs are added.
    const std::shared_ptr<UiTexture>& Texture() const { return _texture; }

private:
    /// Finds room for a w × h bitmap (shelf packing, growing the texture downwards).
    bool Reserve(int w, int h, int& x, int& y);

    const FontRasterizer& _face;
    int _pixelSize;
    float _scale;
    float _ascent;
    float _descent;
    float _lineHeight;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::shared_ptr<UiTexture> _texture;
    int _shelfX = 1;
    int _shelfY = 1;
    int _shelfHeight = 0;
    bool _fullReported = false;
};

class Font : public Asset {
public:
    /// The face used by labels that name none.
    static constexpr std::string_view DefaultName = "DejaVuSans";

    /// Takes TrueType file bytes; Valid() is false when they are not a font.
    explicit Font(std::vector<uint8_t> data);
    ~Font() override;

    /// Reads a TrueType file; throws DataError naming it when unreadable or not a font.
    static std::shared_ptr<Font> LoadFile(const std::filesystem::path& path);

    bool Valid() const;
    /// The atlas for text drawn at `pixelSize` pixels per em (at least 1), created on first use.
    GlyphAtlas& AtlasFor(int pixelSize);

private:
    std::unique_ptr<FontRasterizer> _face;
    std::map<int, std::unique_ptr<GlyphAtlas>> _atlases;
};

}  // namespace engine
