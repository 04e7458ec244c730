/*
 * Loads a font file and keeps one glyph atlas per pixel size. AtlasFor creates an atlas on the
 * first request for its size; Get then rasterizes a code point once, asks Reserve for a cell,
 * copies the coverage into the texture's alpha and caches the glyph. The texture's version rises
 * with each glyph drawn, which marks its pixels as changed.
 */
#include "engine/ui/internal/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/ui/internal/FontRasterizer.h"

namespace engine {
namespace {

// Far above any font the game ships (under 1 MB each).
constexpr size_t kMaxFontBytes = 64u << 20;

// Empty pixels around each glyph, so that filtered sampling at its edge does not pick up a
// neighbour.
constexpr int kPadding = 1;
constexpr int kMaxAtlasSide = 4096;

// Smallest power of two not below v: 17 gives 32, and 0 gives 1.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const FontRasterizer& face, int pixelSize)
    : _face(face),
      _pixelSize(std::max(1, pixelSize)),
      _scale(face.ScaleForEm(static_cast<float>(_pixelSize))) {
    const auto metrics = face.Metrics();
    _ascent = metrics.ascent * _scale;
    // Descent is normally negative in font units. Ascent 800, descent -200 and gap 90 at scale
    // 0.02 give 16, 4 and a line height of 21.8.
    _descent = -metrics.descent * _scale;
    _lineHeight = (metrics.ascent - metrics.descent + metrics.lineGap) * _scale;
    _texture = std::make_shared<UiTexture>();
    // Room for roughly a line of sixteen glyphs per shelf; the height grows on demand.
    _texture->width = std::clamp(NextPowerOfTwo(_pixelSize * 16), 256, kMaxAtlasSide);
    // A 20 px atlas starts 512 wide (320 rounded up) and 64 high (40 rounded up).
    _texture->height = std::clamp(NextPowerOfTwo(_pixelSize * 2), 32, kMaxAtlasSide);
    _texture->rgba.assign(static_cast<size_t>(_texture->width) * static_cast<size_t>(_texture->height) * 4,
                          0);
    // White with zero alpha: only alpha carries the glyph shape, so blending at its edges brings
    // in no dark fringe.
    for (size_t i = 0; i < _texture->rgba.size(); i += 4)
        _texture->rgba[i] = _texture->rgba[i + 1] = _texture->rgba[i + 2] = 255;
}

// Fills shelves from left to right and top to bottom. Returns false when the glyph is too wide for
// the texture or the height may not double again; x and y are then left unset.
bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    UiTexture& texture = *_texture;
    if (w + 2 * kPadding > texture.width) return false;
    if (_shelfX + w + kPadding > texture.width) {
        // The next shelf starts below the tallest glyph of this one: a shelf at 1 with a tallest
        // glyph of 20 is followed by one at 22.
        _shelfY += _shelfHeight + kPadding;
        _shelfX = kPadding;
        _shelfHeight = 0;
    }
    while (_shelfY + h + kPadding > texture.height) {
        if (texture.height * 2 > kMaxAtlasSide) return false;
        // Rows run top to bottom, so doubling the height keeps every placed glyph where it is.
        const size_t oldSize = texture.rgba.size();
        texture.height *= 2;
        texture.rgba.resize(oldSize * 2);
        for (size_t i = oldSize; i < texture.rgba.size(); i += 4) {
            texture.rgba[i] = texture.rgba[i + 1] = texture.rgba[i + 2] = 255;
            texture.rgba[i + 3] = 0;
        }
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + kPadding;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

const Glyph& GlyphAtlas::Get(char32_t codepoint) {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end()) return it->second;

    Glyph glyph;
    glyph.index = _face.GlyphIndex(codepoint);
    const auto metrics = _face.Glyph(glyph.index, _scale);
    // The advance arrives in font units, whereas the box is already in pixels at this scale.
    glyph.advance = metrics.advance * _scale;
    glyph.offsetX = static_cast<float>(metrics.x0);
    glyph.offsetY = static_cast<float>(metrics.y0);
    const int w = metrics.x1 - metrics.x0;
    const int h = metrics.y1 - metrics.y0;
    // An empty box, such as a space has, takes no room in the atlas but keeps its advance.
    if (w > 0 && h > 0) {
        int x = 0, y = 0;
        if (Reserve(w, h, x, y)) {
            std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
            _face.Rasterize(glyph.index, _scale, coverage.data(), w, h, w);
            UiTexture& texture = *_texture;
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) {
                    // Byte offset of the pixel's alpha: in a texture 512 wide, column 2 of row 1
                    // is (512 + 2) * 4 + 3 = 2059.
                    const size_t at = (static_cast<size_t>(y + row) * static_cast<size_t>(texture.width) +
                                       static_cast<size_t>(x + col)) *
                                          4 +
                                      3;
                    texture.rgba[at] = coverage[static_cast<size_t>(row * w + col)];
                }
            ++texture.version;
            glyph.x = x;
            glyph.y = y;
            glyph.width = w;
            glyph.height = h;
        } else if (!_fullReported) {
            // Limits the warning to one per atlas, as further glyphs may fail in the same way.
            _fullReported = true;
            Log::Warning("Font atlas of " + std::to_string(_pixelSize) +
                         " px is full; further glyphs are not drawn");
        }
    }
    // Also cached when no room was found: the glyph is not tried again, has no drawn area, and
    // still carries its advance.
    return _glyphs.emplace(codepoint, glyph).first->second;
}

float GlyphAtlas::Kerning(const Glyph& first, const Glyph& second) const {
    return _face.Kerning(first.index, second.index) * _scale;
}

Font::Font(std::vector<uint8_t> data) : _face(std::make_unique<FontRasterizer>(std::move(data))) {}

Font::~Font() = default;

bool Font::Valid() const {
    return _face->Valid();
}

std::shared_ptr<Font> Font::LoadFile(const std::filesystem::path& path) {
    const std::string text = ReadWholeFile(path, "font file", kMaxFontBytes);
    auto font = std::make_shared<Font>(std::vector<uint8_t>(text.begin(), text.end()));
    // Throwing here means that a font returned by LoadFile has passed the validity check.
    if (!font->Valid())
        throw DataError(path.generic_string() + ": not a usable TrueType font (" + font->_face->Problem() +
                        ")");
    return font;
}

GlyphAtlas& Font::AtlasFor(int pixelSize) {
    // Sizes below 1 share the atlas for 1, matching the floor in the atlas constructor.
    pixelSize = std::max(1, pixelSize);
    auto& atlas = _atlases[pixelSize];
    if (!atlas) atlas = std::make_unique<GlyphAtlas>(*_face, pixelSize);
    return *atlas;
}

}  // namespace engine
