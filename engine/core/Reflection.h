#pragma once
// The one reflection mechanism: each component, data asset and record type lists its editor
// fields once, in a static `Reflect` function. The field list serves scene, prefab and resource
// loading, cloning (with references into the cloned tree remapped), the JSON utility and the
// registry of types by short name.
//
//   class Spinner : public Component {
//   public:
//       static void Reflect(auto& type) { type.Field("_speed", &Spinner::_speed); }
//   private:
//       float _speed = 90.f;
//   };
//   TypeRegistry::Global().RegisterComponent<Spinner>("Spinner");
//
// A derived type lists its base's fields first: `Base::Reflect(type);`. A type also lists the
// methods that scene files may bind to events (SceneEvent): `type.Method("ShakeCamera",
// &CameraShake::ShakeCamera)`; their parameters are plain field types (bool, int, float, string).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

/// Where a read is in its file, for error messages, and how it resolves references.
struct ReadContext {
    std::string file;
    std::vector<std::string> path;
    /// For asset ("Name") and prefab ("prefab:Name") references; none leaves them unresolvable.
    World* world = nullptr;
    /// Resolves "@id" references to objects of the file being read.
    std::function<GameObject*(std::string_view id)> resolveObject;

    /// Throws DataError "<file>: /<path>: <message>".
    [[noreturn]] void Fail(std::string_view message) const;
    std::string Where() const;

    /// Pushes one path element for the lifetime of the scope.
    class Scope {
    public:
        Scope(ReadContext& context, std::string element) : _context(context) {
            _context.path.push_back(std::move(element));
        }
        ~Scope() { _context.path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& _context;
    };
};

struct WriteContext {
    /// The "@id" text for an object of the tree being written; none writes object refs as null.
    std::function<std::string(const GameObject&)> objectId;
};

/// Source → clone map used to remap references that point inside a cloned tree.
struct CloneContext {
    std::unordered_map<const void*, void*> remap;

    template <class T>
    T* Map(T* source) const {
        auto it = remap.find(static_cast<const void*>(source));
        return it == remap.end() ? source : static_cast<T*>(it->second);
    }
};

/// Reads, writes and copies one field type. Specialised below for every supported type.
template <class T, class Enable = void>
struct FieldCodec;

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Value&, ReadContext&)> read;
    std::function<Value(const void* self, WriteContext&)> write;
    std::function<void(const void* from, void* to, CloneContext&)> copy;
};

/// A method that scene files may bind to an event, with its parameters' types in order.
struct MethodInfo {
    std::string name;
    std::vector<std::type_index> parameters;
    /// Checks that fixed arguments from a file fit the parameters; fails through the context.
    std::function<void(const std::vector<Value>& arguments, ReadContext&)> check;
    /// Calls the method on the instance (`self` as the reflected type sees it).
    std::function<void(void* self, const std::vector<Value>& arguments)> invoke;
};

enum class TypeKind { Component, Asset, Record };

class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type, TypeKind kind)
        : _name(std::move(name)), _type(type), _kind(kind) {}

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    TypeKind Kind() const { return _kind; }
    const std::vector<FieldInfo>& Fields() const { return _fields; }
    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<MethodInfo>& Methods() const { return _methods; }
    const MethodInfo* FindMethod(std::string_view name) const;

    /// Components: adds a new instance to the object (hooks follow the usual rules).
    Component* AddTo(GameObject& object) const;
    /// Assets: a new default-constructed instance.
    std::shared_ptr<Asset> CreateAsset() const { return _createAsset(); }
    /// Assets loaded from files other than JSON records (sounds, sprites): set by their module.
    using AssetLoader = std::function<std::shared_ptr<Asset>(World&, const std::string& resourceName)>;
    const AssetLoader& Loader() const { return _loader; }
    void SetLoader(AssetLoader loader) { _loader = std::move(loader); }

    /// The instance's own address as the reflected type sees it.
    void* Self(Component* c) const { return _componentSelf(c); }
    void* Self(Asset* a) const { return _assetSelf(a); }

    /// Reads every member of a JSON object into fields. Unknown members fail, except the keys
    /// listed in `ignoredKeys` (such as "type").
    void ReadFields(void* self, const Value& object, ReadContext& context,
                    std::initializer_list<std::string_view> ignoredKeys = {}) const;
    /// Every field as a JSON object, in declaration order.
    Value WriteFields(const void* self, WriteContext& context) const;
    void CopyFields(const void* from, void* to, CloneContext& context) const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string _name;
    std::type_index _type;
    TypeKind _kind;
    std::vector<FieldInfo> _fields;
    std::vector<MethodInfo> _methods;
    std::function<Component*(GameObject&)> _addTo;
    std::function<std::shared_ptr<Asset>()> _createAsset;
    std::function<void*(Component*)> _componentSelf;
    std::function<void*(Asset*)> _assetSelf;
    AssetLoader _loader;
};

