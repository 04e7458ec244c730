// Systems run in the order of their slots in every phase, whatever the order they were added in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

/// Notes each phase it takes part in, under its name.
template <SystemSlot Slot>
class Recorder : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = Slot;
    Recorder(Calls& calls, std::string name) : _calls(calls), _name(std::move(name)) {}
    void OnInput(World&) override { _calls.push_back(_name + " input"); }
    void OnPhysicsStep(World&, float) override { _calls.push_back(_name + " step"); }
    void OnTweens(World&) override { _calls.push_back(_name + " tweens"); }
    void OnRender(World&) override { _calls.push_back(_name + " render"); }
    void OnFrameEnd(World&) override { _calls.push_back(_name + " end"); }

private:
    Calls& _calls;
    std::string _name;
};

Calls Only(const Calls& calls, const std::string& phase) {
    Calls names;
    for (const std::string& call : calls)
        if (call.ends_with(" " + phase)) names.push_back(call.substr(0, call.size() - phase.size() - 1));
    return names;
}

TEST(SystemOrder, ScrambledAddingStillRunsEveryPhaseInSlotOrder) {
    Calls calls;
    World world;
    world.AddSystem<Recorder<SystemSlot::Save>>(calls, "save");
    world.AddSystem<Recorder<SystemSlot::Render>>(calls, "render");
    world.AddSystem<Recorder<SystemSlot::UiRouting>>(calls, "ui");
    world.AddSystem<Recorder<SystemSlot::Physics>>(calls, "physics");
    world.AddSystem<Recorder<SystemSlot::DeviceInput>>(calls, "device");
    world.AddSystem<Recorder<SystemSlot::Audio>>(calls, "audio");
    world.AddSystem<Recorder<SystemSlot::LateInput>>(calls, "late input");
    world.AddSystem<Recorder<SystemSlot::Tweens>>(calls, "tweens");
    world.AddSystem<Recorder<SystemSlot::ScriptedInput>>(calls, "script");
    world.AddSystem<Recorder<SystemSlot::UiRouting>>(calls, "ui 2");  // same slot: after "ui"

    world.RunFrame(1.0 / 30);  // long enough for a physics step
    const Calls order{"device",  "script", "late input", "ui",     "ui 2",
                      "physics", "tweens", "audio",      "render", "save"};
    for (const char* phase : {"input", "step", "tweens", "render", "end"})
        EXPECT_EQ(Only(calls, phase), order) << phase;
    // The phases themselves keep the frame's order.
    EXPECT_EQ(calls.front(), "device input");
    EXPECT_EQ(calls.back(), "save end");
}

/// Adds two more systems from inside its input phase, as a module's first use does.
class Installer : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::UiRouting;
    explicit Installer(Calls& calls) : _calls(calls) {}
    void OnInput(World& world) override {
        _calls.push_back("installer input");
        if (_done) return;
        _done = true;
        world.AddSystem<Recorder<SystemSlot::DeviceInput>>(_calls, "early");
        world.AddSystem<Recorder<SystemSlot::Render>>(_calls, "late");
    }

private:
    Calls& _calls;
    bool _done = false;
};

TEST(SystemOrder, ASystemAddedDuringAPhaseTakesItsSlotWithoutRepeatingOrSkippingOthers) {
    Calls calls;
    World world;
    world.AddSystem<Recorder<SystemSlot::Physics>>(calls, "physics");
    world.AddSystem<Installer>(calls);
    world.AddSystem<Recorder<SystemSlot::DeviceInput>>(calls, "device");

    world.RunFrame(1.0 / 60);
    // A later slot joins the walk under way; an earlier one waits for the next walk.
    EXPECT_EQ(Only(calls, "input"), (Calls{"device", "installer", "physics", "late"}));
    EXPECT_EQ(Only(calls, "render"), (Calls{"device", "early", "physics", "late"}));

    calls.clear();
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(Only(calls, "input"), (Calls{"device", "early", "installer", "physics", "late"}));
}

}  // namespace
}  // namespace engine::test
