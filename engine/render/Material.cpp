/*
 * Provides the shared default material and converts material fields to and from stored values,
 * either inline or by name.
 */
#include "engine/render/Material.h"

namespace engine {

const std::shared_ptr<const Material>& Material::Default() {
    // Created at the first call and shared by every caller after it.
    static const std::shared_ptr<const Material> material = std::make_shared<Material>();
    return material;
}

void FieldCodec<std::shared_ptr<Material>>::Read(const Value& v, std::shared_ptr<Material>& out,
                                                 ReadContext& c) {
    // An object holds the fields inline and yields a new material for this field alone.
    if (v.IsObject()) {
        auto material = std::make_shared<Material>();
        RecordType<Material>().ReadFields(material.get(), v, c);
        out = std::move(material);
        return;
    }
    auto asset = detail::ReadAssetReference(v, std::type_index(typeid(Material)), c);
    out = std::dynamic_pointer_cast<Material>(asset);
    // Only an asset of another type is reported here, not a null one.
    if (asset && !out) c.Fail("asset is not a Material");
}

Value FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, WriteContext& c) {
    if (!v) return Value();
    // A named material is written as its name, which Read resolves as a reference.
    if (!v->ResourceName().empty()) return Value(v->ResourceName());
    return RecordType<Material>().WriteFields(v.get(), c);
}

}  // namespace engine
