/*
 * Drives trigger zones and movers through physics steps and compares the enter, stay and exit
 * notices with exact expected lists. Logger components on the objects append text to a shared
 * list, so the tests pin down the order of notices as well as their content. A scene with one zone
 * and one mover serves the table of action sequences and the hook tests, while the other tests
 * build their own scenes. Loggers are also told exits during teardown, so a list has to live until
 * its world has been cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine {
namespace {

using test::PhysicsScene;
using Notices = std::vector<std::string>;

/// Records every trigger notice as "<object>.<Kind>(<other object>)".
class TriggerLog : public Component {
public:
    // The prefix tells two loggers on one object apart in the shared list. The list is not owned
    // and must outlive this component's last notice.
    void Setup(Notices* log, std::string prefix = "") {
        _log = log;
        _prefix = std::move(prefix);
    }
    void OnTriggerEnter(Collider& other) override { Record("Enter", other); }
    void OnTriggerStay(Collider& other) override { Record("Stay", other); }
    void OnTriggerExit(Collider& other) override { Record("Exit", other); }

private:
    void Record(const char* kind, Collider& other) {
        if (_log)
            _log->push_back(_prefix + GetGameObject().Name() + "." + kind + "(" +
                            other.GetGameObject().Name() + ")");
    }
    // Stays null until Setup runs; a notice that comes earlier is dropped by the check in Record.
    Notices* _log = nullptr;
    std::string _prefix;
};

/// Runs a callback from the enter or stay hook.
class TriggerHook : public Component {
public:
    // Either callback may be left empty. The hooks test for that first, since calling an empty
    // std::function throws.
    std::function<void(Collider&)> onEnter;
    std::function<void(Collider&)> onStay;
    void OnTriggerEnter(Collider& other) override {
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override {
        if (onStay) onStay(other);
    }
};

TriggerLog* AddLog(GameObject& object, Notices& log) {
    auto* recorder = object.AddComponent<TriggerLog>();
    recorder->Setup(&log);
    return recorder;
}

// Gives the pair of notices for one overlap between zone and hero. The zone's side comes first
// because the step tells the trigger before the other collider.
Notices Both(const std::string& kind) {
    return {"zone." + kind + "(hero)", "hero." + kind + "(zone)"};
}

enum class MoverKind { MovingSphere, Character };

/// A trigger zone at the origin and a mover ("hero") under a parent ("rig") that starts outside.
struct ZoneScene : PhysicsScene {
    // The loggers go on here, so they come before whatever a test adds later to the same object.
    // Tests that add a hook to the zone rely on this: the zone's logger records a notice before
    // the hook acts on it.
    explicit ZoneScene(MoverKind kind) {
        zone = Box("zone", {0, 0, 0}, {2, 2, 2});
        zone->SetIsTrigger(true);
        AddLog(zone->GetGameObject(), log);
        rig = world.CreateObject("rig");
        // The zone spans -1 to 1 on each axis, so a start at x = 5 is well outside. The hero
        // itself is never moved; it follows its parent, which also tests that a change higher up
        // reaches the collider.
        rig->GetTransform().SetPosition({5, 0, 0});
        GameObject* heroObject = world.CreateObject("hero", rig);
        if (kind == MoverKind::Character) {
            auto* character = heroObject->AddComponent<CharacterController>();
            // Lifts the capsule's center half a unit above its object, still within the zone's
            // height of -1 to 1.
            character->SetCenter({0, 0.5f, 0});
            hero = character;
        } else {
            auto* sphere = heroObject->AddComponent<SphereCollider>();
            sphere->SetMoving(true);
            hero = sphere;
        }
        AddLog(*heroObject, log);
    }
    // The teardown tells exits to the loggers, so the world goes before the log.
    ~ZoneScene() { world.Clear(); }

    // Members of a derived struct are destroyed before its base. Without the Clear in the
    // destructor, this list would be gone while the base's world still held loggers pointing at
    // it.
    Notices log;
    BoxCollider* zone;
    GameObject* rig;
    Collider* hero;
};

enum class Action {
    None,
    WalkIn,
    WalkOut,
    DisableZone,
    EnableZone,
    DisableHero,
    DestroyHero,
    DestroyZone,
    DeactivateRig,
    ActivateRig,
    MakeZoneSolid
};

// Changes the scene only; the caller runs the step afterwards. After one of the destroy actions,
// scene.hero or scene.zone must not be used again, which is why the table follows them with None.
void Apply(ZoneScene& scene, Action action) {
    switch (action) {
        case Action::None:
            break;
        case Action::WalkIn:
            // Puts the hero's origin at x = 0.5, inside the zone's -1 to 1, in a single jump.
            scene.rig->GetTransform().SetPosition({0.5f, 0, 0});
            break;
        case Action::WalkOut:
            scene.rig->GetTransform().SetPosition({5, 0, 0});
            break;
        case Action::DisableZone:
            scene.zone->SetEnabled(false);
            break;
        case Action::EnableZone:
            scene.zone->SetEnabled(true);
            break;
        case Action::DisableHero:
            scene.hero->SetEnabled(false);
            break;
        case Action::DestroyHero:
            scene.world.Destroy(&scene.hero->GetGameObject());
            break;
        case Action::DestroyZone:
            scene.world.Destroy(&scene.zone->GetGameObject());
            break;
        case Action::DeactivateRig:
            scene.rig->SetActive(false);
            break;
        case Action::ActivateRig:
            scene.rig->SetActive(true);
            break;
        case Action::MakeZoneSolid:
            scene.zone->SetIsTrigger(false);
            break;
    }
}

TEST(Triggers, EnterStayExitSequences) {
    struct Frame {
        Action action;  // applied before the frame's physics step
        Notices expected;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Notices none;
    // An Exit is expected whenever a running pair ends, even if the shapes still overlap, as when
    // a side is disabled, destroyed, deactivated or turned solid. Coming back while still
    // overlapping starts again with Enter, not Stay. In the last case the pair never starts, so
    // neither switching off the hero nor walking out has an exit to tell.
    const Case cases[] = {
        {"walk in, stand, walk out",
         {{Action::None, none},
          {Action::WalkIn, Both("Enter")},
          {Action::None, Both("Stay")},
          {Action::None, Both("Stay")},
          {Action::WalkOut, Both("Exit")},
          {Action::None, none}}},
        {"disable the trigger mid-stay, then enable it again",
         {{Action::WalkIn, Both("Enter")},
          {Action::None, Both("Stay")},
          {Action::DisableZone, Both("Exit")},
          {Action::None, none},
          {Action::EnableZone, Both("Enter")},
          {Action::None, Both("Stay")}}},
        {"disable the mover mid-stay",
         {{Action::WalkIn, Both("Enter")}, {Action::DisableHero, Both("Exit")}, {Action::WalkOut, none}}},
        {"destroy the mover mid-stay",
         {{Action::WalkIn, Both("Enter")},
          {Action::None, Both("Stay")},
          {Action::DestroyHero, Both("Exit")},
          {Action::None, none}}},
        {"destroy the trigger mid-stay",
         {{Action::WalkIn, Both("Enter")}, {Action::DestroyZone, Both("Exit")}, {Action::None, none}}},
        {"deactivate the mover's parent mid-stay, then activate it",
         {{Action::WalkIn, Both("Enter")},
          {Action::None, Both("Stay")},
          {Action::DeactivateRig, Both("Exit")},
          {Action::None, none},
          {Action::ActivateRig, Both("Enter")}}},
        {"a trigger turned solid mid-stay",
         {{Action::WalkIn, Both("Enter")}, {Action::MakeZoneSolid, Both("Exit")}, {Action::None, none}}},
        {"a disabled trigger tells nothing, on entry or on leaving",
         {{Action::DisableZone, none},
          {Action::WalkIn, none},
          {Action::DisableHero, none},
          {Action::WalkOut, none},
          {Action::EnableZone, none}}},
    };
    // Both kinds of mover must give the same notices for the same actions.
    for (MoverKind kind : {MoverKind::MovingSphere, MoverKind::Character}) {
        for (const Case& c : cases) {
            // A fresh scene for each case, since the actions leave objects moved, disabled or
            // destroyed.
            ZoneScene scene(kind);
            for (size_t i = 0; i < c.frames.size(); ++i) {
                // Cleared before the action, so that a notice sent by the action itself counts
                // towards this frame just like one sent by the step.
                scene.log.clear();
                Apply(scene, c.frames[i].action);
                scene.Step();
                EXPECT_EQ(scene.log, c.frames[i].expected)
                    << c.name << ", frame " << i
                    << (kind == MoverKind::Character ? ", character" : ", sphere");
            }
        }
    }
}

TEST(Triggers, CharacterMovingThroughAZone) {
    Notices log;  // outlives the scene, which tells exits as it is torn down
    PhysicsScene scene;
    scene.Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    // Spans x = 2 to 4 and y = 0 to 2, standing on the ground, whose top is at y = 0.
    BoxCollider* zone = scene.Box("zone", {3, 1, 0}, {2, 2, 2});
    zone->SetIsTrigger(true);
    AddLog(zone->GetGameObject(), log);
    CharacterController* hero = scene.Character("hero", {0, 0, 0});
    // Walk +x at 5 units/s: in at x = 1.5, out past x = 4.5.
    std::vector<std::string> kinds;
    // 100 moves of 0.1 would carry the hero to x = 10, far enough past the zone for the exit to be
    // seen.
    for (int i = 0; i < 100; ++i) {
        // The small downward part keeps pushing the character against the ground as it walks.
        hero->Move({0.1f, -0.01f, 0});
        log.clear();
        scene.Step();
        // Repeats in a row collapse into one entry, so the many Stay notices count once. A flicker
        // such as Enter, Exit, Enter would still show up and fail the comparison.
        for (const std::string& notice : log)
            if (kinds.empty() || kinds.back() != notice) kinds.push_back(notice);
    }
    EXPECT_EQ(kinds, (Notices{"zone.Enter(hero)", "zone.Stay(hero)", "zone.Exit(hero)"}));
}

TEST(Triggers, EveryComponentOfBothObjectsIsTold) {
    ZoneScene scene(MoverKind::MovingSphere);
    // A second, disabled listener on the zone hears the notices too.
    auto* second = scene.zone->GetGameObject().AddComponent<TriggerLog>();
    second->Setup(&scene.log, "2:");
    // Disabling a listener does not silence it, unlike disabling a collider, which ends its pairs.
    second->SetEnabled(false);
    Apply(scene, Action::WalkIn);
    scene.Step();
    EXPECT_EQ(scene.log, (Notices{"zone.Enter(hero)", "2:zone.Enter(hero)", "hero.Enter(zone)"}));
}

TEST(Triggers, SolidsAndStaticsMakeNoNotices) {
    Notices log;  // outlives the scene, which tells exits as it is torn down
    PhysicsScene scene;
    // A trigger overlapping a static solid, and a moving solid overlapping a static solid.
    BoxCollider* zone = scene.Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->SetIsTrigger(true);
    AddLog(zone->GetGameObject(), log);
    BoxCollider* wall = scene.Box("wall", {0.5f, 0, 0}, {1, 1, 1});
    AddLog(wall->GetGameObject(), log);
    // Spans x = 0.5 to 1.5, so it overlaps both the zone (-1 to 1) and the wall (0 to 1).
    SphereCollider* ball = scene.Sphere("ball", {1, 0, 0}, 0.5f);
    ball->SetMoving(true);
    AddLog(ball->GetGameObject(), log);
    // Three steps give one Enter and two Stays, told to both sides: six notices. The log is not
    // cleared in between, and the wall's logger must add nothing to it.
    scene.Step(3);
    // Only the moving ball and the trigger form a pair.
    EXPECT_EQ(log, (Notices{"zone.Enter(ball)", "ball.Enter(zone)", "zone.Stay(ball)", "ball.Stay(zone)",
                            "zone.Stay(ball)", "ball.Stay(zone)"}));
}

TEST(Triggers, SamePairsWhetherMoversOrTriggersAreFewer) {
    // The step queries from the shorter list; far-away extras tip the balance either way.
    struct Case {
        int farMovers;
        int farTriggers;
    };
    // The near objects hold three movers (ball, ball2, movingZone) and two triggers (zone,
    // movingZone). Eight far movers make it 11 against 2, and eight far triggers make it 3 against
    // 10, so each case has a different shorter list.
    for (const Case c : {Case{8, 0}, Case{0, 8}}) {
        SCOPED_TRACE(testing::Message()
                     << c.farMovers << " far movers, " << c.farTriggers << " far triggers");
        Notices log;
        PhysicsScene scene;
        BoxCollider* zone = scene.Box("zone", {0, 0, 0}, {4, 4, 4});
        // Both a trigger and a mover, so it counts in both lists. It spans x = 9 to 11 and covers
        // the wall at 10 to 11.
        BoxCollider* movingZone = scene.Box("movingZone", {10, 0, 0}, {2, 2, 2});
        BoxCollider* wall = scene.Box("wall", {10.5f, 0, 0}, {1, 1, 1});
        BoxCollider* post = scene.Box("post", {0, 0, 0}, {1, 1, 1});
        SphereCollider* ball = scene.Sphere("ball", {1, 0, 0}, 0.5f);
        SphereCollider* ball2 = scene.Sphere("ball2", {-1, 0, 0}, 0.5f);
        zone->SetIsTrigger(true);
        movingZone->SetIsTrigger(true);
        movingZone->SetMoving(true);
        ball->SetMoving(true);
        ball2->SetMoving(true);
        for (Collider* collider : std::initializer_list<Collider*>{zone, movingZone, wall, post, ball, ball2})
            AddLog(collider->GetGameObject(), log);
        // The extras start at x = 100 and stand 10 apart, so they touch neither the near objects
        // nor one another. They get no logger and could show up only as the other side of a wrong
        // pair.
        for (int i = 0; i < c.farMovers; ++i)
            scene.Sphere("far", {100.f + 10.f * static_cast<float>(i), 0, 0}, 0.5f)->SetMoving(true);
        for (int i = 0; i < c.farTriggers; ++i)
            scene.Box("far", {100.f + 10.f * static_cast<float>(i), 0, 0}, {1, 1, 1})->SetIsTrigger(true);
        scene.Step();
        // The static post in the static zone makes no pair; the moving zone pairs with a static.
        EXPECT_EQ(log, (Notices{"zone.Enter(ball)", "ball.Enter(zone)", "zone.Enter(ball2)",
                                "ball2.Enter(zone)", "movingZone.Enter(wall)", "wall.Enter(movingZone)"}));
        scene.world.Clear();
    }
}

TEST(Triggers, NoticeOrderFollowsRegistrationOrder) {
    auto run = [] {
        Notices log;
        PhysicsScene scene;
        // Registration order: a, t1, t2, b. Pairs go by (trigger, other) in that order.
        SphereCollider* a = scene.Sphere("a", {0, 0, 0}, 0.5f);
        BoxCollider* t1 = scene.Box("t1", {0, 0, 0}, {4, 4, 4});
        BoxCollider* t2 = scene.Box("t2", {0, 0, 0}, {4, 4, 4});
        SphereCollider* b = scene.Sphere("b", {0.5f, 0, 0}, 0.5f);
        for (Collider* c : std::initializer_list<Collider*>{a, t1, t2, b})
            AddLog(c->GetGameObject(), log);
        t1->SetIsTrigger(true);
        t2->SetIsTrigger(true);
        // The moving flags are set in reverse, b before a, yet a's notices are expected first. The
        // order must come from registration and not from when a collider became a mover.
        b->SetMoving(true);
        a->SetMoving(true);
        scene.Step();
        return Notices(log);  // a copy taken before the teardown's exits
    };
    const Notices first = run();
    EXPECT_EQ(first, (Notices{"t1.Enter(a)", "a.Enter(t1)", "t1.Enter(b)", "b.Enter(t1)", "t2.Enter(a)",
                              "a.Enter(t2)", "t2.Enter(b)", "b.Enter(t2)"}));
    // A second run in a new scene must give the same list, which would catch an order that depends
    // on addresses.
    EXPECT_EQ(run(), first);
}

TEST(Triggers, ExceptionFromAHookIsLoggedAndTheRestRun) {
    ZoneScene scene(MoverKind::MovingSphere);
    auto* thrower = scene.zone->GetGameObject().AddComponent<TriggerHook>();
    thrower->onEnter = [](Collider&) { throw std::runtime_error("zone hook failed"); };
    // Added after the thrower, so its notice proves that the exception did not stop the components
    // behind it. The hero's notice proves the same for the other side of the pair.
    auto* after = scene.zone->GetGameObject().AddComponent<TriggerLog>();
    after->Setup(&scene.log, "after:");
    // Has to exist before the step, because the error is logged while the hooks run.
    LogCapture capture;
    Apply(scene, Action::WalkIn);
    scene.Step();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "zone hook failed"));
    EXPECT_EQ(scene.log, (Notices{"zone.Enter(hero)", "after:zone.Enter(hero)", "hero.Enter(zone)"}));
}

TEST(Triggers, HookThatDisablesTheMoverEndsThePairForTheToldSideOnly) {
    ZoneScene scene(MoverKind::MovingSphere);
    auto* hook = scene.zone->GetGameObject().AddComponent<TriggerHook>();
    // Runs between the zone's notice and the hero's, so the pair ends when only one side knows of
    // it.
    hook->onEnter = [](Collider& other) { other.SetEnabled(false); };
    Apply(scene, Action::WalkIn);
    scene.Step();
    // The hero was never told of the entry, so it hears no exit either.
    EXPECT_EQ(scene.log, (Notices{"zone.Enter(hero)", "zone.Exit(hero)"}));
    // The second step shows that the half-told pair is gone and leaves no late Stay or Exit.
    scene.log.clear();
    scene.Step();
    EXPECT_TRUE(scene.log.empty());
}

TEST(Triggers, HookThatDestroysTheMoverAtOnceDuringStay) {
    ZoneScene scene(MoverKind::MovingSphere);
    auto* hook = scene.zone->GetGameObject().AddComponent<TriggerHook>();
    World& world = scene.world;
    // Acts on Stay only, so the first step passes with a plain Enter and the destruction falls in
    // the second step, while the notices are being handed out.
    hook->onStay = [&world](Collider& other) { world.DestroyImmediate(&other.GetGameObject()); };
    Apply(scene, Action::WalkIn);
    scene.Step();
    scene.log.clear();
    scene.Step();
    // The zone's logger heard the stay before the hook ran; both sides hear the exit while the
    // hero is being taken down, and nothing reaches it afterwards.
    EXPECT_EQ(scene.log, (Notices{"zone.Stay(hero)", "zone.Exit(hero)", "hero.Exit(zone)"}));
    // Only the zone's collider is left, so the hero's was unregistered as well.
    EXPECT_EQ(scene.physics.ColliderCount(), 1);
}

}  // namespace
}  // namespace engine
