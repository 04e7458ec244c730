/*
 * Turns scene, prefab and asset files into live objects and checks the outcome, both for loads
 * that finish in one call and for loads spread over frames. A test writes its JSON into a
 * temporary folder, loads it by name through a World, then looks at roots, references and
 * awakeCount. SetUp supplies the inputs that several tests share, the Fox prefab and the Easy
 * settings. Loading is expected to be all or nothing: a failure names the file and the JSON path,
 * and the world keeps what it had before. A direct load throws DataError, while a background load
 * keeps the error in its operation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/World.h"
#include "tests/engine/core/DataTestSupport.h"
#include "tests/support/TempAssets.h"

namespace engine::test {
namespace {

// The step handed to each RunFrame call. The background tests count frames instead of waiting on a
// clock.
constexpr double kFrame = 1.0 / 60.0;

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        folder.Write("resources/Easy.json", R"({"type": "DataSettings", "level": 2, "title": "easy"})");
        // A fox with a tail that points back at its body, and an eye that watches the tail.
        folder.Write("prefabs/Fox.json", R"({
            "id": "body", "name": "ignored", "tag": "Animal",
            "components": [{"type": "DataProbe", "_count": 1, "_other": "@tail", "_label": "fox"}],
            "children": [
                {"id": "tail", "name": "Tail", "position": [0, 0, -1],
                 "components": [{"type": "DataProbe", "_other": "@body"}]}
            ]})");
        world = std::make_unique<World>(WorldOptions{folder.Root()});
    }

    // Keeps the order of Roots(), which the tests compare as well, and includes persistent objects
    // of earlier scenes.
    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (GameObject* root : world->Roots())
            names.push_back(root->Name());
        return names;
    }

    // Declared before the world so that the files are removed only after it is gone.
    testing_support::TempAssets folder;
    std::unique_ptr<World> world;
};

TEST_F(SceneLoad, BuildsTheHierarchyAndResolvesReferences) {
    folder.Write("scenes/Game.json", R"({"objects": [
        {"id": "hunter", "name": "Hunter", "tag": "Player", "layer": 8,
         "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [
            {"type": "DataProbe", "_peer": "@dog", "_anchor": "@gun", "_settings": "Easy", "_count": 5},
            {"type": "DataTarget", "enabled": false, "_value": 9}],
         "children": [
            {"id": "gun", "name": "Gun", "position": [0, 1, 0], "components": []},
            {"name": "Hat", "active": false}]},
        {"id": "dog", "name": "Dog", "components": [{"type": "DataProbe", "_target": "@hunter"}]}
    ]})");
    world->LoadScene("Game");

    EXPECT_EQ(world->ActiveSceneName(), "Game");
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Hunter", "Dog"}));
    GameObject* hunter = world->Find("Hunter");
    ASSERT_NE(hunter, nullptr);
    EXPECT_EQ(hunter->Tag(), "Player");
    EXPECT_EQ(hunter->Layer(), 8);
    EXPECT_EQ(hunter->SceneName(), "Game");
    // Turning 90 degrees about y carries +z to +x, so this fixes both the resting direction and
    // the sense of rotation.
    EXPECT_NEAR(hunter->GetTransform().Forward().x, 1.f, 1e-5f);
    EXPECT_EQ(hunter->GetTransform().LocalScale(), glm::vec3(2.f));
    ASSERT_EQ(hunter->GetTransform().ChildCount(), 2);
    Transform* gun = hunter->GetTransform().GetChild(0);
    EXPECT_EQ(gun->GetGameObject().Name(), "Gun");
    // The parent stands at y = 2 with scale 2, and the child's local y is 1, so the world height
    // is 2 + 2 * 1 = 4. The turn about y does not change it.
    EXPECT_NEAR(gun->Position().y, 4.f, 1e-5f) << "child pose is local to its parent";
    GameObject& hat = hunter->GetTransform().GetChild(1)->GetGameObject();
    EXPECT_FALSE(hat.ActiveSelf());

    auto* probe = hunter->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->_count, 5);
    // A reference to an object, here the gun, is narrowed to what the field holds, in this case
    // its Transform.
    EXPECT_EQ(probe->_anchor.Get(), gun);
    GameObject* dog = world->Find("Dog");
    EXPECT_EQ(probe->_peer.Get(), dog->GetComponent<Probe>()) << "a reference to an object later in the file";
    ASSERT_TRUE(probe->_settings);
    EXPECT_EQ(probe->_settings->title, "easy");
    // The creation hook must run exactly once, even though the object was built in several steps.
    EXPECT_EQ(probe->awakeCount, 1);
    EXPECT_EQ(probe->awokeWithPeer, probe->_peer.Get()) << "fields are set before the creation hooks";
    // The dog's field is typed by interface, so "@hunter" has to find the component that
    // implements ITarget. That component being disabled does not stop the lookup.
    EXPECT_EQ(dog->GetComponent<Probe>()->_target.Get(),
              static_cast<ITarget*>(hunter->GetComponent<Target>()));
    EXPECT_FALSE(hunter->GetComponent<Target>()->Enabled());
    EXPECT_EQ(hunter->GetComponent<Target>()->_value, 9);
}

TEST_F(SceneLoad, LoadingReplacesTheSceneButKeepsPersistentObjects) {
    folder.Write("scenes/One.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    folder.Write("scenes/Two.json", R"({"objects": [{"name": "C"}]})");
    world->LoadScene("One");
    // Must come before the second load, since that load decides what is destroyed.
    world->DontDestroyOnLoad(*world->Find("B"));
    // A Ref turns false when its object is destroyed, where a plain pointer would dangle and could
    // not be tested.
    Ref<GameObject> a = world->Find("A");
    world->LoadScene("Two");
    EXPECT_FALSE(a) << "objects of the old scene are destroyed";
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"B", "C"}));
    // Surviving does not move an object into the new scene: B still reports the one it came from,
    // and it stands before C among the roots.
    EXPECT_EQ(world->Find("B")->SceneName(), "One");
    EXPECT_EQ(world->Find("C")->SceneName(), "Two");
}

TEST_F(SceneLoad, BadScenesNameFileAndPath) {
    struct Case {
        std::string json, expected;
    };
    // Paths use zero-based indexes and go down to the exact key. Ids must be unique over the whole
    // file, so "x" in a child clashes with "x" in another root. Layer 32 is the first value beyond
    // the range 0 to 31. DataSettings is registered, but as an asset, so it counts as unknown
    // where a component is wanted. A prefab instance takes "overrides" keyed by component type and
    // refuses a "components" list of its own.
    const std::vector<Case> cases = {
        {R"({"objects": [{"name": "A",}]})", "line 1, column 27: Missing a name for object member"},
        {R"([])", "/: expected object with \"objects\""},
        {R"({"objects": {}})", "/objects: expected array"},
        {R"({"objects": [], "extra": 1})", "/extra: unknown key of a scene"},
        {R"({"objects": [{"name": "A"}, 3]})", "/objects/1: expected object"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour: unknown key of an object"},
        {R"({"objects": [{"id": "x"}, {"children": [{"id": "x"}]}]})",
         "/objects/1/children/0/id: duplicate id \"x\""},
        {R"({"objects": [{"layer": 32}]})", "/objects/0/layer: layer must be 0 to 31"},
        {R"({"objects": [{"layer": "8"}]})", "/objects/0/layer: expected number"},
        {R"({"objects": [{"position": [1, 2]}]})", "/objects/0/position: expected array of 3 numbers"},
        {R"({"objects": [{"components": [{"_count": 1}]}]})", "/objects/0/components/0: missing \"type\""},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [{"components": [{"type": "DataSettings"}]}]})",
         "/objects/0/components/0/type: unknown component type \"DataSettings\""},
        {R"({"objects": [{}, {}, {}, {"components": [{"type": "DataTarget"}, {"type": "DataProbe", "_speed": "fast"}]}]})",
         "/objects/3/components/1/_speed: expected number"},
        {R"({"objects": [{"components": [{"type": "DataProbe", "_sped": 1}]}]})",
         "/objects/0/components/0/_sped: unknown field"},
        {R"({"objects": [{"components": [{"type": "DataProbe", "enabled": 0}]}]})",
         "/objects/0/components/0/enabled: expected boolean"},
        {R"({"objects": [{"components": [{"type": "DataProbe", "_peer": "@ghost"}]}]})",
         "/objects/0/components/0/_peer: no object with id \"ghost\""},
        {R"({"objects": [{"prefab": "Wolf"}]})",
         "/objects/0/prefab: prefab \"Wolf\": " + folder.Path("prefabs/Wolf.json") + ": file not found"},
        {R"({"objects": [{"prefab": "Fox", "components": []}]})",
         "/objects/0/components: unknown key of a prefab instance"},
        {R"({"objects": [{"prefab": "Fox", "overrides": {"DataTarget": {"_value": 1}}}]})",
         "/objects/0/overrides/DataTarget: the prefab instance has no DataTarget component"},
        {R"({"objects": [{"prefab": "Fox", "overrides": {"DataProbe": {"_count": true}}}]})",
         "/objects/0/overrides/DataProbe/_count: expected number"},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case, so a load must read it again and not reuse
        // earlier text.
        folder.Write("scenes/Bad.json", c.json);
        // A syntax error continues with line and column after the file name, the other errors with
        // a JSON path.
        EXPECT_EQ(DataErrorOf([&] { world->LoadScene("Bad"); }),
                  folder.Path("scenes/Bad.json") + ": " + c.expected)
            << c.json;
    }
    EXPECT_EQ(DataErrorOf([&] { world->LoadScene("Absent"); }),
              folder.Path("scenes/Absent.json") + ": file not found");
}

TEST_F(SceneLoad, BadPrefabFilesNameTheirOwnFile) {
    folder.Write("prefabs/Broken.json",
                 R"({"children": [{"components": [{"type": "DataProbe", "_flag": 1}]}]})");
    folder.Write("prefabs/Loop.json", R"({"children": [{"prefab": "Loop"}]})");
    folder.Write("scenes/Uses.json", R"({"objects": [{"prefab": "Broken"}]})");
    const std::string broken = folder.Path("prefabs/Broken.json");
    // The message nests from outside in: first the scene and the place that names the prefab, then
    // the prefab's own file and the path within it.
    EXPECT_EQ(DataErrorOf([&] { world->LoadScene("Uses"); }),
              folder.Path("scenes/Uses.json") + ": /objects/0/prefab: prefab \"Broken\": " + broken +
                  ": /children/0/components/0/_flag: expected boolean");
    const std::string loop = folder.Path("prefabs/Loop.json");
    // The loop is caught at the first return to Loop, so the file shows up twice and not once per
    // level.
    EXPECT_EQ(DataErrorOf([&] { world->GetResources().LoadPrefab("Loop"); }),
              loop + ": /children/0/prefab: prefab \"Loop\": " + loop + ": the prefab contains itself");
    // ObjectCount would reveal a half-built template, although lookups skip templates.
    EXPECT_EQ(world->ObjectCount(), 0u) << "failed prefab loads leave no template behind";
}

TEST_F(SceneLoad, APrefabChainDeeperThanTheLimitIsAnErrorNotAStackOverflow) {
    // Each prefab holds the next, one file each: one past the limit, and then many past it.
    for (const int depth : {Resources::MaxPrefabDepth, Resources::MaxPrefabDepth + 1, 8000}) {
        // File i refers to file i + 1, and the last is a plain object: a depth of 3 gives Chain0,
        // Chain1 and Chain2, with Chain2 as the end. The next, longer round overwrites the former
        // end with a link further on.
        for (int i = 0; i < depth; ++i)
            folder.Write("prefabs/Chain" + std::to_string(i) + ".json",
                         i + 1 < depth
                             ? R"({"children": [{"prefab": "Chain)" + std::to_string(i + 1) + R"("}]})"
                             : std::string(R"({"name": "Last"})"));
        const std::string error = DataErrorOf([&] { world->GetResources().LoadPrefab("Chain0"); });
        // DataErrorOf gives an empty string when nothing was thrown, which is the success case.
        if (depth <= Resources::MaxPrefabDepth) {
            EXPECT_EQ(error, "") << depth;
        } else {
            EXPECT_NE(error.find("prefabs are nested more than " + std::to_string(Resources::MaxPrefabDepth) +
                                 " deep"),
                      std::string::npos)
                << error;
        }
        // Loaded prefabs are kept by the world, so without a new one the next round could get the
        // old Chain0 and never read the rewritten files.
        world = std::make_unique<World>(WorldOptions{folder.Root()});
    }
}

TEST_F(SceneLoad, AFailedLoadLeavesTheWorldUnchanged) {
    folder.Write("scenes/One.json",
                 R"({"objects": [{"name": "Keep", "components": [{"type": "DataProbe"}]}]})");
    world->LoadScene("One");
    // Loaded before counting, so that its template is already part of the count. Otherwise a bad
    // scene that uses Fox could raise the count through the prefab alone.
    world->GetResources().LoadPrefab("Fox");
    const size_t count = world->ObjectCount();
    // One failure while objects are created (after several were), one while fields are read.
    for (const char* bad : {R"({"objects": [{"name": "N1", "children": [{"name": "N2"}]}, {"prefab": "Fox"},
                                            {"name": "N3", "components": [{"type": "Nope"}]}]})",
                            R"({"objects": [{"name": "N1"}, {"prefab": "Fox"},
                                            {"name": "N3", "components": [{"type": "DataProbe", "_peer": "@x"}]}]})"}) {
        folder.Write("scenes/Bad.json", bad);
        EXPECT_THROW(world->LoadScene("Bad"), DataError);
        // Objects built before the error must be gone again, children and prefab instances
        // included.
        EXPECT_EQ(world->ObjectCount(), count);
        EXPECT_EQ(RootNames(), std::vector<std::string>{"Keep"});
        // The old scene must still be the active one, so it cannot be torn down before the new one
        // has been built without error.
        EXPECT_EQ(world->ActiveSceneName(), "One");
    }
    // The surviving object must not be woken a second time by the attempts that failed.
    EXPECT_EQ(world->Find("Keep")->GetComponent<Probe>()->awakeCount, 1);
}

TEST_F(SceneLoad, PrefabInstancesCopyTheTemplateAndApplyOverrides) {
    // The first fox changes its name, position and two fields and gains a child; the second
    // changes only its position. The fox refers to the hunter further down, and the hunter refers
    // back to the fox by the id given to the instance.
    folder.Write("scenes/Woods.json", R"({"objects": [
        {"prefab": "Fox", "id": "fox1", "name": "Fox A", "position": [5, 0, 0], "active": true,
         "overrides": {"DataProbe": {"_count": 7, "_peer": "@hunter"}},
         "children": [{"name": "Collar"}]},
        {"prefab": "Fox", "position": [-5, 0, 0]},
        {"id": "hunter", "name": "Hunter", "components": [{"type": "DataProbe", "_other": "@fox1"}]}
    ]})");
    world->LoadScene("Woods");
    // An instance without a "name" takes the prefab's name, here "Fox".
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Fox A", "Fox", "Hunter"}));

    GameObject* foxA = world->Roots()[0];
    GameObject* foxB = world->Roots()[1];
    GameObject* hunter = world->Roots()[2];
    EXPECT_EQ(foxA->Tag(), "Animal");
    EXPECT_EQ(foxA->GetTransform().Position(), glm::vec3(5, 0, 0));
    EXPECT_FALSE(foxA->IsTemplate());
    // One child comes from the prefab and one from the scene, and the prefab's own comes first.
    ASSERT_EQ(foxA->GetTransform().ChildCount(), 2);
    GameObject& tail = foxA->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(tail.Name(), "Tail");
    EXPECT_EQ(foxA->GetTransform().GetChild(1)->GetGameObject().Name(), "Collar");

    auto* body = foxA->GetComponent<Probe>();
    EXPECT_EQ(body->_count, 7);
    EXPECT_EQ(body->_label, "fox") << "fields not overridden come from the template";
    // An override may use ids of the scene, which the prefab's own file knows nothing about.
    EXPECT_EQ(body->_peer.Get(), hunter->GetComponent<Probe>());
    EXPECT_EQ(body->_other.Get(), &tail) << "the template's internal reference points into the instance";
    // The reference from child to root is moved into the instance too, not just the one from root
    // to child.
    EXPECT_EQ(tail.GetComponent<Probe>()->_other.Get(), foxA);
    // The second fox was made from the same template, so the first one's override of 7 must not
    // show in it.
    EXPECT_EQ(foxB->GetComponent<Probe>()->_count, 1);
    EXPECT_EQ(hunter->GetComponent<Probe>()->_other.Get(), foxA);
    EXPECT_EQ(body->awakeCount, 1);

    GameObject& original = world->GetResources().LoadPrefab("Fox");
    EXPECT_TRUE(original.IsTemplate());
    EXPECT_EQ(original.Name(), "Fox");
    EXPECT_EQ(original.GetComponent<Probe>()->_count, 1) << "overrides leave the template alone";
    EXPECT_EQ(original.GetComponent<Probe>()->awakeCount, 0) << "templates never wake";
    // Each fox has a Probe on its body and one on its tail, which makes four, and the hunter adds
    // the fifth. The two in the template would make seven.
    EXPECT_EQ(world->FindObjectsOfType<Probe>(true).size(), 5u) << "lookups skip the template";
}

TEST_F(SceneLoad, BackgroundLoadReportsGrowingProgressAndSwitchesWhenAllowed) {
    std::string objects;
    // Enough objects that the build cannot fit into a few frames. The comma goes in front of each
    // entry but the first, which keeps the JSON valid.
    for (int i = 0; i < 1000; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                   R"(", "components": [{"type": "DataProbe", "_count": )" + std::to_string(i) + "}]}";
    folder.Write("scenes/Big.json", R"({"objects": [)" + objects + "]}");
    folder.Write("scenes/Start.json", R"({"objects": [{"name": "Old"}, {"name": "Manager"}]})");
    world->LoadScene("Start");
    world->DontDestroyOnLoad(*world->Find("Manager"));
    // Watches the old scene through the whole wait: it must live until the switch and be gone
    // after it.
    Ref<GameObject> old = world->Find("Old");

    auto operation = world->LoadSceneAsync("Big");
    // Set before the first frame runs, so the finished scene cannot be switched in early.
    operation->SetAllowSceneActivation(false);
    std::vector<float> progress;
    // More frames than the build needs, so that the last reading shows the waiting state and not
    // the end of the build.
    for (int frame = 0; frame < 40; ++frame) {
        world->RunFrame(kFrame);
        progress.push_back(operation->Progress());
        EXPECT_FALSE(operation->IsDone());
        EXPECT_EQ(world->Find("O0"), nullptr) << "nothing of the new scene is found before the switch";
    }
    // Equal neighbours are allowed, since progress stands still while it waits, but it must never
    // fall.
    ASSERT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Counts the frames strictly between start and waiting point. More than five shows that the
    // work was not done in one go.
    EXPECT_GT(std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0.f && p < 0.9f; }), 5)
        << "the build is spread over frames";
    EXPECT_FLOAT_EQ(progress.back(), 0.9f) << "waits at 0.9 until activation is allowed";
    EXPECT_TRUE(old);

    operation->SetAllowSceneActivation(true);
    // Everything is already built, so a single frame is enough for the switch.
    world->RunFrame(kFrame);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failed());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.f);
    EXPECT_EQ(world->ActiveSceneName(), "Big");
    EXPECT_FALSE(old);
    ASSERT_NE(world->Find("Manager"), nullptr) << "a persistent object survives the switch";
    // The 1000 objects of the new scene plus the persistent Manager.
    EXPECT_EQ(world->Roots().size(), 1001u);
    EXPECT_EQ(world->Find("O999")->GetComponent<Probe>()->_count, 999);
    // The hook has run once by now, although the object was built frames before the switch.
    EXPECT_EQ(world->Find("O999")->GetComponent<Probe>()->awakeCount, 1);
}

TEST_F(SceneLoad, ATimeSliceBuildsAsMuchAsFitsInEachFrame) {
    std::string objects;
    for (int i = 0; i < 1000; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"("})";
    folder.Write("scenes/Big.json", R"({"objects": [)" + objects + "]}");
    WorldOptions options{folder.Root()};
    // A minute is far more than 1000 small objects need, so time never cuts the build short.
    options.loadSlice = std::chrono::milliseconds(60'000);
    // The slice is part of the options a world is made with, so the fixture's world cannot be
    // used.
    World sliced(options);
    auto operation = sliced.LoadSceneAsync("Big");
    sliced.RunFrame(kFrame);  // reads the file
    // Activation is allowed unless a test forbids it, so the frame that finishes the build also
    // makes the switch.
    sliced.RunFrame(kFrame);
    EXPECT_TRUE(operation->IsDone()) << "a slice this long holds the whole build";
    EXPECT_EQ(sliced.Roots().size(), 1000u);
}

TEST_F(SceneLoad, AFailedBackgroundLoadReportsAndLeavesNothing) {
    // The 500 good entries each end in a comma and take indexes 0 to 499, so the bad one that
    // follows is number 500. By then many objects exist that have to be removed again.
    std::string objects;
    for (int i = 0; i < 500; ++i)
        objects += R"({"name": "O", "components": [{"type": "DataProbe"}]},)";
    folder.Write("scenes/Bad.json", R"({"objects": [)" + objects +
                                        R"({"components": [{"type": "DataProbe", "_count": 0.5}]}]})");
    world->CreateObject("Here");
    // Taken after "Here" is created, so equality later means that this object stayed and nothing
    // was added.
    const size_t count = world->ObjectCount();
    // Must exist before the load starts in order to see the error logged while frames run.
    LogCapture log;
    auto operation = world->LoadSceneAsync("Bad");
    // The cap of 20 frames ends the test if the load never fails; otherwise the loop stops at the
    // failure.
    for (int frame = 0; frame < 20 && !operation->Failed(); ++frame)
        world->RunFrame(kFrame);
    ASSERT_TRUE(operation->Failed());
    const std::string expected =
        folder.Path("scenes/Bad.json") + ": /objects/500/components/0/_count: expected integer";
    // Same wording as a direct load would throw, kept in the operation because no caller is there
    // to catch it.
    EXPECT_EQ(operation->Error(), expected);
    EXPECT_TRUE(log.Contains(LogLevel::Error, expected));
    // A failed load does not count as done, so code that waits for IsDone alone would wait
    // forever; it has to ask Failed as well.
    EXPECT_FALSE(operation->IsDone());
    EXPECT_LT(operation->Progress(), 0.9f);
    EXPECT_EQ(world->ObjectCount(), count);
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Here"});
}

// --- Data assets ------------------------------------------------------------------------------

TEST_F(SceneLoad, AssetsLoadOnceByNameAndCheckTheirType) {
    // A derived type may set fields of its base next to its own, and "spawn" reaches into the
    // prefabs from an asset.
    folder.Write("resources/Hard.json",
                 R"({"type": "DataHardSettings", "level": 9, "extra": 0.5, "spawn": "prefab:Fox"})");
    folder.Write("resources/Odd.json", R"({"type": "DataOther"})");
    folder.Write("resources/Typo.json", R"({"type": "DataHardSettings", "levle": 1})");
    folder.Write("resources/Untyped.json", R"({"level": 1})");
    // DataProbe is registered, but as a component, so it is not accepted as an asset.
    folder.Write("resources/Alien.json", R"({"type": "DataProbe"})");
    Resources& resources = world->GetResources();

    auto hard = resources.Load<Settings>("Hard");
    ASSERT_TRUE(hard);
    EXPECT_EQ(hard->level, 9);
    EXPECT_EQ(hard->ResourceName(), "Hard");
    // Asking by base type first and by derived type later gives the same shared object, so the
    // loaded instance does not depend on the type asked for.
    EXPECT_EQ(resources.Load<HardSettings>("Hard"), hard);
    ASSERT_TRUE(hard->spawn);
    // The reference holds the very template that LoadPrefab returns, so both ways share one copy.
    EXPECT_EQ(hard->spawn.Get(), &resources.LoadPrefab("Fox"));
    // A missing file gives null here, while Load throws for the same name in the table below.
    EXPECT_EQ(resources.TryLoad<Settings>("Nothing"), nullptr);
    EXPECT_TRUE(resources.Exists("Odd"));
    EXPECT_FALSE(resources.Exists("Nothing"));

    struct Case {
        std::string name, expected;
    };
    const std::vector<Case> cases = {
        {"Odd", "Odd.json: /type: DataOther is not a DataHardSettings"},
        {"Easy", "Easy.json: DataSettings is not a DataHardSettings"},  // cached, then asked as a subtype
        {"Typo", "Typo.json: /levle: unknown field"},
        {"Untyped", "Untyped.json: /: missing \"type\""},
        {"Alien", "Alien.json: /type: unknown asset type \"DataProbe\""},
        {"Nothing", "Nothing.json: file not found"},
    };
    // Puts Easy into the cache as its own type, which the loop then asks for as DataHardSettings.
    // The check is made on the loaded object and not on file text, so its message has no /type
    // path, unlike the one for Odd.
    resources.Load<Settings>("Easy");
    for (const Case& c : cases)
        EXPECT_EQ(DataErrorOf([&] { resources.Load<HardSettings>(c.name); }),
                  folder.Path("resources/") + c.expected);
}

}  // namespace
}  // namespace engine::test
