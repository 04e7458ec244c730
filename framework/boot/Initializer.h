#pragma once
// The boot: the first of the system's own logic to run. On creation it reads the settings,
// creates the framework managers as persistent objects in a fixed order, starts and polls the
// start-up services, then asks the scene manager for the first game scene.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace framework {

class OrvaneSettings;

class Initializer final : public engine::Component {
public:
    void Awake() override;

    /// The managers in creation order; the optional ones only when their flag is on.
    static std::vector<std::string> ManagerOrder(const OrvaneSettings& settings);

private:
    engine::Routine BootRoutine();
    void CreateManager(const std::string& typeName);

    // The once-only guard: the world that has booted (one per process in the game; tests run
    // several worlds one after another).
    static uint64_t _initializedWorld;
};

}  // namespace framework
