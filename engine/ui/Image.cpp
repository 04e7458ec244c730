#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/ui/UiLayout.h"
#include "engine/ui/internal/UiDrawBuilder.h"

namespace engine {
namespace {

/// The point where a ray from the centre of the square [-1, 1]² at `angle` (radians,
/// counter-clockwise from +x) leaves the square.
glm::vec2 SquareEdge(float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.f, 1.f);
}

void Image::Awake() {
    SetFillAmount(_fillAmount);
}

void Image::Draw(UiDrawBuilder& builder, const UiLayout& layout, float groupAlpha) {
    const glm::vec4 color = DrawColor(groupAlpha);
    if (color.a <= 0.f) return;
    const float fill = std::clamp(_fillAmount, 0.f, 1.f);
    if (_fillMethod != FillMethod::None && fill <= 0.f) return;

    UiRect area = layout.rect;
    if (_preserveAspect && _sprite && _sprite->Size().x > 0.f && _sprite->Size().y > 0.f) {
        const float spriteAspect = _sprite->Size().x / _sprite->Size().y;
        const glm::vec2 fitted = area.size.x / std::max(area.size.y, 1e-6f) > spriteAspect
                                     ? glm::vec2(area.size.y * spriteAspect, area.size.y)
                                     : glm::vec2(area.size.x, area.size.x / spriteAspect);
        area.min = area.Center() - fitted * 0.5f;
        area.size = fitted;
    }
    std::shared_ptr<const UiTexture> texture;
    if (_sprite) texture = _sprite->Texture();

    // A point of the area by its fraction across (x right, y up); texture rows run top down.
    auto vertex = [&](glm::vec2 f) {
        return UiVertex{layout.ToWindow(area.min + f * area.size), {f.x, 1.f - f.y}, color};
    };

    if (_fillMethod == FillMethod::Radial360) {
        // A fan from the centre, swept in the unit square so that a quarter fill covers
        // exactly one quadrant whatever the rectangle's shape.
        constexpr float kQuarter = std::numbers::pi_v<float> * 0.5f;
        const float start = kQuarter * static_cast<float>(((_fillOrigin % 4) + 4 + 3) % 4);
        const float direction = _fillClockwise ? -1.f : 1.f;
        const float sweep = fill * 4.f * kQuarter;
        std::vector<UiVertex> vertices{vertex({0.5f, 0.5f})};
        auto addEdge = [&](float angle) { vertices.push_back(vertex(SquareEdge(angle) * 0.5f + 0.5f)); };
        addEdge(start);
        // Corners lie at odd multiples of 45°; add those strictly inside the sweep.
        const float firstCorner = direction > 0.f ? std::floor((start - kQuarter * 0.5f) / kQuarter + 1.f)
                                                  : std::ceil((start - kQuarter * 0.5f) / kQuarter - 1.f);
        for (float k = firstCorner;; k += direction) {
            const float corner = kQuarter * (k + 0.5f);
            if ((corner - start) * direction >= sweep - 1e-5f) break;
            addEdge(corner);
        }
        addEdge(start + direction * sweep);
        std::vector<uint32_t> indices;
        for (uint32_t i = 1; i + 1 < vertices.size(); ++i)
            indices.insert(indices.end(), {0u, i, i + 1});
        builder.Add(texture, vertices, indices);
        return;
    }

    glm::vec2 from(0.f), to(1.f);
    if (_fillMethod == FillMethod::Horizontal) {
        if (_fillOrigin == 1)
            from.x = 1.f - fill;
        else
            to.x = fill;
    } else if (_fillMethod == FillMethod::Vertical) {
        if (_fillOrigin == 1)
            from.y = 1.f - fill;
        else
            to.y = fill;
    }
    const UiVertex corners[4] = {vertex({from.x, to.y}), vertex({to.x, to.y}), vertex({to.x, from.y}),
                                 vertex({from.x, from.y})};
    builder.AddQuad(texture, corners);
}

}  // namespace engine
