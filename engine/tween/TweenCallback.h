#pragma once
// A completion callback: any callable of no arguments, kept in a block of the block pool. A
// std::function keeps only a pointer or two in place and takes anything larger (a lambda that
// holds a reference and a value) from the heap; a kill starts several such callbacks, and with
// this type none of them allocates once the pool has blocks of their sizes. Moves only.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/BlockPool.h"

namespace engine {

class TweenCallback {
public:
    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}

    template <
        class F, class Stored = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<Stored, TweenCallback> && std::is_invocable_v<Stored&>>>
    TweenCallback(F&& callable) {
        if constexpr (std::is_constructible_v<bool, const Stored&>) {
            // An empty std::function or a null function pointer is no callback.
            if (!static_cast<bool>(callable)) return;
        }
        static_assert(alignof(Stored) <= 16, "the block pool aligns to 16 bytes");
        void* block = BlockPool::Allocate(sizeof(Stored));
        try {
            _target = new (block) Stored(std::forward<F>(callable));
        } catch (...) {
            BlockPool::Release(block);
            throw;
        }
        _call = [](void* target) { (*static_cast<Stored*>(target))(); };
        _destroy = [](void* target) noexcept {
            static_cast<Stored*>(target)->~Stored();
            BlockPool::Release(target);
        };
    }

    TweenCallback(TweenCallback&& other) noexcept
        : _target(std::exchange(other._target, nullptr)), _call(other._call), _destroy(other._destroy) {}
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            _target = std::exchange(other._target, nullptr);
            _call = other._call;
            _destroy = other._destroy;
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return _target != nullptr; }
    void operator()() const { _call(_target); }

private:
    void Reset() noexcept {
        if (_target) _destroy(_target);
        _target = nullptr;
    }

    void* _target = nullptr;
    void (*_call)(void*) = nullptr;
    void (*_destroy)(void*) noexcept = nullptr;
};

}  // namespace engine
