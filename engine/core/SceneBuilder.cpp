/*
 * Turns parsed scene entries into a tree of dormant game objects, in two passes and in slices of
 * work. AddEntry queues the top-level entries; Step then creates objects depth first from a stack
 * and, once the stack and queue are empty, fills in component fields, so references may point
 * forward in the file. One ReadContext is shared by both passes and its path is reset for each
 * entry, so errors name their place in the file. Entries are held by pointer, so the parsed
 * document must outlive the work. After a failure the caller runs DestroyBuilt to remove what was
 * created.
 */
#include "engine/core/internal/SceneBuilder.h"

#include <algorithm>
#include <array>

#include "engine/core/Finite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A key missing from these lists is refused before it is read, so a new key needs an entry here as
// well as code that reads it.
constexpr std::array<std::string_view, 10> kObjectKeys = {
    "id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
constexpr std::array<std::string_view, 11> kInstanceKeys = {"prefab", "id",        "name",     "tag",
                                                            "layer",  "active",    "position", "rotation",
                                                            "scale",  "overrides", "children"};

// Counts an entry and its descendants in the file: one with two childless children gives 3.
// Objects that a prefab brings along are not counted.
size_t CountEntries(const Value& entry) {
    size_t count = 1;
    if (const Value* children = entry.Find("children"); children && children->IsArray())
        for (const Value& child : children->AsArray())
            count += CountEntries(child);
    return count;
}

// Returns a longer copy and leaves the parent's path alone, since siblings extend the same one:
// objects/2 with "children" and "0" becomes objects/2/children/0.
std::vector<std::string> Extend(const std::vector<std::string>& path, std::string a, std::string b) {
    std::vector<std::string> extended = path;
    extended.push_back(std::move(a));
    extended.push_back(std::move(b));
    return extended;
}

// Leaves `out` untouched when the key is absent, so callers load it with the default or the
// prefab's value first.
template <class T>
void ReadMember(const Value& entry, std::string_view key, T& out, ReadContext& c) {
    if (const Value* v = entry.Find(key)) {
        ReadContext::Scope scope(c, std::string(key));
        FieldCodec<T>::Read(*v, out, c);
    }
}

}  // namespace

SceneBuilder::SceneBuilder(World& world, std::string file) : _world(world), _file(std::move(file)) {
    _context.file = _file;
    _context.world = &_world;
    // The callback captures this builder, so the builder must stay at the same address while the
    // context is in use.
    _context.resolveObject = [this](std::string_view id) { return ResolveId(id); };
}

void SceneBuilder::AddEntry(const Value& entry, std::vector<std::string> path) {
    // Two units per entry, one for Create and one for ReadFields, to match the steps counted in
    // _doneWork: 3 entries make 6 units.
    _totalWork += 2 * CountEntries(entry);
    _queued.push_back({&entry, std::move(path), nullptr});
}

// Does at most `budget` units and returns true once nothing is left. The last return repeats the
// test because the budget may run out on the very unit that finishes the work.
bool SceneBuilder::Step(size_t budget) {
    for (; budget > 0; --budget) {
        if (_stack.empty() && _nextQueued < _queued.size())
            _stack.push_back(std::move(_queued[_nextQueued++]));
        if (!_stack.empty()) {
            // Moved off the stack before the call, because Create pushes children onto the same
            // vector and could invalidate a reference into it.
            Pending pending = std::move(_stack.back());
            _stack.pop_back();
            Create(pending);
        } else if (_nextToRead < _built.size()) {
            // Fields are read once every object exists, so that "@id" finds objects anywhere.
            ReadFields(_built[_nextToRead++]);
        } else {
            return true;
        }
        ++_doneWork;
    }
    return _stack.empty() && _nextQueued == _queued.size() && _nextToRead == _built.size();
}

void SceneBuilder::DestroyBuilt() {
    for (GameObject* root : _roots)
        if (root->IsAlive()) _world.DestroyImmediate(root);
    _roots.clear();
    _built.clear();
    _ids.clear();
    _stack.clear();
    // Marks the remaining queue as consumed, so that a later Step finds nothing to do instead of
    // creating objects again.
    _nextQueued = _queued.size();
    _nextToRead = 0;
}

ReadContext& SceneBuilder::ContextAt(const std::vector<std::string>& path) {
    _context.path = path;
    return _context;
}

GameObject* SceneBuilder::ResolveId(std::string_view id) const {
    auto it = _ids.find(std::string(id));
    return it == _ids.end() ? nullptr : it->second;
}

