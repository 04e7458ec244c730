/*
 * Keeps one stack of open modals for all worlds, newest last, and filters it by world on each
 * query. Enabling a modal appends it and deactivates the one below; disabling the top one removes
 * it and reactivates that one. Both moves come back through the same enable and disable hooks, so
 * _covered tells a modal hidden by another from one that closed.
 */
#include "game/territory/Modal.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace game {

Modal* Modal::Newest(const engine::World& world, const Modal* except) {
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) {
        Modal* modal = it->Get();
        if (modal && modal != except && modal->IsAlive() && &modal->GetWorld() == &world) return modal;
    }
    return nullptr;
}

// An inactive newest modal gives null; the search does not fall through to an older one.
Modal* Modal::Top(const engine::World& world) {
    Modal* top = Newest(world, nullptr);
    return top && top->IsActiveAndEnabled() ? top : nullptr;
}

int Modal::OpenCount(const engine::World& world) {
    return static_cast<int>(
        std::count_if(_stack.begin(), _stack.end(), [&world](const engine::Ref<Modal>& modal) {
            return modal && modal->IsAlive() && &modal->GetWorld() == &world;
        }));
}

void Modal::Press(const engine::Ref<engine::Button>& button) {
    if (engine::Button* live = button.Get(); live && live->IsActiveAndEnabled()) live->Click();
}

void Modal::PressBack() const {
    Press(_backButton);
}

void Modal::PressDefault() const {
    Press(_defaultButton);
}

void Modal::OnEnable() {
    std::erase_if(_stack, [](const engine::Ref<Modal>& modal) { return !modal; });
    _covered = false;
    // Shown again after the one above it closed: it keeps its place.
    if (std::any_of(_stack.begin(), _stack.end(),
                    [this](const engine::Ref<Modal>& modal) { return modal.Get() == this; }))
        return;
    Modal* below = Newest(GetWorld(), this);
    _stack.emplace_back(this);
    if (below && !below->_covered) {
        // Set before SetActive(false), so that the OnDisable this causes returns early and the
        // entry stays in the stack.
        below->_covered = true;
        below->GetGameObject().SetActive(false);
    }
}

void Modal::OnDisable() {
    // Hidden by the one above it, it stays open underneath.
    if (_covered) return;
    // Asked before the erase, after which this modal can no longer be found.
    const bool wasTop = Newest(GetWorld(), nullptr) == this;
    std::erase_if(_stack, [this](const engine::Ref<Modal>& modal) { return !modal || modal.Get() == this; });
    if (!wasTop) return;
    if (Modal* below = Newest(GetWorld(), nullptr); below && below->_covered) {
        below->_covered = false;
        below->GetGameObject().SetActive(true);
    }
}

}  // namespace game
