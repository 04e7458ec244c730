#pragma once
// Appends triangles to a UI draw list, starting a new batch only when the texture changes.
#include <memory>
#include <span>

#include "engine/ui/UiDrawList.h"

namespace engine {

class UiDrawBuilder {
public:
    explicit UiDrawBuilder(UiDrawList& list) : _list(list) {}

    /// Appends triangles drawn with `texture` (null: plain colour); `indices` count from the
    /// first of `vertices`.
    void Add(const std::shared_ptr<const UiTexture>& texture, std::span<const UiVertex> vertices,
             std::span<const uint32_t> indices);
    /// One quadrilateral with corners in order around its edge.
    void AddQuad(const std::shared_ptr<const UiTexture>& texture, const UiVertex (&corners)[4]);

private:
    UiDrawList& _list;
};

}  // namespace engine
