/*
 * Panels join one static list when enabled and stay in it while hidden, so the query tests each
 * entry's world and active state afresh.
 */
#include "game/territory/FullScreenPanel.h"

#include <algorithm>

namespace game {

bool FullScreenPanel::AnyShown(const engine::World& world) {
    return std::any_of(_panels.begin(), _panels.end(), [&world](const engine::Ref<FullScreenPanel>& panel) {
        const FullScreenPanel* shown = panel.Get();
        return shown && &shown->GetWorld() == &world && shown->IsActiveAndEnabled();
    });
}

void FullScreenPanel::OnEnable() {
    std::erase_if(_panels, [](const engine::Ref<FullScreenPanel>& panel) { return !panel; });
    // Showing the same panel again must not add a second entry.
    if (std::none_of(_panels.begin(), _panels.end(),
                     [this](const engine::Ref<FullScreenPanel>& panel) { return panel.Get() == this; }))
        _panels.emplace_back(this);
}

}  // namespace game
