/*
 * Runs coroutines in steps on behalf of components. Each co_await records in the shared
 * RoutineState what the routine waits for, and the scheduler later tests that record and resumes
 * the coroutine. Start runs a routine at once up to its first wait; after that RunDue resumes
 * those whose wait is over, and RunEndOfFrame those waiting for the end of the frame. The state
 * can outlive the coroutine frame, so a handle can still tell that its routine has finished.
 */
#include "engine/core/Routine.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/World.h"
#include "engine/core/internal/RoutineScheduler.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    return _state && !_state->finished;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far would leak if it were overwritten. The self-assignment test keeps
        // this from destroying the frame that is about to be kept.
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

WaitUntil WaitWhile(std::function<bool()> condition) {
    return WaitUntil{[condition = std::move(condition)] { return !condition(); }};
}

namespace {

World& WorldOf(RoutineState& state) {
    return state.scheduler->GetWorld();
}

// The frame a wait began in. A wait begun between frames counts as begun in the previous one,
// so that "next frame" is the coming frame.
int64_t WaitMark(RoutineState& state) {
    // With a frame count of 10, a wait begun inside the frame is marked 10 and is due at 11; one
    // begun between frames is marked 9 and is due at 10.
    const World& world = WorldOf(state);
    return world.InFrame() ? world.GetTime().FrameCount() : world.GetTime().FrameCount() - 1;
}

}  // namespace

using Waiter = Routine::promise_type::Waiter;

Waiter Routine::promise_type::await_transform(WaitForNextFrame) {
    state->wait = WaitKind::NextFrame;
    state->waitFrame = WaitMark(*state);
    return {};
}

Waiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    state->wait = WaitKind::EndOfFrame;
    return {};
}

Waiter Routine::promise_type::await_transform(WaitForSeconds wait) {
    state->wait = WaitKind::GameSeconds;
    // An absolute time: waiting 0.5 seconds at 2.0 stores 2.5.
    state->resumeAt = WorldOf(*state).GetTime().TimeSinceStart() + wait.seconds;
    state->waitFrame = WorldOf(*state).GetTime().FrameCount();
    return {};
}

Waiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    state->wait = WaitKind::RealSeconds;
    state->resumeAt = WorldOf(*state).GetTime().RealTimeSinceStart() + wait.seconds;
    state->waitFrame = WorldOf(*state).GetTime().FrameCount();
    return {};
}

Waiter Routine::promise_type::await_transform(WaitUntil wait) {
    state->wait = WaitKind::Condition;
    // The condition is not tested here, so even one that already holds suspends the routine until
    // a later RunDue.
    state->condition = std::move(wait.condition);
    state->waitFrame = WaitMark(*state);
    return {};
}

Waiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    // No wait is recorded, so the routine must go straight on: IsDue never reports a routine whose
    // wait is None.
    if (!other.IsRunning()) return {true};
    state->wait = WaitKind::Routine;
    state->awaited = other.State();
    return {};
}