/// Handed to a type's `Reflect` to declare its fields.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.read = [member](void* self, const Value& v, ReadContext& c) {
            FieldCodec<M>::Read(v, static_cast<T*>(self)->*member, c);
        };
        field.write = [member](const void* self, WriteContext& c) {
            return FieldCodec<M>::Write(static_cast<const T*>(self)->*member, c);
        };
        field.copy = [member](const void* from, void* to, CloneContext& c) {
            FieldCodec<M>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, c);
        };
        _info._fields.push_back(std::move(field));
        return *this;
    }

    /// A method that scene files may bind to an event.
    template <class C, class... P>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, void (C::*method)(P...)) {
        MethodInfo info;
        info.name = std::move(name);
        info.parameters = {std::type_index(typeid(std::decay_t<P>))...};
        info.check = [](const std::vector<Value>& arguments, ReadContext& c) {
            if (arguments.size() != sizeof...(P))
                c.Fail("expected " + std::to_string(sizeof...(P)) + " arguments, got " +
                       std::to_string(arguments.size()));
            [[maybe_unused]] size_t i = 0;
            ((void)ReadArgument<std::decay_t<P>>(arguments[i++], c), ...);
        };
        info.invoke = [method](void* self, const std::vector<Value>& arguments) {
            ReadContext c;
            CallWith(static_cast<T*>(self), method, arguments, c, std::index_sequence_for<P...>{});
        };
        _info._methods.push_back(std::move(info));
        return *this;
    }

private:
    template <class P>
    static P ReadArgument(const Value& v, ReadContext& c) {
        P value{};
        FieldCodec<P>::Read(v, value, c);
        return value;
    }
    template <class C, class... P, size_t... I>
    static void CallWith(T* self, void (C::*method)(P...),
                         [[maybe_unused]] const std::vector<Value>& arguments,
                         [[maybe_unused]] ReadContext& c, std::index_sequence<I...>) {
        (self->*method)(ReadArgument<std::decay_t<P>>(arguments[I], c)...);
    }

    TypeInfo& _info;
};

template <class T>
concept Reflected = requires(TypeBuilder<T>& builder) {
    T::Reflect(builder);
};

/// Every registered component and asset type, by short name and by C++ type.
class TypeRegistry {
public:
    static TypeRegistry& Global();

    /// Registers once; a second call returns the first registration. The result may be
    /// completed by the module that owns the type (an asset's file loader).
    template <class T>
    TypeInfo& RegisterComponent(std::string name);
    template <class T>
    TypeInfo& RegisterAsset(std::string name);

