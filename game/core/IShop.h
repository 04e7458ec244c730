#pragma once
#include "game/core/IScrollable.h"

namespace game {

/// A shop on the map: a browsing panel that opens when the hunter walks in; while it counts as
/// open the hunter neither moves nor aims.
class IShop : public IScrollable {
public:
    /// Shows the panel.
    virtual void OpenShop() = 0;
    /// Hides the panel.
    virtual void CloseShop() = 0;
    /// The panel counts as open.
    virtual bool IsInShop() const = 0;
};

}  // namespace game
