#pragma once
// Added by a pool to each clone: knows the pool and tells the clone's other components when it
// is handed out and when it comes back.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/pools/IPool.h"
#include "framework/pools/IPoolable.h"

namespace framework {

class PoolableElement final : public engine::Component, public IPoolable {
public:
    /// The owning pool, set when the clone is made.
    engine::Ref<IPool> Pool;
    engine::Event<> OnActivatedEvent;
    engine::Event<> OnDeactivatedEvent;

    /// Pool.Return(own object).
    bool Return() override;
    /// Pool.Remove(own object).
    bool Remove() override;
    void _OnActivated() override;
    void _OnDeactivated() override;
};

}  // namespace framework
