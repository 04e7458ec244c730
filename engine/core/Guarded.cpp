/*
 * Logs an exception caught elsewhere, rethrowing it locally because an exception_ptr gives no
 * other access to its text.
 */
#include "engine/core/Guarded.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void LogEscapedException(const std::exception_ptr& error, std::string_view where) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("unknown exception in " + std::string(where));
    }
}

}  // namespace engine
