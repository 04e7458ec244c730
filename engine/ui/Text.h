#pragma once
// A text label: UTF-8 text in a TrueType font (DejaVu Sans unless one is named), laid out in
// its rectangle with an alignment, wrapped at spaces when asked, with an optional shadow or
// outline. Glyphs come from an atlas baked at the canvas's scale, so text stays crisp on
// high-density screens. Labels do not catch touches unless asked to.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;
class GlyphAtlas;
struct Glyph;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextEffect { None, Shadow, Outline };

class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    static void Reflect(auto& type) {
        Graphic::Reflect(type);
        type.Field("_text", &Text::_text)
            .Field("_font", &Text::_font)
            .Field("_fontSize", &Text::_fontSize)
            .Field("_alignment", &Text::_alignment)
            .Field("_wrap", &Text::_wrap)
            .Field("_lineSpacing", &Text::_lineSpacing)
            .Field("_effect", &Text::_effect)
            .Field("_effectColor", &Text::_effectColor)
            .Field("_effectDistance", &Text::_effectDistance)
            .Field("_shrinkToFit", &Text::_shrinkToFit);
    }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// The font in use; null until first drawn when none was named.
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }
    /// Canvas units per em.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    /// Breaks lines at spaces (or inside a word longer than the line) to fit the width.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    TextEffect Effect() const { return _effect; }
    void SetEffect(TextEffect effect) { _effect = effect; }
    const Color& EffectColor() const { return _effectColor; }
    void SetEffectColor(const Color& color) { _effectColor = color; }
    /// Offset of the shadow, or of each outline copy, in canvas units (y up).
    glm::vec2 EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(glm::vec2 distance) { _effectDistance = distance; }
    /// Draws the text at a smaller size, for this label alone, when its longest line is wider
    /// than the rectangle: the whole text stays readable in its box instead of running out of
    /// it. Never larger than the font size; lines are still broken only where wrapping says.
    bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool shrink) { _shrinkToFit = shrink; }

    void Draw(UiDrawBuilder& builder, const UiLayout& layout, float groupAlpha) override;

private:
    /// A glyph bitmap placed in pixels from the rectangle's top-left corner (y down).
    struct PlacedGlyph {
        glm::vec2 position;
        const Glyph* glyph;
    };
    /// Everything the placement depends on, to redo it only when one of them changes.
    struct LayoutKey {
        std::string text;
        const GlyphAtlas* atlas = nullptr;
        glm::vec2 size{0.f};
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false;
        float lineSpacing = 0.f;
        bool shrinkToFit = false;
        bool operator==(const LayoutKey&) const = default;
    };

    /// The named font, else the default one; null (reported once) when it cannot load.
    Font* ResolveFont();
    /// Lays the glyphs out in the rectangle; returns the width of the longest line in pixels.
    float Place(GlyphAtlas& atlas, glm::vec2 pixelSize);

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    float _lineSpacing = 1.f;
    TextEffect _effect = TextEffect::None;
    Color _effectColor{0.f, 0.f, 0.f, 0.5f};
    glm::vec2 _effectDistance{1.f, -1.f};
    bool _shrinkToFit = false;

    bool _fontFailed = false;
    LayoutKey _placedFor;
    // The atlas the placed glyphs come from: the font size's, or a smaller one when shrunk.
    GlyphAtlas* _placedAtlas = nullptr;
    std::vector<PlacedGlyph> _placed;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
ENGINE_ENUM_NAMES(engine::TextEffect, "None", "Shadow", "Outline");
