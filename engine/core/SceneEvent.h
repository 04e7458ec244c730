#pragma once
// An event whose listeners a scene or prefab file lists, the way a button's click is wired in an
// editor: the game's code raises it, and the file decides what it does. Each entry names an object
// of the file, one of its components by type (or none, for the object's own SetActive), a method
// that type offers for binding (TypeBuilder::Method) and, optionally, fixed arguments; without
// them the method gets the event's own arguments, whose types it must take.
//
//   "_onKill": [{"target": "@cameraRig", "component": "CameraShake", "method": "ShakeCamera"}]
//   "_onShow": [{"target": "@winScreen", "method": "SetActive", "arguments": [true]}]
//
// The code's own handlers (added as to any Event) run first, then the file's calls in their order;
// a call whose target has been destroyed is skipped. Clones remap targets inside the cloned tree.
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Guarded.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace engine {

/// One call a file binds to an event.
struct BoundCall {
    /// The component, or the object for its own methods.
    Ref<Object> target;
    void* self = nullptr;
    /// The component's type; none for the object's own methods.
    const TypeInfo* type = nullptr;
    const MethodInfo* method = nullptr;
    /// Fixed arguments; none passes the event's.
    std::optional<std::vector<Value>> arguments;
};

namespace detail {
/// Reads one entry; the method must take `eventParameters` when the entry fixes no arguments.
BoundCall ReadBoundCall(const Value& v, const std::vector<std::type_index>& eventParameters, ReadContext& c);
Value WriteBoundCall(const BoundCall& call, WriteContext& c);
BoundCall CopyBoundCall(const BoundCall& call, const CloneContext& c);
void InvokeBoundCall(const BoundCall& call, const std::vector<Value>& eventArguments);
}  // namespace detail

template <class... Args>
class SceneEvent : public Event<Args...> {
public:
    /// The code's handlers, then the file's calls.
    void Invoke(Args... args) const {
        Event<Args...>::Invoke(args...);
        if (_calls.empty()) return;
        const std::vector<Value> values{Value(args)...};
        // A call may load or rewire things; the list as it was when the raise began is called.
        const std::vector<BoundCall> calls = _calls;
        for (const BoundCall& call : calls)
            Guarded("a call bound in the scene", [&] { detail::InvokeBoundCall(call, values); });
    }
    void operator()(Args... args) const { Invoke(args...); }
    const std::vector<BoundCall>& Calls() const { return _calls; }

private:
    friend struct FieldCodec<SceneEvent<Args...>>;
    std::vector<BoundCall> _calls;
};

/// Written as an array of calls; the code's handlers are not data and are not copied.
template <class... Args>
struct FieldCodec<SceneEvent<Args...>> {
    static void Read(const Value& v, SceneEvent<Args...>& out, ReadContext& c) {
        if (!v.IsArray()) c.Fail("expected an array of calls");
        std::vector<BoundCall> calls;
        const std::vector<std::type_index> parameters{std::type_index(typeid(Args))...};
        for (size_t i = 0; i < v.Size(); ++i) {
            ReadContext::Scope scope(c, std::to_string(i));
            calls.push_back(detail::ReadBoundCall(v.AsArray()[i], parameters, c));
        }
        out._calls = std::move(calls);
    }
    static Value Write(const SceneEvent<Args...>& v, WriteContext& c) {
        Value array = Value::MakeArray();
        for (const BoundCall& call : v._calls)
            array.PushBack(detail::WriteBoundCall(call, c));
        return array;
    }
    static void Copy(const SceneEvent<Args...>& from, SceneEvent<Args...>& to, CloneContext& c) {
        to._calls.clear();
        for (const BoundCall& call : from._calls)
            to._calls.push_back(detail::CopyBoundCall(call, c));
    }
};

}  // namespace engine
