#pragma once

namespace game {

/// A panel that pages through items and acts on the one in view.
class IScrollable {
public:
    virtual ~IScrollable() = default;

    /// Shows the next item, when there is one.
    virtual void MoveRight() = 0;
    /// Shows the previous item, when there is one.
    virtual void MoveLeft() = 0;
    /// Acts on the item in view (buys or equips it).
    virtual void Select() = 0;
};

}  // namespace game
