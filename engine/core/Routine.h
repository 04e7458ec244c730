#pragma once
// Frame-stepped routines: C++20 coroutines hosted by a component. Starting one runs its first
// step at once, up to its first wait. A routine stops when stopped by handle, when its host
// object is deactivated, when its host is destroyed, or when an exception escapes a step
// (logged as an error).
//
//   Routine Blink() {
//       for (;;) { co_await WaitForSeconds(0.5f); Toggle(); }
//   }
//   _blink = StartRoutine(Blink());
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/BlockPool.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition, Routine };

/// Handle to a started routine; empty for one that never started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}
    /// True while the routine has not finished or been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineState>& State() const { return _state; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a._state == b._state; }

private:
    std::shared_ptr<RoutineState> _state;
};

/// The return type of a routine's coroutine function. Owns the coroutine until it is started.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to a scheduler.
    Handle Release() { return std::exchange(_handle, {}); }
    bool Valid() const { return static_cast<bool>(_handle); }

private:
    Handle _handle;
};

struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
/// Waits while the condition holds (the inverse of WaitUntil).
WaitUntil WaitWhile(std::function<bool()> condition);

struct RoutineState {
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    Component* host = nullptr;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    int64_t waitFrame = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;
    std::shared_ptr<RoutineState> waiter;  // a routine waiting for this one to finish
    std::weak_ptr<RoutineState> self;
    bool nested = false;  // started by `co_await Routine`, stopped with its parent
    bool finished = false;
    bool running = false;
    std::exception_ptr error;
};

struct Routine::promise_type {
    // Coroutine frames come from the block pool: an animal's every walk starts a routine.
    static void* operator new(size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame) noexcept { BlockPool::Release(frame); }

    RoutineState* state = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
        if (state) state->error = std::current_exception();
    }

    struct Waiter {
        bool ready = false;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    Waiter await_transform(WaitForNextFrame);
    Waiter await_transform(WaitForEndOfFrame);
    Waiter await_transform(WaitForSeconds wait);
    Waiter await_transform(WaitForSecondsRealtime wait);
    Waiter await_transform(WaitUntil wait);
    /// Waits until another routine finishes.
    Waiter await_transform(const RoutineHandle& other);
    /// Starts a nested routine on the same host and waits until it finishes.
    Waiter await_transform(Routine nested);
};

}  // namespace engine
