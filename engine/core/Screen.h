#pragma once
// The size of the drawable area in pixels, shared by the camera's conversions and the UI's
// canvas scaling, with the two facts every screen layout needs: how many pixels make one
// density-independent unit (dp: one pixel of a 160 dpi phone screen), and the insets that a notch,
// rounded corners or a status bar take from the edges (the safe area is what is left). The window
// back end keeps them current; headless runs keep the configured size and no inset.
#include <algorithm>

#include <glm/vec2.hpp>

namespace engine {

/// Pixels taken from each edge of the screen.
struct ScreenInsets {
    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    /// The short side of a phone's screen in dp, for which the UI is designed: where the platform
    /// reports no density, a screen is taken to be this many dp across its short side.
    static constexpr float kDesignShortSideDp = 360.f;
    /// The fewest dp the short side is given: a window smaller than any phone (or a density that
    /// would make it so) scales the UI down with it rather than cropping it.
    static constexpr float kSmallestShortSideDp = 320.f;

    int Width() const { return _width; }
    int Height() const { return _height; }
    glm::vec2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    /// Physical pixels per logical point (2 on a high-density screen).
    float PixelRatio() const { return _pixelRatio; }
    /// Whether the window has the keyboard's focus (always, headless); the window back end's
    /// owner keeps it current.
    bool Focused() const { return _focused; }
    void SetFocused(bool focused) { _focused = focused; }
    void Resize(int width, int height, float pixelRatio = 1.f) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
        _pixelRatio = pixelRatio > 0.f ? pixelRatio : 1.f;
    }

    /// Pixels per dp the platform reports (its display's density); 0 or less when it reports none.
    void SetReportedPixelsPerDp(float pixelsPerDp) { _reportedPixelsPerDp = pixelsPerDp; }
    float ReportedPixelsPerDp() const { return _reportedPixelsPerDp; }
    /// Pixels per dp: the reported density, else the short side over the design's dp; in either
    /// case never so many that the short side holds fewer than the smallest dp.
    float PixelsPerDp() const {
        const float shortSide = static_cast<float>(std::min(_width, _height));
        const float density =
            _reportedPixelsPerDp > 0.f ? _reportedPixelsPerDp : shortSide / kDesignShortSideDp;
        return std::max(std::min(density, shortSide / kSmallestShortSideDp), 1e-3f);
    }

    /// Insets of the safe area in pixels; negative ones count as zero, and together they never
    /// take more than half of either side.
    void SetSafeAreaInsets(const ScreenInsets& insets) { _insets = insets; }
    ScreenInsets SafeAreaInsets() const {
        auto clampPair = [](float a, float b, float side) {
            a = std::max(a, 0.f);
            b = std::max(b, 0.f);
            const float most = side * 0.5f;
            if (a + b > most) {
                const float shrink = most / (a + b);
                a *= shrink;
                b *= shrink;
            }
            return glm::vec2(a, b);
        };
        const glm::vec2 x = clampPair(_insets.left, _insets.right, static_cast<float>(_width));
        const glm::vec2 y = clampPair(_insets.top, _insets.bottom, static_cast<float>(_height));
        return {x.x, y.x, x.y, y.y};
    }

private:
    int _width = 720;
    int _height = 1280;
    float _pixelRatio = 1.f;
    float _reportedPixelsPerDp = 0.f;
    ScreenInsets _insets;
    bool _focused = true;
};

}  // namespace engine
