#pragma once
// Marks a screen that covers the game while it shows (the win and lose screens, the settings,
// the pause menu): the labels held over the world hide while one is shown, so that none shows
// through a see-through backdrop beside the panel's own text.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class FullScreenPanel : public engine::Component {
public:
    static void Reflect(auto&) {}

    /// Whether a marked screen of `world` is shown (enabled and active in the hierarchy).
    static bool AnyShown(const engine::World& world);

    void OnEnable() override;

private:
    // Every marked screen that has been shown once; a destroyed one reads as empty and is
    // dropped at the next registration.
    static inline std::vector<engine::Ref<FullScreenPanel>> _panels;
};

}  // namespace game