Waiter Routine::promise_type::await_transform(Routine nested) {
    // The child runs on the same host, up to its first wait, before this call returns. If it ends
    // within that step, the parent has nothing to wait for.
    RoutineHandle child = state->scheduler->Start(*state->host, std::move(nested));
    if (!child.IsRunning()) return {true};
    state->wait = WaitKind::Routine;
    state->awaited = child.State();
    // Marks the child as owned, so stopping the parent stops it too. A routine awaited through a
    // handle is left running.
    state->nested = true;
    // Lets Finish resume the parent directly. Parent and child now hold each other, and the
    // scheduler must clear these links to let the states go.
    child.State()->waiter = state->self.lock();
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : _active) {
        state->finished = true;
        if (state->handle) state->handle.destroy();
        state->handle = {};
        // Clearing both links breaks the cycle between a parent and its nested routine, which
        // would otherwise keep both states alive.
        state->waiter.reset();
        state->awaited.reset();
    }
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::allocate_shared<RoutineState>(BlockPool::Allocator<RoutineState>());
    state->handle = routine.Release();
    state->scheduler = this;
    state->host = &host;
    state->self = state;
    // Must be set before the first resume, since each co_await writes its wait through this
    // pointer.
    state->handle.promise().state = state.get();
    _active.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    RoutineState& s = *state;
    // The old wait is cleared before resuming because the body records its next one during
    // resume(); clearing afterwards would erase it.
    s.wait = WaitKind::None;
    s.awaited.reset();
    s.condition = nullptr;
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.error) {
        LogEscapedException(s.error, "a routine");
        s.error = nullptr;
        Finish(s);
    } else if (s.finished || s.handle.done()) {
        // Ended, or stopped while it ran: free the frame now that it is suspended.
        Finish(s);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.finished = true;
    if (state.handle) state.handle.destroy();
    state.handle = {};
    // Moved out first, so the parent is resumed at most once and the link is gone before it runs.
    // The test below skips a parent that was stopped or has moved on to another wait.
    if (auto waiter = std::move(state.waiter)) {
        // A parent waiting on this nested routine goes on in the same frame.
        if (!waiter->finished && !waiter->running && waiter->wait == WaitKind::Routine) Resume(waiter);
    }
}

void RoutineScheduler::StopState(RoutineState& state) {
    if (state.finished) return;
    state.finished = true;
    // A stopped routine does not resume its parent here. The parent finds the awaited state
    // finished in a later check by RunDue.
    state.waiter.reset();
    if (state.nested && state.awaited) StopState(*state.awaited);
    state.awaited.reset();
    // A frame must not be destroyed while it executes. When a routine stops itself, Resume sees
    // the finished flag after it suspends and frees the frame then.
    if (!state.running && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.State()) StopState(*handle.State());
}

bool RoutineScheduler::IsDue(RoutineState& state) {
    const Time& time = _world.GetTime();
    switch (state.wait) {
        case WaitKind::NextFrame:
            return state.waitFrame < time.FrameCount();
        case WaitKind::GameSeconds:
            // The tolerance absorbs rounding: eight steps of 0.1 can add up to 0.7999999999999999,
            // which still counts as reaching 0.8.
            return time.TimeSinceStart() >= state.resumeAt - 1e-9;
        case WaitKind::RealSeconds:
            return time.RealTimeSinceStart() >= state.resumeAt - 1e-9;
        case WaitKind::Condition:
            if (state.waitFrame >= time.FrameCount()) return false;
            {
                // A condition that throws ends its routine.
                bool holds = false;
                if (!Guarded("a routine's wait condition", [&] { holds = state.condition(); }))
                    StopState(state);
                return holds;
            }
        case WaitKind::Routine:
            return !state.awaited || state.awaited->finished;
        case WaitKind::EndOfFrame:
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::RunDue() {
    // Routines started during the pass are appended beyond this count and wait for the next pass.
    // Indexing stays valid when the list reallocates, which iterators would not.
    const size_t count = _active.size();
    for (size_t i = 0; i < count && i < _active.size(); ++i) {
        std::shared_ptr<RoutineState> state = _active[i];
        // Finished is tested again because evaluating the condition can itself stop the routine,
        // by throwing for example.
        if (!state->finished && !state->running && IsDue(*state) && !state->finished) Resume(state);
    }
    // Removal waits until the loop ends, so indices do not shift under it.
    std::erase_if(_active, [](const auto& s) { return s->finished; });
}

void RoutineScheduler::RunEndOfFrame() {
    const size_t count = _active.size();
    for (size_t i = 0; i < count && i < _active.size(); ++i) {
        std::shared_ptr<RoutineState> state = _active[i];
        // Each entry is visited once, so a routine that waits for the end of the frame again is
        // resumed in the next call, not in this one.
        if (!state->finished && !state->running && state->wait == WaitKind::EndOfFrame) Resume(state);
    }
    std::erase_if(_active, [](const auto& s) { return s->finished; });
}

}  // namespace engine
