#pragma once
// The one guard around game code that the engine calls (component hooks, event handlers, tween
// callbacks, trigger notices, routines): an exception that escapes is logged at error level and
// ends only that call, so that one faulty component never stops the frame.
#include <exception>
#include <string_view>
#include <utility>

namespace engine {

/// Logs `error` at error level: its text, or "unknown exception in <where>" for one that is not
/// a std::exception.
void LogEscapedException(const std::exception_ptr& error, std::string_view where);

/// Runs `call`; true when it returned, false when an exception escaped it (logged as above).
template <class Call>
bool Guarded(std::string_view where, Call&& call) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        LogEscapedException(std::current_exception(), where);
        return false;
    }
}

}  // namespace engine