    const TypeInfo* Find(std::string_view shortName) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Add(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

/// The field list of a record type (a plain struct with `Reflect`), built on first use.
template <Reflected T>
const TypeInfo& RecordType() {
    static const TypeInfo info = [] {
        TypeInfo i(typeid(T).name(), std::type_index(typeid(T)), TypeKind::Record);
        TypeBuilder<T> builder(i);
        T::Reflect(builder);
        return i;
    }();
    return info;
}

// --- Codecs ------------------------------------------------------------------------------------

/// Plain values copy by assignment.
template <class T>
struct CopyByValue {
    static void Copy(const T& from, T& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<bool> : CopyByValue<bool> {
    static void Read(const Value& v, bool& out, ReadContext& c);
    static Value Write(const bool& v, WriteContext&) { return Value(v); }
};
template <>
struct FieldCodec<int> : CopyByValue<int> {
    static void Read(const Value& v, int& out, ReadContext& c);
    static Value Write(const int& v, WriteContext&) { return Value(v); }
};
template <>
struct FieldCodec<float> : CopyByValue<float> {
    static void Read(const Value& v, float& out, ReadContext& c);
    static Value Write(const float& v, WriteContext&) { return Value(v); }
};
template <>
struct FieldCodec<double> : CopyByValue<double> {
    static void Read(const Value& v, double& out, ReadContext& c);
    static Value Write(const double& v, WriteContext&) { return Value(v); }
};
template <>
struct FieldCodec<std::string> : CopyByValue<std::string> {
    static void Read(const Value& v, std::string& out, ReadContext& c);
    static Value Write(const std::string& v, WriteContext&) { return Value(v); }
};
template <>
struct FieldCodec<glm::vec2> : CopyByValue<glm::vec2> {
    static void Read(const Value& v, glm::vec2& out, ReadContext& c);
    static Value Write(const glm::vec2& v, WriteContext&);
};
/// A whole-number size or position: [x, y], each an integer.
template <>
struct FieldCodec<glm::ivec2> : CopyByValue<glm::ivec2> {
    static void Read(const Value& v, glm::ivec2& out, ReadContext& c);
    static Value Write(const glm::ivec2& v, WriteContext&);
};
template <>
struct FieldCodec<glm::vec3> : CopyByValue<glm::vec3> {
    static void Read(const Value& v, glm::vec3& out, ReadContext& c);
    static Value Write(const glm::vec3& v, WriteContext&);
};
template <>
struct FieldCodec<glm::vec4> : CopyByValue<glm::vec4> {
    static void Read(const Value& v, glm::vec4& out, ReadContext& c);
    static Value Write(const glm::vec4& v, WriteContext&);
};
/// Rotations: [x, y, z] Euler degrees or [x, y, z, w] quaternion; written as Euler degrees.
template <>
struct FieldCodec<glm::quat> : CopyByValue<glm::quat> {
    static void Read(const Value& v, glm::quat& out, ReadContext& c);
    static Value Write(const glm::quat& v, WriteContext&);
};
/// Colours: "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] in 0..1; written as an array.
template <>
struct FieldCodec<Color> : CopyByValue<Color> {
    static void Read(const Value& v, Color& out, ReadContext& c);
    static Value Write(const Color& v, WriteContext&);
};

/// Enumerations with names: the member name, or its number.
template <NamedEnum E>
struct FieldCodec<E> : CopyByValue<E> {
    static void Read(const Value& v, E& out, ReadContext& c) {
        if (v.IsString()) {
            auto parsed = EnumFromString<E>(v.AsString());
            if (!parsed) c.Fail("unknown enumeration member \"" + v.AsString() + "\"");
            out = *parsed;
        } else if (v.IsInteger()) {
            out = static_cast<E>(static_cast<int>(v.AsNumber()));
        } else {
            c.Fail("expected enumeration member name or number");
        }
    }
    static Value Write(const E& v, WriteContext&) { return Value(EnumToString(v)); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Value& v, std::vector<T>& out, ReadContext& c) {
        if (!v.IsArray()) c.Fail("expected array");
        std::vector<T> items(v.AsArray().size());
        for (size_t i = 0; i < items.size(); ++i) {
            ReadContext::Scope scope(c, std::to_string(i));
            FieldCodec<T>::Read(v.AsArray()[i], items[i], c);
        }
        out = std::move(items);
    }
    static Value Write(const std::vector<T>& v, WriteContext& c) {
        Value array = Value::MakeArray();
        for (const T& item : v)
            array.PushBack(FieldCodec<T>::Write(item, c));
        return array;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& c) {
        std::vector<T> items(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            FieldCodec<T>::Copy(from[i], items[i], c);
        to = std::move(items);
    }
};

/// Nested records (plain structs with `Reflect`), written as JSON objects.
template <class T>
requires(Reflected<T> && !std::is_base_of_v<Component, T> &&
         !std::is_base_of_v<Asset, T>) struct FieldCodec<T> {
    static void Read(const Value& v, T& out, ReadContext& c) {
        if (!v.IsObject()) c.Fail("expected object");
        T record{};
        RecordType<T>().ReadFields(&record, v, c);
        out = std::move(record);
    }
    static Value Write(const T& v, WriteContext& c) { return RecordType<T>().WriteFields(&v, c); }
    static void Copy(const T& from, T& to, CloneContext& c) { RecordType<T>().CopyFields(&from, &to, c); }
};

namespace detail {
std::shared_ptr<Asset> ReadAssetReference(const Value& v, std::type_index type, ReadContext& c);
Value WriteAssetReference(const Asset* asset);
GameObject* ReadObjectReference(const Value& v, ReadContext& c);
Value WriteObjectReference(const GameObject* object, WriteContext& c);
GameObject& OwnerOf(Component& component);
GameObject& OwnerOf(Transform& transform);
Transform& TransformOf(GameObject& object);
Component* FirstComponentMatching(GameObject& object, const std::function<bool(Component*)>& match);
}  // namespace detail

/// Data assets by resource name (null for none); the same instance for every reference.
template <class T>
requires std::is_base_of_v<Asset, T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const Value& v, std::shared_ptr<T>& out, ReadContext& c) {
        auto asset = detail::ReadAssetReference(v, std::type_index(typeid(T)), c);
        if (asset && !dynamic_cast<T*>(asset.get())) c.Fail("asset is not of the expected type");
        out = std::dynamic_pointer_cast<T>(asset);
    }
    static Value Write(const std::shared_ptr<T>& v, WriteContext&) {
        return detail::WriteAssetReference(v.get());
    }
    static void Copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, CloneContext&) { to = from; }
};

/// References to objects, transforms, components or interfaces: "@id" for an object of the same
/// file, "prefab:Name" for a prefab template, null for none. A component or interface reference
/// takes the first matching component of the referenced object.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Value& v, Ref<T>& out, ReadContext& c) {
        GameObject* object = detail::ReadObjectReference(v, c);
        if (!object) {
            out = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            out = object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            out = &detail::TransformOf(*object);
        } else {
            Component* match = detail::FirstComponentMatching(
                *object, [](Component* comp) { return dynamic_cast<T*>(comp) != nullptr; });
            if (!match) c.Fail("referenced object has no component of the expected type");
            out = dynamic_cast<T*>(match);
        }
    }
    static Value Write(const Ref<T>& v, WriteContext& c) {
        T* target = v.Get();
        if (!target) return Value();
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::WriteObjectReference(target, c);
        } else if constexpr (std::is_same_v<T, Transform> || std::is_base_of_v<Component, T>) {
            return detail::WriteObjectReference(&detail::OwnerOf(*target), c);
        } else {
            auto* component = dynamic_cast<Component*>(target);
            return component ? detail::WriteObjectReference(&detail::OwnerOf(*component), c) : Value();
        }
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& c) {
        T* target = from.Get();
        if (!target) {
            to = nullptr;
            return;
        }
        if constexpr (std::is_base_of_v<Object, T> || std::is_same_v<T, Transform>) {
            to = c.Map(target);
        } else {
            // Interfaces: remap through the implementing component.
            auto* component = dynamic_cast<Component*>(target);
            to = component ? dynamic_cast<T*>(c.Map(component)) : target;
        }
    }
};

// --- Registry templates ----------------------------------------------------------------------

template <class T>
TypeInfo& TypeRegistry::RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "RegisterComponent needs a component type");
    if (auto it = _byType.find(std::type_index(typeid(T))); it != _byType.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>(std::move(name), std::type_index(typeid(T)), TypeKind::Component);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->_addTo = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
    info->_componentSelf = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (Reflected<T>) {
        TypeBuilder<T> builder(*info);
        T::Reflect(builder);
    }
    return Add(std::move(info));
}

template <class T>
TypeInfo& TypeRegistry::RegisterAsset(std::string name) {
    static_assert(std::is_base_of_v<Asset, T>, "RegisterAsset needs an asset type");
    if (auto it = _byType.find(std::type_index(typeid(T))); it != _byType.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>(std::move(name), std::type_index(typeid(T)), TypeKind::Asset);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->_createAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
    else
        info->_createAsset = [] { return std::shared_ptr<Asset>(); };
    info->_assetSelf = [](Asset* a) -> void* { return static_cast<T*>(a); };
    if constexpr (Reflected<T>) {
        TypeBuilder<T> builder(*info);
        T::Reflect(builder);
    }
    return Add(std::move(info));
}

}  // namespace engine
