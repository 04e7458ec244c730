#pragma once
// Base of everything that lives in a world (scene objects and components), and `Ref<T>`, the
// reference that reads as empty once its target is destroyed.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

/// Shared between an object and every reference to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    virtual ~Object() { _life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return _life; }
    bool IsAlive() const { return _life->alive; }

protected:
    friend class World;
    /// Marks the object dead for every reference, before its memory goes.
    void MarkDestroyed() { _life->alive = false; }

private:
    std::shared_ptr<LifeToken> _life;
};

/// Thrown when code dereferences an empty or dead reference; the frame loop logs it and ends
/// only the call it escaped from.
class NullReferenceError : public std::runtime_error {
public:
    NullReferenceError() : std::runtime_error("Object reference not set to an instance of an object") {}
};

std::shared_ptr<LifeToken> ImmortalLifeToken();

/// The life token of any target: objects carry their own; an interface pointer finds the object
/// that implements it; anything else never dies.
template <class T>
std::shared_ptr<LifeToken> LifeTokenOf(const T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return target->Life();
    } else if constexpr (std::is_polymorphic_v<T>) {
        if (auto* object = dynamic_cast<const Object*>(target)) return object->Life();
        return ImmortalLifeToken();
    } else {
        return ImmortalLifeToken();
    }
}

/// A reference to a scene object, component, transform or interface that reads as empty
/// (`if (ref)` is false, `Get()` is null) once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _life = LifeTokenOf(target);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _target(other.Get()), _life(other.Get() ? other.LifeHandle() : nullptr) {}

    T* Get() const { return _life && _life->alive ? _target : nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _target = nullptr;
        _life.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    const std::shared_ptr<LifeToken>& LifeHandle() const { return _life; }

private:
    T& Deref() const {
        T* t = Get();
        if (!t) throw NullReferenceError();
        return *t;
    }

    T* _target = nullptr;
    std::shared_ptr<LifeToken> _life;
};

}  // namespace engine
