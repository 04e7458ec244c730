#include "engine/core/Object.h"

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<LifeToken> ImmortalLifeToken() {
    static const auto token = std::make_shared<LifeToken>();
    return token;
}

void ReportHandlerException(const std::exception* error) {
    Log::Error(error ? error->what() : "unknown exception in an event handler");
}

}  // namespace engine
