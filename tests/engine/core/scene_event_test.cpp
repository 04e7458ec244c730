/*
 * Checks events whose listeners are bound in a scene file. Load pastes the bindings into a small
 * scene, writes it and loads it; the tests then invoke the Alarm's events and read what the Bell
 * recorded, or look at the error the load threw. The component types must be registered before a
 * scene that names them is loaded. The Bell is a child of the Alarm, so a clone of the Alarm
 * brings its own Bell, while the Lamp stands outside that tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"
#include "tests/engine/core/DataTestSupport.h"
#include "tests/support/TempAssets.h"

namespace engine::test {
namespace {

// Raises its events when told; the file says who hears them.
class Alarm : public Component {
public:
    // The strings are the keys a scene file uses, so the JSON in the tests must match them
    // exactly.
    static void Reflect(auto& type) {
        type.Field("_onRing", &Alarm::_onRing).Field("_onLevel", &Alarm::_onLevel);
    }
    SceneEvent<> _onRing;
    SceneEvent<bool> _onLevel;
};

// Keeps what its bound methods were called with.
class Bell : public Component {
public:
    // A binding finds its method by these strings; "Fly" is not among them and serves as the
    // unknown name below.
    static void Reflect(auto& type) {
        type.Method("Ring", &Bell::Ring).Method("Set", &Bell::Set).Method("Say", &Bell::Say);
    }
    void Ring() { calls.push_back("Ring"); }
    void Set(bool on) { calls.push_back(on ? "Set on" : "Set off"); }
    void Say(std::string text, int times) { calls.push_back(text + " x" + std::to_string(times)); }
    std::vector<std::string> calls;
};

class SceneEventTest : public ::testing::Test {
protected:
    // This runs before each test, so the two registrations repeat and rely on the registry
    // accepting the same type and name again.
    void SetUp() override {
        RegisterTestTypes();
        TypeRegistry::Global().RegisterComponent<Alarm>("SceneEventAlarm");
        TypeRegistry::Global().RegisterComponent<Bell>("SceneEventBell");
        world = std::make_unique<World>(WorldOptions{folder.Root()});
        Log::SetConsoleEnabled(false);
    }
    // The console switch is static and would otherwise stay off for later tests.
    void TearDown() override { Log::SetConsoleEnabled(true); }
    // The argument lands inside the component object after a comma, so it must be one or more
    // complete "key": value pairs with no comma at the end.
    void Load(const std::string& alarm) {
        folder.Write("scenes/Test.json", R"({"objects": [
            {"id": "alarm", "name": "Alarm", "components": [{"type": "SceneEventAlarm", )" +
                                             alarm + R"(}], "children": [
                {"id": "bell", "name": "Bell", "components": [{"type": "SceneEventBell"}]}]},
            {"id": "lamp", "name": "Lamp", "active": false}]})");
        world->LoadScene("Test");
    }
    // Looked up afresh on each call, and valid only after a Load that succeeded, because a missing
    // object is not checked for.
    Alarm& TheAlarm() { return *world->Find("Alarm")->GetComponent<Alarm>(); }
    Bell& TheBell() { return *world->Find("Bell")->GetComponent<Bell>(); }

    testing_support::TempAssets folder;
    std::unique_ptr<World> world;
    LogCapture log;
};

TEST_F(SceneEventTest, TheFilesCallsRunAfterTheCodesHandlersWithTheEventsOrFixedArguments) {
    Load(R"("_onRing": [{"target": "@bell", "component": "SceneEventBell", "method": "Ring"},
                        {"target": "@bell", "component": "SceneEventBell", "method": "Say", "arguments": ["hi", 2]},
                        {"target": "@lamp", "method": "SetActive", "arguments": [true]}],
            "_onLevel": [{"target": "@bell", "component": "SceneEventBell", "method": "Set"}])");
    std::vector<std::string> order;
    // The handler notes how many calls the bell has had; 0 proves that code runs before the file's
    // bindings.
    TheAlarm()._onRing.Add([&] { order.push_back("code, with " + std::to_string(TheBell().calls.size())); });
    TheAlarm()._onRing.Invoke();
    EXPECT_EQ(order, std::vector<std::string>{"code, with 0"});
    EXPECT_EQ(TheBell().calls, (std::vector<std::string>{"Ring", "hi x2"}));
    // This binding names no component, so the method is taken from the GameObject itself.
    EXPECT_TRUE(world->Find("Lamp")->ActiveSelf());
    // The binding has no "arguments", so the event's own value is passed on.
    TheAlarm()._onLevel.Invoke(false);
    TheAlarm()._onLevel.Invoke(true);
    EXPECT_EQ(TheBell().calls.back(), "Set on");
    EXPECT_EQ(TheBell().calls[TheBell().calls.size() - 2], "Set off");
}

TEST_F(SceneEventTest, ClonesCallTheirOwnCopiesAndAGoneTargetIsSkipped) {
    Load(R"("_onRing": [{"target": "@bell", "component": "SceneEventBell", "method": "Ring"}])");
    GameObject* copy = world->Instantiate(*world->Find("Alarm"));
    copy->GetComponent<Alarm>()->_onRing.Invoke();
    EXPECT_TRUE(TheBell().calls.empty());
    // The clone's binding must have moved to the clone's own child, while the original bell stays
    // silent.
    EXPECT_EQ(copy->GetTransform().GetChild(0)->GetGameObject().GetComponent<Bell>()->calls,
              std::vector<std::string>{"Ring"});

    // Only the bell goes; the alarm lives on with a binding whose target is gone.
    world->DestroyImmediate(&TheBell().GetGameObject());
    TheAlarm()._onRing.Invoke();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SceneEventTest, BadCallsAreReportedWithTheirPlace) {
    struct Case {
        const char* calls;
        const char* message;
    };
    // Each message is just a fragment. Set without "arguments" fails at load time because _onRing
    // carries no value to pass to its bool.
    const Case cases[] = {
        {R"([{"target": "@bell", "component": "SceneEventBell", "method": "Fly"}])", "has no method \"Fly\""},
        {R"([{"target": "@bell", "component": "DataProbe", "method": "Ring"}])",
         "the target has no DataProbe"},
        {R"([{"target": "@bell", "component": "SceneEventBell", "method": "Set"}])",
         "Set(bool) cannot take the event's arguments ()"},
        {R"([{"target": "@bell", "component": "SceneEventBell", "method": "Say", "arguments": ["hi"]}])",
         "expected 2 arguments, got 1"},
        {R"([{"target": "@bell", "component": "SceneEventBell", "method": "Say", "arguments": [1, 2]}])",
         "/_onRing/0/arguments"},
        {R"([{"target": "@nobody", "component": "SceneEventBell", "method": "Ring"}])", "no object with id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        try {
            Load(std::string(R"("_onRing": )") + c.calls);
            // Reached only if the load did not throw.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("Test.json"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace engine::test
