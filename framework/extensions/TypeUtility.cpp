#include "framework/extensions/TypeUtility.h"

namespace framework::TypeUtility {

const engine::TypeInfo* GetTypeByName(std::string_view name, const engine::TypeRegistry& registry) {
    // Every type of the program is registered once by its short name, so the registry's index is
    // the whole search.
    return registry.Find(name);
}

}  // namespace framework::TypeUtility