void SceneBuilder::Create(const Pending& pending) {
    const Value& entry = *pending.entry;
    ReadContext& c = ContextAt(pending.path);
    // An entry is read in the order of its parts, each step failing at its place in the file: the
    // object itself, its local pose, its components (their fields wait for ReadFields), and its
    // children, queued to be created next.
    GameObject& object = CreateHeader(pending, c);
    ReadTransform(entry, object.GetTransform(), c);
    Built built{pending.entry, pending.path, &object, entry.Find("prefab") != nullptr,
                AddComponents(entry, object, c)};
    QueueChildren(pending, object, c);
    _built.push_back(std::move(built));
}

// Creates the object itself, or copies the prefab's tree, and applies its id, name, tag, layer and
// active flag. Keys and id are checked before anything is created. Checks here and below rely on
// Fail not returning.
GameObject& SceneBuilder::CreateHeader(const Pending& pending, ReadContext& c) {
    const Value& entry = *pending.entry;
    if (!entry.IsObject()) c.Fail("expected object");
    const Value* prefab = entry.Find("prefab");
    for (const auto& [key, value] : entry.AsObject()) {
        // The mere presence of "prefab" picks the list, so "components" is refused on an instance
        // and "overrides" on a plain object.
        const bool known =
            prefab ? std::find(kInstanceKeys.begin(), kInstanceKeys.end(), key) != kInstanceKeys.end()
                   : std::find(kObjectKeys.begin(), kObjectKeys.end(), key) != kObjectKeys.end();
        if (known) continue;
        ReadContext::Scope scope(c, key);
        c.Fail(prefab ? "unknown key of a prefab instance" : "unknown key of an object");
    }

    std::string id;
    if (const Value* v = entry.Find("id")) {
        ReadContext::Scope scope(c, "id");
        if (!v->IsString() || v->AsString().empty()) c.Fail("expected non-empty id string");
        id = v->AsString();
        // _ids spans the whole build, so an id must be unique across all the entries, not just
        // among siblings.
        if (_ids.contains(id)) c.Fail("duplicate id " + QuoteToken(id));
    }
    std::string name = "GameObject";
    ReadMember(entry, "name", name, c);

    GameObject* object = nullptr;
    if (prefab) {
        ReadContext::Scope scope(c, "prefab");
        if (!prefab->IsString()) c.Fail("expected prefab name");
        GameObject* original = nullptr;
        try {
            original = &_world.GetResources().LoadPrefab(prefab->AsString());
        } catch (const DataError& error) {
            // Reports the prefab's own error at the place in this file that asked for it.
            c.Fail("prefab \"" + prefab->AsString() + "\": " + error.what());
        }
        object = &CopyTree(_world, *original, pending.parent);
        // The default name must not replace the one the copy came with, so it is set only when the
        // entry gives one.
        if (entry.Find("name")) object->SetName(name);
    } else {
        object = _world.NewObject(name, pending.parent, true);
    }
    // Tracked at once, so that a failure below still finds it to destroy.
    if (!pending.parent) _roots.push_back(object);
    if (!id.empty()) _ids.emplace(id, object);

    std::string tag = object->Tag();
    ReadMember(entry, "tag", tag, c);
    object->SetTag(tag);
    int layer = object->Layer();
    ReadMember(entry, "layer", layer, c);
    if (layer < 0 || layer > 31) {
        ReadContext::Scope scope(c, "layer");
        c.Fail("layer must be 0 to 31");
    }
    object->SetLayer(layer);
    bool active = object->ActiveSelf();
    ReadMember(entry, "active", active, c);
    object->SetActive(active);  // never wakes anything: the tree is dormant
    return *object;
}

// Starts from the current pose, so an instance keeps the prefab's values for absent keys. Setters
// run only after the checks, so a bad value leaves the transform unchanged. A position of (0,
// 2000000, 0) fails, for example; rotation has no such limit.
void SceneBuilder::ReadTransform(const Value& entry, Transform& transform, ReadContext& c) {
    glm::vec3 position = transform.LocalPosition();
    glm::quat rotation = transform.LocalRotation();
    glm::vec3 scale = transform.LocalScale();
    ReadMember(entry, "position", position, c);
    ReadMember(entry, "rotation", rotation, c);
    ReadMember(entry, "scale", scale, c);
    for (const auto& [member, value] : {std::pair{"position", position}, std::pair{"scale", scale}}) {
        if (WithinCoordinateLimit(value)) continue;
        ReadContext::Scope scope(c, member);
        c.Fail("each coordinate must be within -1000000..1000000");
    }
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);
}

