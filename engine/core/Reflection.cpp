/*
 * Turns JSON values into typed C++ fields and back by walking the field lists that types declare
 * through Reflect. TypeInfo's ReadFields, WriteFields and CopyFields loop over those fields and
 * call the function stored in each, which leads to the FieldCodec for the field's type; codecs for
 * nested records come back to ReadFields. A ReadContext travels down with the path to the current
 * element, so a bad value at any depth throws a DataError that says where it stands. TypeRegistry
 * holds the registered types, and the detail functions translate references to assets, prefabs and
 * objects.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Shared by ReadObjectReference and WriteObjectReference, so that what one writes the other
// recognises.
constexpr std::string_view kPrefabPrefix = "prefab:";

// "~" and "/" inside a path element, escaped as JSON Pointer tokens.
void AppendPointerToken(std::string& out, std::string_view token) {
    // Going character by character keeps the "~" of an escape from being escaped again: "a/b~c"
    // becomes "a~1b~0c".
    for (char ch : token) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
}

double ReadNumber(const Value& v, ReadContext& c) {
    if (!v.IsNumber()) c.Fail("expected number");
    return v.AsNumber();
}

float ToFloat(double d, ReadContext& c) {
    // The check comes before the cast because converting a double beyond float's range is
    // undefined: 1e39 fails here.
    if (std::abs(d) > std::numeric_limits<float>::max()) c.Fail("number out of range for float");
    return static_cast<float>(d);
}

// An array of exactly `count` numbers into `out`.
void ReadFloats(const Value& v, float* out, size_t count, ReadContext& c) {
    if (!v.IsArray() || v.Size() != count) c.Fail("expected array of " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
        // With the index on the path, a bad second number is reported as, for example,
        // "/_offset/1".
        ReadContext::Scope scope(c, std::to_string(i));
        out[i] = ToFloat(ReadNumber(v.AsArray()[i], c), c);
    }
}

Value WriteFloats(const float* values, size_t count) {
    Value array = Value::MakeArray();
    for (size_t i = 0; i < count; ++i)
        array.PushBack(Value(values[i]));
    return array;
}

// Gives -1 for a character that is not a hex digit; the colour codec uses that to validate text
// before decoding it.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

// --- ReadContext --------------------------------------------------------------------------------

std::string ReadContext::Where() const {
    if (path.empty()) return "/";
    std::string where;
    for (const std::string& element : path) {
        where += '/';
        AppendPointerToken(where, element);
    }
    return where;
}

// Always throws, so code after a failed check can rely on the condition that was checked.
void ReadContext::Fail(std::string_view message) const {
    throw DataError(file + ": " + Where() + ": " + std::string(message));
}

// --- TypeInfo -----------------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // A linear search in declaration order. The pointer leads into the _fields vector, so adding a
    // field afterwards may invalidate it.
    for (const FieldInfo& field : _fields)
        if (field.name == name) return &field;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const MethodInfo& method : _methods)
        if (method.name == name) return &method;
    return nullptr;
}

Component* TypeInfo::AddTo(GameObject& object) const {
    // RegisterComponent sets _addTo only for types that are concrete and default-constructible,
    // and other kinds of type leave it empty.
    if (!_addTo)
        throw DataError("component type " + _name +
                        " cannot be created (abstract or not default-constructible)");
    return _addTo(object);
}

// Walks the JSON members, not the field list: a field the file leaves out keeps the value it
// already has in the instance, so defaults survive. Fields are assigned one at a time, so a
// failure midway leaves the earlier ones changed. `self` must be the address as the reflected type
// sees it (see Self), because the stored functions cast it straight from void*.
void TypeInfo::ReadFields(void* self, const Value& object, ReadContext& context,
                          std::initializer_list<std::string_view> ignoredKeys) const {
    if (!object.IsObject()) context.Fail("expected object");
    for (const auto& [key, value] : object.AsObject()) {
        if (std::find(ignoredKeys.begin(), ignoredKeys.end(), key) != ignoredKeys.end()) continue;
        // Pushed before the lookup so that the "unknown field" error also names the key in its
        // path.
        ReadContext::Scope scope(context, key);
        const FieldInfo* field = FindField(key);
        if (!field) context.Fail("unknown field");
        field->read(self, value, context);
    }
}

Value TypeInfo::WriteFields(const void* self, WriteContext& context) const {
    Value object = Value::MakeObject();
    object.AsObject().reserve(_fields.size());
    for (const FieldInfo& field : _fields)
        object.AsObject().emplace_back(field.name, field.write(self, context));
    return object;
}

// Both pointers must be instances of this reflected type. The context's remap table should already
// hold the cloned objects, since a reference not found there keeps pointing at the source.
void TypeInfo::CopyFields(const void* from, void* to, CloneContext& context) const {
    for (const FieldInfo& field : _fields)
        field.copy(from, to, context);
}

// --- TypeRegistry -------------------------------------------------------------------------------

TypeRegistry& TypeRegistry::Global() {
    // Built on the first call, so registrations that run during static initialisation find it
    // ready whatever their order.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // Two C++ types under one short name would make data files ambiguous: a programming error.
    if (_byName.contains(info->Name()))
        throw std::logic_error("type name \"" + info->Name() + "\" is registered twice");
    // Taken before the move below empties `info`. The TypeInfo lives on the heap, so this address
    // and the pointers in both maps stay valid when _types grows.
    TypeInfo& added = *info;
    _byName.emplace(added.Name(), &added);
    _byType.emplace(added.Type(), &added);
    _types.push_back(std::move(info));
    return added;
}

const TypeInfo* TypeRegistry::Find(std::string_view shortName) const {
    // The map is keyed by std::string without a transparent hash, so the view has to be copied for
    // the lookup.
    auto it = _byName.find(std::string(shortName));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    all.reserve(_types.size());
    for (const auto& info : _types)
        all.push_back(info.get());
    return all;
}

// --- Codecs -------------------------------------------------------------------------------------

void FieldCodec<bool>::Read(const Value& v, bool& out, ReadContext& c) {
    if (!v.IsBool()) c.Fail("expected boolean");
    out = v.AsBool();
}

void FieldCodec<int>::Read(const Value& v, int& out, ReadContext& c) {
    const double d = ReadNumber(v, c);
    // Text fails above as "expected number" and 1.5 fails here. The range is then tested on the
    // double, before the cast, so 3000000000 is rejected instead of overflowing.
    if (!v.IsInteger()) c.Fail("expected integer");
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        c.Fail("number out of range for int");
    out = static_cast<int>(d);
}

void FieldCodec<float>::Read(const Value& v, float& out, ReadContext& c) {
    out = ToFloat(ReadNumber(v, c), c);
}

void FieldCodec<double>::Read(const Value& v, double& out, ReadContext& c) {
    out = ReadNumber(v, c);
}

void FieldCodec<std::string>::Read(const Value& v, std::string& out, ReadContext& c) {
    if (!v.IsString()) c.Fail("expected string");
    out = v.AsString();
}

void FieldCodec<glm::vec2>::Read(const Value& v, glm::vec2& out, ReadContext& c) {
    // Passes the address of x as the start of a float array, which relies on glm keeping the
    // components next to each other; the vec3 and vec4 codecs do the same.
    ReadFloats(v, &out.x, 2, c);
}
Value FieldCodec<glm::vec2>::Write(const glm::vec2& v, WriteContext&) {
    return WriteFloats(&v.x, 2);
}

void FieldCodec<glm::ivec2>::Read(const Value& v, glm::ivec2& out, ReadContext& c) {
    if (!v.IsArray() || v.Size() != 2) c.Fail("expected array of 2 integers");
    for (int i = 0; i < 2; ++i) {
        ReadContext::Scope scope(c, std::to_string(i));
        // Goes through the int codec, so each element gets the same integer and range checks as a
        // single int field.
        FieldCodec<int>::Read(v.AsArray()[static_cast<size_t>(i)], out[i], c);
    }
}
Value FieldCodec<glm::ivec2>::Write(const glm::ivec2& v, WriteContext&) {
    return Value(Value::Array{v.x, v.y});
}

void FieldCodec<glm::vec3>::Read(const Value& v, glm::vec3& out, ReadContext& c) {
    ReadFloats(v, &out.x, 3, c);
}
Value FieldCodec<glm::vec3>::Write(const glm::vec3& v, WriteContext&) {
    return WriteFloats(&v.x, 3);
}

void FieldCodec<glm::vec4>::Read(const Value& v, glm::vec4& out, ReadContext& c) {
    ReadFloats(v, &out.x, 4, c);
}
Value FieldCodec<glm::vec4>::Write(const glm::vec4& v, WriteContext&) {
    return WriteFloats(&v.x, 4);
}

void FieldCodec<glm::quat>::Read(const Value& v, glm::quat& out, ReadContext& c) {
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4))
        c.Fail("expected [x, y, z] Euler degrees or [x, y, z, w] quaternion");
    float n[4] = {};
    ReadFloats(v, n, v.Size(), c);
    if (v.Size() == 3) {
        out = EulerToQuat({n[0], n[1], n[2]});
        return;
    }
    // The file puts w last, while this glm constructor takes it first.
    const glm::quat q(n[3], n[0], n[1], n[2]);
    const float length = glm::length(q);
    // The negated comparison also catches NaN, which a plain `length <= 1e-6f` would let through.
    // Other lengths are normalised: [0, 0, 0, 2] becomes the identity.
    if (!(length > 1e-6f) || !std::isfinite(length)) c.Fail("quaternion of zero length");
    out = q / length;
}

// A rotation read as a quaternion is therefore saved as three Euler angles, not in the form it was
// read.
Value FieldCodec<glm::quat>::Write(const glm::quat& v, WriteContext&) {
    const glm::vec3 euler = QuatToEuler(v);
    return WriteFloats(&euler.x, 3);
}

void FieldCodec<Color>::Read(const Value& v, Color& out, ReadContext& c) {
    if (v.IsString()) {
        const std::string& text = v.AsString();
        // Checked in full before decoding, since HexDigit's -1 would otherwise slip into the
        // channel sums.
        const bool shaped =
            (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            std::all_of(text.begin() + 1, text.end(), [](char ch) { return HexDigit(ch) >= 0; });
        if (!shaped) c.Fail("expected colour \"#rrggbb\" or \"#rrggbbaa\"");
        float channels[4] = {1.f, 1.f, 1.f, 1.f};
        // Seven characters give three rounds and nine give four, so alpha stays 1 when it is not
        // written. "#ff8000" gives 255/255 = 1, 128/255 = about 0.5, 0 and alpha 1.
        for (size_t i = 0; i * 2 + 1 < text.size(); ++i)
            channels[i] =
                static_cast<float>(HexDigit(text[1 + 2 * i]) * 16 + HexDigit(text[2 + 2 * i])) / 255.f;
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4))
        c.Fail("expected colour \"#rrggbb[aa]\" or [r, g, b] / [r, g, b, a]");
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    ReadFloats(v, channels, v.Size(), c);
    out = {channels[0], channels[1], channels[2], channels[3]};
}

Value FieldCodec<Color>::Write(const Color& v, WriteContext&) {
    const float channels[4] = {v.r, v.g, v.b, v.a};
    return WriteFloats(channels, 4);
}

// --- References ---------------------------------------------------------------------------------

namespace detail {

std::shared_ptr<Asset> ReadAssetReference(const Value& v, std::type_index type, ReadContext& c) {
    if (v.IsNull()) return nullptr;
    if (!v.IsString()) c.Fail("expected resource name or null");
    const std::string& name = v.AsString();
    if (!c.world) c.Fail("asset \"" + name + "\" cannot be resolved here");
    try {
        return c.world->GetResources().LoadAsset(name, type);
    } catch (const DataError& error) {
        // Rethrown through this context so that the message starts with the file and path of the
        // reference and ends with the loader's own error.
        c.Fail("asset \"" + name + "\": " + error.what());
    }
}

Value WriteAssetReference(const Asset* asset) {
    // An asset without a resource name has nothing a file could refer to, so it is written as
    // null.
    if (!asset || asset->ResourceName().empty()) return Value();
    return Value(asset->ResourceName());
}

GameObject* ReadObjectReference(const Value& v, ReadContext& c) {
    if (v.IsNull()) return nullptr;
    if (!v.IsString()) c.Fail("expected \"@id\", \"prefab:Name\" or null");
    const std::string& text = v.AsString();
    // The prefix decides the kind: "@12" is looked up among the objects of the file being read,
    // "prefab:Wolf" loads the prefab "Wolf". Any other text fails at the end.
    if (text.starts_with('@')) {
        const std::string_view id = std::string_view(text).substr(1);
        if (!c.resolveObject) c.Fail("object reference \"" + text + "\" cannot be resolved here");
        GameObject* object = c.resolveObject(id);
        if (!object) c.Fail("no object with id " + QuoteToken(id));
        return object;
    }
    if (text.starts_with(kPrefabPrefix)) {
        const std::string name = text.substr(kPrefabPrefix.size());
        if (!c.world) c.Fail("prefab \"" + name + "\" cannot be resolved here");
        try {
            return &c.world->GetResources().LoadPrefab(name);
        } catch (const DataError& error) {
            c.Fail("prefab \"" + name + "\": " + error.what());
        }
    }
    c.Fail("expected \"@id\", \"prefab:Name\" or null");
}

Value WriteObjectReference(const GameObject* object, WriteContext& c) {
    if (!object) return Value();
    if (object->IsTemplate()) {
        // Prefab references carry only a root name, so a reference to a child inside a template is
        // written as its whole prefab.
        const Transform* root = &object->GetTransform();
        while (root->Parent())
            root = root->Parent();
        return Value(std::string(kPrefabPrefix) + root->GetGameObject().Name());
    }
    if (!c.objectId) return Value();
    const std::string id = c.objectId(*object);
    // An empty id means the callback has none for this object; null is written, since a bare "@"
    // could not be resolved on reading.
    return id.empty() ? Value() : Value("@" + id);
}

// These small accessors serve the Ref codec templates in the header, which does not itself include
// Component.h or Transform.h.
GameObject& OwnerOf(Component& component) {
    return component.GetGameObject();
}

GameObject& OwnerOf(Transform& transform) {
    return transform.GetGameObject();
}

Transform& TransformOf(GameObject& object) {
    return object.GetTransform();
}

// Takes the first match in component order and passes over components that are no longer alive.
// The predicate carries the caller's dynamic_cast, so this function needs no knowledge of the type
// sought.
Component* FirstComponentMatching(GameObject& object, const std::function<bool(Component*)>& match) {
    for (const auto& component : object.Components())
        if (component->IsAlive() && match(component.get())) return component.get();
    return nullptr;
}

}  // namespace detail
}  // namespace engine
