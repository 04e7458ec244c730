#include "app/ObjectDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "app/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace app {
namespace {

engine::Value DumpObject(const engine::GameObject& object) {
    const glm::vec3 position = object.GetTransform().Position();
    engine::Value components = engine::Value::MakeArray();
    for (const auto& component : object.Components())
        components.PushBack(ValidUtf8(ComponentTypeName(*component)));
    engine::Value children = engine::Value::MakeArray();
    for (const engine::Transform* child : object.GetTransform().Children())
        children.PushBack(DumpObject(child->GetGameObject()));

    engine::Value dump = engine::Value::MakeObject();
    dump.Set("name", ValidUtf8(object.Name()));
    dump.Set("tag", ValidUtf8(object.Tag()));
    dump.Set("layer", object.Layer());
    dump.Set("active", object.ActiveSelf());
    dump.Set("persistent", object.IsPersistent());
    dump.Set("scene", ValidUtf8(object.SceneName()));
    dump.Set("position", engine::Value(engine::Value::Array{JsonNumber(position.x), JsonNumber(position.y),
                                                            JsonNumber(position.z)}));
    dump.Set("components", std::move(components));
    dump.Set("children", std::move(children));
    return dump;
}

}  // namespace

std::string ComponentTypeName(const engine::Component& component) {
    if (const engine::TypeInfo* type = component.GetTypeInfo()) return type->Name();
    if (const engine::TypeInfo* type =
            engine::TypeRegistry::Global().Find(std::type_index(typeid(component))))
        return type->Name();
    const char* mangled = typeid(component).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

engine::Value DumpObjects(const engine::World& world) {
    engine::Value roots = engine::Value::MakeArray();
    for (const engine::GameObject* root : world.Roots())
        roots.PushBack(DumpObject(*root));
    return roots;
}

void WriteObjectDump(const std::filesystem::path& path, const engine::World& world) {
    WriteJsonFile(path, DumpObjects(world));
}

}  // namespace app
