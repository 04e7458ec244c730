/*
 * Turns the calls that a file binds to an event into BoundCall records, and writes, clones and
 * runs them. Reading resolves the target, component type and method and checks the arguments up
 * front, so a bad binding fails at load with its place in the file, and a raise only has to test
 * whether the target still exists. A null type in a BoundCall means the target is the scene object
 * itself, and writing and cloning rely on that to cast the target back correctly.
 */
#include "engine/core/SceneEvent.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

/// The methods of a scene object itself that files may bind.
const TypeInfo& ObjectMethods() {
    // Built on first use and kept for the whole run, because bound calls hold pointers to the
    // methods found in it.
    static const TypeInfo info = [] {
        TypeInfo i("GameObject", std::type_index(typeid(GameObject)), TypeKind::Record);
        TypeBuilder<GameObject>(i).Method("SetActive", &GameObject::SetActive);
        return i;
    }();
    return info;
}

// Formats types for error messages, as in "(int, float)", or "()" for none. Types outside the four
// named ones show the compiler's own type name.
std::string ParameterList(const std::vector<std::type_index>& types) {
    std::string list;
    for (const std::type_index& type : types) {
        if (!list.empty()) list += ", ";
        if (type == typeid(bool))
            list += "bool";
        else if (type == typeid(int))
            list += "int";
        else if (type == typeid(float))
            list += "float";
        else if (type == typeid(std::string))
            list += "string";
        else
            list += type.name();
    }
    return "(" + list + ")";
}

}  // namespace

namespace detail {

BoundCall ReadBoundCall(const Value& v, const std::vector<std::type_index>& eventParameters, ReadContext& c) {
    if (!v.IsObject()) c.Fail("expected a call: {\"target\", \"component\", \"method\", \"arguments\"}");
    // Rejecting unknown keys catches slips such as "argument", which would otherwise be ignored
    // and leave the call to receive the event's arguments.
    for (const auto& [key, value] : v.AsObject())
        if (key != "target" && key != "component" && key != "method" && key != "arguments")
            c.Fail("unknown key \"" + key + "\" in a call");
    const Value* target = v.Find("target");
    const Value* method = v.Find("method");
    if (!target) c.Fail("a call names no target");
    if (!method || !method->IsString()) c.Fail("a call names no method");

    BoundCall call;
    GameObject* object = nullptr;
    {
        ReadContext::Scope scope(c, "target");
        object = ReadObjectReference(*target, c);
        if (!object) c.Fail("a call's target is null");
    }
    // The default when no component is named. Only this local points at the object's own table;
    // call.type stays null in that case.
    const TypeInfo* type = &ObjectMethods();
    if (const Value* component = v.Find("component")) {
        ReadContext::Scope scope(c, "component");
        if (!component->IsString()) c.Fail("expected a component type name");
        type = TypeRegistry::Global().Find(component->AsString());
        if (!type || type->Kind() != TypeKind::Component)
            c.Fail("unknown component type \"" + component->AsString() + "\"");
        // Matches the exact run-time type: a component of a class derived from the named one is
        // not found.
        Component* found = FirstComponentMatching(
            *object, [type](Component* comp) { return std::type_index(typeid(*comp)) == type->Type(); });
        if (!found) c.Fail("the target has no " + type->Name());
        call.target = found;
        // The method is invoked through an untyped pointer, so the type itself converts the
        // component to the address it expects.
        call.self = type->Self(found);
        call.type = type;
    } else {
        call.target = object;
        call.self = object;
    }
    {
        ReadContext::Scope scope(c, "method");
        call.method = type->FindMethod(method->AsString());
        if (!call.method) c.Fail(type->Name() + " has no method \"" + method->AsString() + "\" to bind");
    }
    if (const Value* arguments = v.Find("arguments")) {
        ReadContext::Scope scope(c, "arguments");
        if (!arguments->IsArray()) c.Fail("expected an array of arguments");
        // An empty array still counts as fixed arguments: the method is then checked against no
        // arguments, not against the event's.
        call.arguments = arguments->AsArray();
        // The lists must agree in count, order and exact type, with no conversion: an event
        // passing an int cannot feed a method taking a float unless the entry fixes its arguments.
        call.method->check(*call.arguments, c);
    } else if (call.method->parameters != eventParameters) {
        c.Fail(call.method->name + ParameterList(call.method->parameters) +
               " cannot take the event's arguments " + ParameterList(eventParameters) +
               "; give it fixed \"arguments\"");
    }
    return call;
}

Value WriteBoundCall(const BoundCall& call, WriteContext& c) {
    Value entry = Value::MakeObject();
    Object* target = call.target.Get();
    const GameObject* owner = nullptr;
    // The stored target is a plain Object, so call.type decides which cast is valid. For a
    // destroyed target the owner stays null.
    if (target)
        owner = call.type ? &OwnerOf(*static_cast<Component*>(target)) : static_cast<GameObject*>(target);
    entry.Set("target", WriteObjectReference(owner, c));
    if (call.type) entry.Set("component", Value(call.type->Name()));
    entry.Set("method", Value(call.method->name));
    if (call.arguments) entry.Set("arguments", Value(*call.arguments));
    return entry;
}

// Type, method and fixed arguments carry over as they are; only the target goes through the
// clone's map. The self pointer must be derived again from the mapped target, or the clone's event
// would act on the original.
BoundCall CopyBoundCall(const BoundCall& call, const CloneContext& c) {
    BoundCall copy = call;
    Object* target = call.target.Get();
    if (!target) return copy;
    if (call.type) {
        Component* mapped = c.Map(static_cast<Component*>(target));
        copy.target = mapped;
        copy.self = call.type->Self(mapped);
    } else {
        GameObject* mapped = c.Map(static_cast<GameObject*>(target));
        copy.target = mapped;
        copy.self = mapped;
    }
    return copy;
}

void InvokeBoundCall(const BoundCall& call, const std::vector<Value>& eventArguments) {
    // The target is tested first because self is a raw pointer that nothing resets when the object
    // is destroyed.
    if (!call.target) return;
    call.method->invoke(call.self, call.arguments ? *call.arguments : eventArguments);
}

}  // namespace detail
}  // namespace engine
