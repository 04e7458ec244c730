#pragma once
// A panel that takes the screen over from the game (a shop, the settings, the pause menu, the
// quit confirmation, the win screen): one shows at a time. The newest one shown is on top; the
// one it covers is hidden until the top one closes, and then shown again (settings opened from the
// pause menu return to it). Escape, or a phone's back key, presses the top one's back button;
// Enter and Space its default button.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class Modal : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_backButton", &Modal::_backButton).Field("_defaultButton", &Modal::_defaultButton);
    }

    /// The modal on top in `world`, or none while the game itself has the screen.
    static Modal* Top(const engine::World& world);
    /// How many modals of `world` are open, shown or covered.
    static int OpenCount(const engine::World& world);

    /// Press the back (close, cancel, resume, continue) or the default button, if it has one.
    void PressBack() const;
    void PressDefault() const;
    /// Hidden under a newer modal, to be shown again when that one closes.
    bool Covered() const { return _covered; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static void Press(const engine::Ref<engine::Button>& button);
    /// The newest open modal of `world` other than `except`.
    static Modal* Newest(const engine::World& world, const Modal* except);

    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::Button> _defaultButton;
    bool _covered = false;

    // Every open modal, oldest first (covered ones included); destroyed ones read as empty and
    // are dropped at the next change.
    static inline std::vector<engine::Ref<Modal>> _stack;
};

}  // namespace game
