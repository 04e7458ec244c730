#pragma once
// How a mesh's surface looks: a colour (alpha used when transparent), lit by the directional
// light or unlit. A material is a data asset shared by its users ({"type": "Material",
// "_color": "#8fbf5a"}); a mesh renderer may also give one inline as an object of the same
// fields, which is then its own.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Reflection.h"

namespace engine {

class Material : public Asset {
public:
    static void Reflect(auto& type) {
        type.Field("_color", &Material::_color)
            .Field("_lit", &Material::_lit)
            .Field("_transparent", &Material::_transparent)
            .Field("_castShadows", &Material::_castShadows);
    }

    Material() = default;
    explicit Material(Color color, bool lit = true, bool transparent = false)
        : _color(color), _lit(lit), _transparent(transparent) {}

    /// White, lit, opaque: what a renderer without a material draws with.
    static const std::shared_ptr<const Material>& Default();

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool Lit() const { return _lit; }
    void SetLit(bool lit) { _lit = lit; }
    /// Blended by its alpha, drawn after the opaque scene, casting no shadow.
    bool Transparent() const { return _transparent; }
    void SetTransparent(bool transparent) { _transparent = transparent; }
    bool CastShadows() const { return _castShadows && !_transparent; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

private:
    Color _color;
    bool _lit = true;
    bool _transparent = false;
    bool _castShadows = true;
};

/// Material fields read a resource name, an inline object of Material fields, or null.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const Value& v, std::shared_ptr<Material>& out, ReadContext& c);
    static Value Write(const std::shared_ptr<Material>& v, WriteContext& c);
    static void Copy(const std::shared_ptr<Material>& from, std::shared_ptr<Material>& to, CloneContext&) {
        to = from;
    }
};

}  // namespace engine
