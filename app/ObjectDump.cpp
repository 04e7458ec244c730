/*
 * Walks the world's object tree depth first and builds one JSON value per object, children nested
 * in their parent. DumpObjects first indexes what the UI system reports for the screen by object,
 * and the recursion passes that index down unchanged, so each UI element finds its place by one
 * lookup. Strings go through ValidUtf8 on the way, and WriteObjectDump hands the finished tree to
 * WriteJsonFile.
 */
#include "app/ObjectDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "app/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

using ElementsOnScreen = std::unordered_map<const engine::GameObject*, engine::UiSystem::ElementOnScreen>;

engine::Value ScreenRect(const engine::UiRect& rect) {
    return engine::Value(engine::Value::Array{rect.min.x, rect.min.y, rect.size.x, rect.size.y});
}

/// A UI element's place on the screen: where the frame's UI pass put it, or, for one it did not
/// visit (inactive, or on a disabled canvas), where its layout would put it, not drawn.
void AddScreenPlace(engine::Value& dump, const engine::GameObject& object, const ElementsOnScreen& elements) {
    // An element the UI pass reported is described from that report alone, and the return below
    // keeps the computed layout from overwriting it.
    if (const auto it = elements.find(&object); it != elements.end()) {
        dump.Set("screenRect", ScreenRect(it->second.windowRect));
        dump.Set("drawn", it->second.drawn);
        if (it->second.drawn) {
            dump.Set("drawOrder", static_cast<int64_t>(it->second.drawOrder));
            dump.Set("inkRect", ScreenRect(it->second.inkRect));
            // The text is dumped only with a positive pixel size, and only for an element that was
            // drawn.
            if (it->second.textPixels > 0.f) {
                dump.Set("textPixels", JsonNumber(it->second.textPixels));
                if (const auto* text = object.GetComponent<engine::Text>())
                    dump.Set("text", ValidUtf8(text->GetText()));
            }
        }
        return;
    }
    // Objects without a rect transform get no screen fields, so a reader can tell them from UI
    // elements that were not drawn.
    if (!object.GetComponent<engine::RectTransform>()) return;
    const engine::UiLayout layout = engine::ComputeLayout(object);
    // Mapping to the window can swap which corner is the smaller one, so the rectangle is rebuilt
    // from both: corners (10, 300) and (110, 250) give x 10, y 250, width 100, height 50.
    const glm::vec2 a = layout.ToWindow(layout.rect.min);
    const glm::vec2 b = layout.ToWindow(layout.rect.Max());
    dump.Set("screenRect", ScreenRect({glm::min(a, b), glm::abs(b - a)}));
    dump.Set("drawn", false);
}

// Calls itself for each child, so the depth of the calls is that of the tree. Inactive objects are
// dumped too, with "active" telling them apart.
engine::Value DumpObject(const engine::GameObject& object, const ElementsOnScreen& elements) {
    const glm::vec3 position = object.GetTransform().Position();
    engine::Value components = engine::Value::MakeArray();
    for (const auto& component : object.Components())
        components.PushBack(ValidUtf8(ComponentTypeName(*component)));
    engine::Value children = engine::Value::MakeArray();
    for (const engine::Transform* child : object.GetTransform().Children())
        children.PushBack(DumpObject(child->GetGameObject(), elements));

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
    AddScreenPlace(dump, object, elements);
    dump.Set("children", std::move(children));
    return dump;
}

}  // namespace

// Tries the component's own type info, then the registry by its dynamic type, and last the C++
// name, so a type that was never registered still gets a name in the dump.
std::string ComponentTypeName(const engine::Component& component) {
    if (const engine::TypeInfo* type = component.GetTypeInfo()) return type->Name();
    if (const engine::TypeInfo* type =
            engine::TypeRegistry::Global().Find(std::type_index(typeid(component))))
        return type->Name();
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it must be released by free and not by
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // The result is copied into the returned string before `demangled` frees its buffer. When
    // demangling fails, the mangled name serves instead.
    return status == 0 && demangled ? demangled.get() : mangled;
}

engine::Value DumpObjects(engine::World& world) {
    // The keys are object addresses, used for lookup alone and dropped when the call ends. Without
    // a UI system the map stays empty, and each rect transform falls back to its computed layout.
    ElementsOnScreen elements;
    if (auto* ui = world.GetSystem<engine::UiSystem>())
        for (const engine::UiSystem::ElementOnScreen& element : ui->ElementsOnScreen())
            elements.emplace(element.object, element);
    engine::Value roots = engine::Value::MakeArray();
    for (const engine::GameObject* root : world.Roots())
        roots.PushBack(DumpObject(*root, elements));
    return roots;
}

void WriteObjectDump(const std::filesystem::path& path, engine::World& world,
                     const engine::OutputRules& rules) {
    WriteJsonFile(path, DumpObjects(world), rules);
}

}  // namespace app
