/*
 * Runs small worlds frame by frame and checks which component hooks run, in what order and how
 * often. The main tool is Recorder, whose hooks append lines to a list owned by the test, which
 * then compares that list with the expected one. Other tests use small local components that add,
 * destroy or throw from inside a hook, then look at the world's references, searches and step
 * counts. A list shared with recorders is declared before the world, because hooks still write to
 * it while the world is torn down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

/// Records every hook it receives into a shared list as "<name>.<Hook>".
class Recorder : public Component {
public:
    void Setup(Events* log, std::string name) {
        _log = log;
        _name = std::move(name);
    }
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* hook) {
        // Hooks that arrive before Setup find a null list and leave no trace, so a test sees Awake
        // and OnEnable only if it holds them back until after Setup.
        if (_log) _log->push_back(_name + "." + hook);
    }
    Events* _log = nullptr;
    std::string _name;
};

/// A component that overrides no per-frame hook; the world must never dispatch to it.
class Passive : public Component {};

constexpr double kFrame = 1.0 / 50.0;  // one physics step per frame

Recorder* AddRecorder(GameObject& object, Events& log, const std::string& name) {
    // On an active object Awake and OnEnable run inside AddComponent, before Setup: not recorded.
    auto* r = object.AddComponent<Recorder>();
    r->Setup(&log, name);
    return r;
}

TEST(Lifecycle, HookOrderAcrossAFrame) {
    Events log;  // outlives the world, whose teardown still records
    World world;
    GameObject* object = world.CreateObject("A");
    // Deactivating first puts Awake and OnEnable off until SetActive(true) below, by which time
    // Setup has supplied the list; on an active object both would be missed.
    object->SetActive(false);
    AddRecorder(*object, log, "a");
    EXPECT_TRUE(log.empty()) << "no hook runs on an inactive object";

    object->SetActive(true);
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
    // Frame one gives Start, Update and LateUpdate with no FixedUpdate. Frame two gives
    // FixedUpdate before Update, and no second Start.
    const Events expected = {"a.Awake",      "a.OnEnable",    "a.Start",  "a.Update",
                             "a.LateUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(log, expected);
}

TEST(Lifecycle, ActivationChangesAsATable) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject& parent, GameObject& child)> act;
        Events expected;
    };
    const std::vector<Case> cases = {
        {"deactivate parent disables child",
         [](World&, GameObject& p, GameObject&) { p.SetActive(false); },
         {"p.OnDisable", "c.OnDisable"}},
        {"deactivating an inactive child's parent tells only the parent",
         [](World&, GameObject& p, GameObject& c) {
             // The child gets its OnDisable here, so the parent's deactivation below has nothing
             // left to tell it.
             c.SetActive(false);
             p.SetActive(false);
         },
         {"c.OnDisable", "p.OnDisable"}},
        {"reactivate parent re-enables, no second Awake",
         [](World&, GameObject& p, GameObject&) {
             p.SetActive(false);
             p.SetActive(true);
         },
         {"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}},
        {"disable component only",
         [](World&, GameObject& p, GameObject&) { p.GetComponent<Recorder>()->SetEnabled(false); },
         {"p.OnDisable"}},
        {"destroy immediate parent",
         [](World& w, GameObject& p, GameObject&) { w.DestroyImmediate(&p); },
         {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
        {"destroy inactive object: destroy notices only",
         [](World& w, GameObject& p, GameObject&) {
             p.SetActive(false);
             // Both recorders are already disabled, so this call adds only the two OnDestroy
             // lines, parent before child.
             w.DestroyImmediate(&p);
         },
         {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events log;  // outlives the world, whose teardown still records
        World world;
        GameObject* parent = world.CreateObject("P");
        GameObject* child = world.CreateObject("C", parent);
        AddRecorder(*parent, log, "p");
        AddRecorder(*child, log, "c");
        log.clear();
        c.act(world, *parent, *child);
        // The destroy-inactive case: its first two lines come from SetActive(false).
        EXPECT_EQ(log, c.expected);
    }
}

TEST(Lifecycle, StartRunsOnceAndOnlyWhileEnabled) {
    Events log;  // outlives the world, whose teardown still records
    World world;
    GameObject* object = world.CreateObject("A");
    Recorder* r = AddRecorder(*object, log, "a");
    // Disabled before its first frame, the component has not started yet, so Start must wait
    // through the frame below.
    r->SetEnabled(false);
    world.RunFrame(kFrame);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Start"), 0);
    r->SetEnabled(true);
    world.RunFrame(kFrame);
    // Start has run by now. Switching the object off and on gives a fresh OnDisable and OnEnable,
    // but the Start count must stay at 1.
    object->SetActive(false);
    object->SetActive(true);
    world.RunFrame(kFrame);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Start"), 1);
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        Events* log = nullptr;
        bool done = false;
        void Update() override {
            // Update runs again in the second frame; without this flag it would add another
            // recorder and a second "added" line, and the last comparison would fail.
            if (done) return;
            done = true;
            auto* r = GetGameObject().AddComponent<Recorder>();
            r->Setup(log, "late");
            log->push_back("added");
        }
    };
    Events log;  // outlives the world, whose teardown still records
    World world;
    GameObject* object = world.CreateObject("A");
    object->AddComponent<Spawner>()->log = &log;
    world.RunFrame(kFrame);  // Spawner starts and adds the recorder in its Update
    // The newcomer gets no Start, Update or LateUpdate in the frame that added it, although
    // LateUpdate was still to come.
    EXPECT_EQ(log, (Events{"added"}));
    log.clear();
    world.RunFrame(kFrame);
    EXPECT_EQ(log, (Events{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, DeferredDestroyKeepsObjectUntilFrameEnd) {
    struct SelfDestroyer : Component {
        Ref<GameObject>* seen = nullptr;
        void Update() override { GetWorld().Destroy(&GetGameObject()); }
        void LateUpdate() override { *seen = &GetGameObject(); }
    };
    World world;
    Ref<GameObject> seenInLateUpdate;
    GameObject* object = world.CreateObject("A");
    object->AddComponent<SelfDestroyer>()->seen = &seenInLateUpdate;
    // The raw pointer dangles once the frame ends, so the checks below go through Ref, which reads
    // as empty after its target is destroyed.
    Ref<GameObject> ref = object;
    Ref<Transform> transform = &object->GetTransform();
    world.RunFrame(kFrame);
    EXPECT_FALSE(ref) << "destroyed at the end of the frame";
    EXPECT_FALSE(transform);
    EXPECT_FALSE(seenInLateUpdate) << "the reference saved during the frame is empty now";
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_THROW((void)ref->Name(), NullReferenceError);
}

TEST(Lifecycle, DestroyedComponentReadsEmptyAndLeavesObject) {
    Events log;  // outlives the world, whose teardown still records
    World world;
    GameObject* object = world.CreateObject("A");
    Recorder* r = AddRecorder(*object, log, "a");
    Ref<Recorder> ref = r;
    world.DestroyImmediate(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(object->IsAlive());
}

TEST(Lifecycle, ExceptionInHookIsLoggedAndFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Events log;  // outlives the world, whose teardown still records
    World world;
    GameObject* object = world.CreateObject("A");
    // The thrower is added ahead of the recorder on the same object, and the recorder's Update
    // must still run in spite of the exception.
    object->AddComponent<Thrower>();
    AddRecorder(*object, log, "a");
    LogCapture capture;
    // The error is expected, so it is kept off the console; LogCapture still sees it with the
    // console off.
    Log::SetConsoleEnabled(false);
    world.RunFrame(kFrame);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    EXPECT_NE(std::find(log.begin(), log.end(), "a.Update"), log.end());
}

TEST(Lifecycle, FindsSkipInactiveUnlessAsked) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B", a);
    b->AddComponent<Passive>();
    b->SetTag("Player");
    EXPECT_EQ(world.FindObjectOfType<Passive>(), b->GetComponent<Passive>());
    EXPECT_EQ(world.FindWithTag("Player"), b);
    // B's own state is untouched, but an inactive parent makes it inactive too, so plain searches
    // pass it over. Passing true includes inactive objects.
    a->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Passive>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Passive>(true), b->GetComponent<Passive>());
    EXPECT_EQ(a->GetComponentInChildren<Passive>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Passive>(true), b->GetComponent<Passive>());
    // The upward search starts at the object itself, and here it finds the component without the
    // flag even though B is inactive.
    EXPECT_EQ(b->GetComponentInParent<Passive>(), b->GetComponent<Passive>());
}

TEST(Lifecycle, AFruitlessFindHoldsOnlyUntilSomethingFindableAppears) {
    // Searches that found nothing are remembered; every way a component can become findable
    // must end that.
    World world;
    for (int i = 0; i < 20; ++i)
        world.CreateObject("Filler");
    GameObject* shown = world.CreateObject("Shown");
    // The miss has to come first: if it stayed remembered, the search after AddComponent would
    // still return null.
    EXPECT_EQ(world.FindObjectOfType<Passive>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Passive>(true), nullptr);

    Passive* added = shown->AddComponent<Passive>();
    EXPECT_EQ(world.FindObjectOfType<Passive>(), added) << "a component added";
    world.DestroyImmediate(added);
    EXPECT_EQ(world.FindObjectOfType<Passive>(), nullptr);

    GameObject* hidden = world.CreateObject("Hidden");
    hidden->SetActive(false);
    Passive* asleep = hidden->AddComponent<Passive>();
    EXPECT_EQ(world.FindObjectOfType<Passive>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Passive>(true), asleep) << "added to an inactive object";
    hidden->SetActive(true);
    EXPECT_EQ(world.FindObjectOfType<Passive>(), asleep) << "its object activated";

    GameObject* parent = world.CreateObject("Parent");
    parent->SetActive(false);
    // Hidden keeps its own active state but now sits under an inactive parent, so it drops out of
    // the plain search. The next move brings it back without any SetActive call.
    hidden->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_EQ(world.FindObjectOfType<Passive>(), nullptr);
    hidden->GetTransform().SetParent(&shown->GetTransform());
    EXPECT_EQ(world.FindObjectOfType<Passive>(), asleep) << "moved under an active parent";
}

TEST(Lifecycle, PhysicsStepsFollowGameTimeAndScale) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    World world;
    auto* counter = world.CreateObject("A")->AddComponent<Counter>();
    world.RunFrame(1.0 / 60);  // starts the component
    // Drops whatever the starting frame counted, so the total covers exactly the next 60 frames.
    counter->steps = 0;
    for (int i = 0; i < 60; ++i)
        world.RunFrame(1.0 / 60);
    EXPECT_EQ(counter->steps, 50) << "one second of game time is 50 steps of 0.02 s";
    world.GetTime().SetTimeScale(0.f);
    for (int i = 0; i < 60; ++i)
        world.RunFrame(1.0 / 60);
    EXPECT_EQ(counter->steps, 50);
    world.GetTime().SetTimeScale(1.f);
    world.RunFrame(2.0);  // a long hitch is capped at 1/3 s
    // 1/3 s holds 16.67 steps of 0.02 s. With less than one step left over from earlier frames the
    // sum stays below 18, so at most 17 run; an uncapped 2 s would give about 100.
    EXPECT_LE(counter->steps, 50 + 17);
    EXPECT_NEAR(world.GetTime().DeltaTime(), 1.f / 3.f, 1e-6f);
}

}  // namespace
}  // namespace engine
