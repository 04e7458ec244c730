#pragma once
#include "engine/core/Component.h"

namespace framework {

/// A start-up service: the boot starts it, polls it each frame until loaded, then optionally
/// destroys it.
class ILoadableService {
public:
    virtual ~ILoadableService() = default;
    virtual bool DestroyScriptInstance() const = 0;
    virtual bool DestroyObjectInstance() const = 0;
    /// Starts the service; `caller` is the boot component, which may host the service's routines.
    virtual void StartLoad(engine::Component& caller) = 0;
    virtual bool IsLoaded() = 0;
};

class ServiceInitializer : public engine::Component, public ILoadableService {
public:
    bool DestroyScriptInstance() const override { return false; }
    bool DestroyObjectInstance() const override { return false; }
};

}  // namespace framework