// Adds components without their fields and returns them in file order, one per description.
// ReadFields depends on that, pairing the two lists by index.
std::vector<SceneBuilder::AddedComponent> SceneBuilder::AddComponents(const Value& entry, GameObject& object,
                                                                      ReadContext& c) {
    std::vector<AddedComponent> added;
    if (const Value* components = entry.Find("components")) {
        ReadContext::Scope scope(c, "components");
        if (!components->IsArray()) c.Fail("expected array");
        for (size_t i = 0; i < components->Size(); ++i) {
            ReadContext::Scope item(c, std::to_string(i));
            const Value& description = components->AsArray()[i];
            if (!description.IsObject()) c.Fail("expected object");
            bool enabled = true;
            ReadMember(description, "enabled", enabled, c);
            const Value* type = description.Find("type");
            if (!type) c.Fail("missing \"type\"");
            // Stays open to the end of the iteration, so an error from AddTo is also reported at
            // the "type" key.
            ReadContext::Scope typeScope(c, "type");
            if (!type->IsString()) c.Fail("expected component type name");
            const TypeInfo* info = TypeRegistry::Global().Find(type->AsString());
            if (!info || info->Kind() != TypeKind::Component)
                c.Fail("unknown component type " + QuoteToken(type->AsString()));
            Component* component = nullptr;
            try {
                component = info->AddTo(object);
            } catch (const DataError& error) {
                c.Fail(error.what());
            }
            component->SetEnabled(enabled);
            added.push_back({component, info});
        }
    }
    // A prefab instance's components come from the prefab; only the shape of its overrides is
    // checked here.
    if (const Value* overrides = entry.Find("overrides")) {
        ReadContext::Scope scope(c, "overrides");
        // ReadFields calls AsObject on the overrides without checking again, so it depends on this
        // test.
        if (!overrides->IsObject()) c.Fail("expected object of component type names");
    }
    return added;
}

// With three children the pushes go 2, 1, 0, so child 0 is popped first and its own descendants
// are created before child 1. An empty array pushes nothing.
void SceneBuilder::QueueChildren(const Pending& pending, GameObject& object, ReadContext& c) {
    const Value* children = pending.entry->Find("children");
    if (!children) return;
    ReadContext::Scope scope(c, "children");
    if (!children->IsArray()) c.Fail("expected array");
    // Pushed last first, so that children are created in file order.
    for (size_t i = children->Size(); i-- > 0;)
        _stack.push_back(
            {&children->AsArray()[i], Extend(pending.path, "children", std::to_string(i)), &object});
}

// Second pass for one entry: plain objects read their component descriptions, instances apply
// their overrides to components the prefab supplied.
void SceneBuilder::ReadFields(Built& built) {
    ReadContext& c = ContextAt(built.path);
    if (!built.isInstance) {
        // Also covers an entry with no "components" key, which keeps the Find below from returning
        // null.
        if (built.components.empty()) return;
        const Value::Array& descriptions = built.entry->Find("components")->AsArray();
        ReadContext::Scope scope(c, "components");
        for (size_t i = 0; i < built.components.size(); ++i) {
            ReadContext::Scope item(c, std::to_string(i));
            const auto& [component, type] = built.components[i];
            // "type" and "enabled" were already handled by AddComponents.
            type->ReadFields(type->Self(component), descriptions[i], c, {"type", "enabled"});
        }
        return;
    }
    const Value* overrides = built.entry->Find("overrides");
    if (!overrides) return;
    ReadContext::Scope scope(c, "overrides");
    for (const auto& [typeName, fields] : overrides->AsObject()) {
        ReadContext::Scope item(c, typeName);
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type || type->Kind() != TypeKind::Component)
            c.Fail("unknown component type " + QuoteToken(typeName));
        Component* target = nullptr;
        // Takes the first component of the type on the instance's own object, so a second one of
        // the same type is not reached by overrides.
        for (const auto& component : built.object->Components()) {
            if (component->GetTypeInfo() == type) {
                target = component.get();
                break;
            }
        }
        if (!target) c.Fail("the prefab instance has no " + typeName + " component");
        type->ReadFields(type->Self(target), fields, c);
    }
}

}  // namespace engine
