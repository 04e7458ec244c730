/*
 * Provides the one token shared by references whose target is no Object.
 */
#include "engine/core/Object.h"

namespace engine {

std::shared_ptr<LifeToken> ImmortalLifeToken() {
    static const auto token = std::make_shared<LifeToken>();
    return token;
}

}  // namespace engine
