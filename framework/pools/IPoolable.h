#pragma once

namespace framework {

/// The side of a pooled clone that its pool talks to.
class IPoolable {
public:
    virtual ~IPoolable() = default;

    /// Gives the clone back to its pool.
    virtual bool Return() = 0;
    /// Destroys the clone through its pool.
    virtual bool Remove() = 0;
    /// Called by the pool right after the clone is handed out.
    virtual void _OnActivated() = 0;
    /// Called by the pool right after the clone came back.
    virtual void _OnDeactivated() = 0;
};

}  // namespace framework
