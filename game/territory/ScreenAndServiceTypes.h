#pragma once
namespace engine {
class TypeRegistry;
}

namespace game {

/// Registers the result screens, the progress bar, the switch, the camera shake, the spinner,
/// the settings panel and the analytics and SDK start-up types by their short names.
void RegisterScreenAndServiceTypes(engine::TypeRegistry& registry);

}  // namespace game
