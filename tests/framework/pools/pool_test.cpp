/*
 * Checks single pools, which clone a template and lend the clones out, and the manager, which
 * keeps one pool per type string. Clones are children of their pool's object and wait inactive;
 * the last one returned goes out first, and an empty pool grows by one. The single-pool tests
 * mostly build their pool in code, while the manager tests write prefabs and a scene to temporary
 * files and load them into a second world. Names, child lists and activation notices serve as
 * evidence of what a pool did.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/pools/FrameworkPoolTypes.h"
#include "framework/pools/ITypedElement.h"
#include "framework/pools/Pool.h"
#include "framework/pools/PoolableElement.h"
#include "framework/pools/PoolsManager.h"
#include "tests/support/TempAssets.h"

namespace pool_test {
enum class Loot { Coin, Gem };
}
// These names equal the type strings in the test prefabs, so an enumerator can stand in for the
// string when asking the manager for a clone.
ENGINE_ENUM_NAMES(pool_test::Loot, "Coin", "Gem");

namespace framework {
namespace {

/// A pooled item that declares its pool's type and counts its creations.
class Item : public engine::Component, public ITypedElement {
public:
    // The prefab texts below set the type under the name "_type". An item added in code keeps an
    // empty type, which is enough for a pool used without the manager.
    static void Reflect(auto& type) { type.Field("_type", &Item::_type).Field("value", &Item::value); }
    std::string TypeAsString() const override { return _type; }
    void Awake() override { ++awakes; }

    int value = 0;
    // Shared by all items in all worlds, so it has to be reset before a test counts with it.
    static inline int awakes = 0;

private:
    std::string _type;
};

/// Records the activation notices of one clone.
struct Notices {
    // The object must be a pool's clone, since its poolable component is used without a check. The
    // handlers hold `this`, so a copy of this recorder would not receive any events.
    explicit Notices(engine::GameObject& clone) {
        auto* poolable = clone.GetComponent<PoolableElement>();
        poolable->OnActivatedEvent.Add([this] { events.push_back("activated"); });
        poolable->OnDeactivatedEvent.Add([this] { events.push_back("deactivated"); });
    }
    std::vector<std::string> events;
};

class PoolFixture : public ::testing::Test {
protected:
    // Members are built before this body runs, so `coin` already exists when the counter is
    // zeroed. The types have to be registered before a test loads a scene that names them.
    PoolFixture() {
        RegisterFrameworkPoolTypes(engine::TypeRegistry::Global());
        engine::TypeRegistry::Global().RegisterComponent<Item>("Item");
        Item::awakes = 0;
        // Some tests provoke error messages on purpose; the destructor switches the console back
        // on.
        engine::Log::SetConsoleEnabled(false);
    }
    ~PoolFixture() override { engine::Log::SetConsoleEnabled(true); }

    std::vector<std::string> ChildNames(const engine::GameObject& parent, bool activeOnly = false) const {
        std::vector<std::string> names;
        for (const engine::Transform* child : parent.GetTransform().Children())
            if (!activeOnly || child->GetGameObject().ActiveSelf())
                names.push_back(child->GetGameObject().Name());
        return names;
    }

    // Declared before the world, so it is built earlier and destroyed later than the world.
    engine::LogCapture log;
    engine::World world;
    // Built in place by a lambda that uses `world`, so it has to stay declared after it.
    engine::GameObject* coin = [this] {
        engine::GameObject* object = world.CreateObject("Coin");
        object->AddComponent<Item>();
        return object;
    }();
};

TEST_F(PoolFixture, CreateMakesInactiveNumberedClonesThatRanTheirCreation) {
    // Reset once more so that the count covers the clones alone and not the template.
    Item::awakes = 0;
    Pool* pool = Pool::Create(*coin, 3, "CoinPool");
    EXPECT_EQ(pool->GetGameObject().Name(), "CoinPool");
    EXPECT_EQ(pool->GetTransform().Parent(), nullptr);
    EXPECT_EQ(pool->Template(), coin);
    EXPECT_EQ(ChildNames(pool->GetGameObject()),
              (std::vector<std::string>{"Pooled_Coin_0", "Pooled_Coin_1", "Pooled_Coin_2"}));
    EXPECT_TRUE(ChildNames(pool->GetGameObject(), true).empty());
    EXPECT_EQ(Item::awakes, 3) << "an active template's clones are briefly active";
    // Each clone points back to its pool, which is what lets it return itself.
    for (const engine::Transform* child : pool->GetTransform().Children())
        EXPECT_EQ(child->GetGameObject().GetComponent<PoolableElement>()->Pool.Get(), pool);
}

TEST_F(PoolFixture, HandsOutLastReturnedFirstAndGrowsWhenEmpty) {
    Pool* pool = Pool::Create(*coin, 2, "CoinPool");
    engine::GameObject* a = pool->Get();
    engine::GameObject* b = pool->Get();
    // The waiting clones form a stack filled in the order 0, 1, so number 1 lies on top.
    EXPECT_EQ(a->Name(), "Pooled_Coin_1") << "the last waiting clone goes first";
    EXPECT_EQ(b->Name(), "Pooled_Coin_0");
    EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf());

    Item* grown = pool->Get<Item>();
    ASSERT_NE(grown, nullptr);
    // The pool already holds two clones, so the one it grows is numbered 2. It is handed out at
    // once, active like the others.
    EXPECT_EQ(grown->GetGameObject().Name(), "Pooled_Coin_2");
    EXPECT_TRUE(grown->GetGameObject().ActiveSelf());
    EXPECT_EQ(ChildNames(pool->GetGameObject()).size(), 3u);

    // `a` goes back first and ends up below `b`, which is why `b` comes out first afterwards.
    EXPECT_TRUE(pool->Return(a));
    EXPECT_TRUE(pool->Return(b));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool->Get(), b);
    EXPECT_EQ(pool->Get(), a);
    EXPECT_EQ(ChildNames(pool->GetGameObject()).size(), 3u) << "waiting clones are reused";
}

TEST_F(PoolFixture, NoticesOnHandOutAndReturnAndReturnedStateKept) {
    Pool* pool = Pool::Create(*coin, 1, "CoinPool");
    // The clone is fetched through the pool's children before it is handed out, so that the
    // recorder is attached in time for the first activation notice.
    engine::GameObject* clone = &pool->GetTransform().Children()[0]->GetGameObject();
    Notices notices(*clone);
    ASSERT_EQ(pool->Get(), clone);
    // These changes are made to see whether a return undoes them. It does not: the next user
    // receives the clone with the value 7 and the moved position.
    clone->GetComponent<Item>()->value = 7;
    clone->GetTransform().SetLocalPosition({1.f, 2.f, 3.f});
    EXPECT_TRUE(clone->GetComponent<PoolableElement>()->Return()) << "a clone gives itself back";
    EXPECT_EQ(notices.events, (std::vector<std::string>{"activated", "deactivated"}));
    EXPECT_EQ(clone->GetComponent<Item>()->value, 7);
    EXPECT_EQ(clone->GetTransform().LocalPosition(), glm::vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(clone->GetTransform().Parent(), &pool->GetTransform());

    // A grown clone is announced too, on the poolable component the pool added.
    pool->Get();
    // The only clone is out after the call above, so this one has to be grown. A single poolable
    // component shows that none was added twice.
    engine::GameObject* grown = pool->Get();
    EXPECT_EQ(grown->GetComponents<PoolableElement>().size(), 1u);
}

TEST_F(PoolFixture, ReturnAndRemoveAnswerFalseForWhatThePoolDoesNotHold) {
    Pool* pool = Pool::Create(*coin, 1, "CoinPool");
    Pool* other = Pool::Create(*coin, 0, "OtherPool");
    engine::GameObject* clone = pool->Get();
    // This pool starts with no clones and grows one on the first request.
    engine::GameObject* stranger = other->Get();
    // The stranger comes from the same template, so what counts is the pool that made it and not
    // what it was cloned from.
    EXPECT_FALSE(pool->Return(stranger));
    EXPECT_FALSE(pool->Remove(stranger));
    EXPECT_FALSE(pool->Return(coin));
    EXPECT_FALSE(pool->Return(nullptr));
    EXPECT_TRUE(stranger->ActiveSelf()) << "nothing changed";
    EXPECT_TRUE(pool->Return(clone));
    // If a second return were accepted, the clone would wait twice and could be handed to two
    // users at once.
    EXPECT_FALSE(pool->Return(clone)) << "already back";
    EXPECT_EQ(pool->Get(), clone);
}

TEST_F(PoolFixture, RemoveDestroysWithNoticeOnlyForHandedOutClones) {
    Pool* pool = Pool::Create(*coin, 2, "CoinPool");
    // A Ref turns false once its object is destroyed, so it can still be tested after the removal,
    // which a raw pointer does not allow. Child 0 is the one that stays behind, because the first
    // request takes number 1.
    engine::Ref<engine::GameObject> waiting = &pool->GetTransform().Children()[0]->GetGameObject();
    engine::Ref<engine::GameObject> out = pool->Get();
    ASSERT_NE(waiting.Get(), out.Get());
    Notices waitingNotices(*waiting);
    Notices outNotices(*out);

    // A waiting clone is already inactive, so its removal is silent; the one that is out is
    // announced as deactivated before it disappears.
    EXPECT_TRUE(pool->Remove(waiting.Get()));
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(waitingNotices.events.empty());
    EXPECT_TRUE(pool->Remove(out.Get()));
    EXPECT_FALSE(out);
    EXPECT_EQ(outNotices.events, (std::vector<std::string>{"deactivated"}));

    // The numbering follows the size of the pool, so names can repeat after a removal.
    engine::GameObject* first = pool->Get();
    pool->Get();
    EXPECT_EQ(ChildNames(pool->GetGameObject()),
              (std::vector<std::string>{"Pooled_Coin_0", "Pooled_Coin_1"}));
    // Removing number 0 leaves one clone, so the next is numbered 1 beside the existing number 1.
    // Names are therefore no key to a clone.
    pool->Remove(first);
    pool->Get();
    EXPECT_EQ(ChildNames(pool->GetGameObject()),
              (std::vector<std::string>{"Pooled_Coin_1", "Pooled_Coin_1"}));
}

TEST_F(PoolFixture, ReturnAllAndRemoveAll) {
    Pool* pool = Pool::Create(*coin, 3, "CoinPool");
    // A braced list is evaluated from left to right, so out[0] is the first clone handed out,
    // number 2, and out[1] is number 1.
    std::vector<engine::Ref<engine::GameObject>> out{pool->Get(), pool->Get()};
    pool->ReturnAll();
    EXPECT_TRUE(ChildNames(pool->GetGameObject(), true).empty());
    // Number 0 was waiting all along; numbers 2 and 1 are put on top of it in that order, which
    // leaves out[1] to be taken first.
    EXPECT_EQ(pool->Get(), out[1].Get()) << "returned in hand-out order, so the last one is on top";
    // At this point one clone is out and two are waiting, and both kinds are destroyed.
    pool->RemoveAll();
    EXPECT_TRUE(pool->GetTransform().Children().empty());
    EXPECT_FALSE(out[0]);
    EXPECT_EQ(pool->Get()->Name(), "Pooled_Coin_0") << "an emptied pool grows again from 0";
}

TEST_F(PoolFixture, APoolPlacedInASceneMakesItsClonesAtCreation) {
    testing_support::TempAssets assets;
    assets.Prefab("Gem", R"({"name": "Gem", "components": [{"type": "Item", "_type": "Gem"}]})");
    assets.Scene("Level", R"({"objects": [{"name": "Gems", "components": [
        {"type": "Pool", "_template": "prefab:Gem", "_initialCount": 2}]}]})");
    engine::WorldOptions options;
    // The scene and prefab names are looked up below this folder, so it has to be set before the
    // world is made.
    options.assetRoot = assets.Root();
    engine::World level(options);
    level.LoadScene("Level");
    engine::GameObject* gems = level.Find("Gems");
    ASSERT_NE(gems, nullptr);
    // No frame has run yet, so the clones were made while the scene was loading.
    EXPECT_EQ(ChildNames(*gems), (std::vector<std::string>{"Pooled_Gem_0", "Pooled_Gem_1"}));
    EXPECT_EQ(gems->GetComponent<Pool>()->Get<Item>()->TypeAsString(), "Gem");
}

// These tests work in `level`, a world loaded from files, instead of the inherited `world`.
class PoolsManagerFixture : public PoolFixture {
protected:
    /// Loads a scene holding a pools manager over the given template list.
    PoolsManager* Load(const std::string& templates, const std::string& children = "[]") {
        assets.Prefab("Coin", R"({"name": "Coin", "components": [{"type": "Item", "_type": "Coin"}]})");
        assets.Prefab("Gem", R"({"name": "Gem", "components": [{"type": "Item", "_type": "Gem"}]})");
        // Ruby declares the same type as Gem under another name, and Rock below has no item at
        // all. Both are needed for the test of skipped entries.
        assets.Prefab("Ruby", R"({"name": "Ruby", "components": [{"type": "Item", "_type": "Gem"}]})");
        assets.Prefab("Rock", R"({"name": "Rock"})");
        assets.Scene("Level", R"({"objects": [{"name": "Pools", "children": )" + children +
                                  R"(, "components": [{"type": "PoolsManager", "_initialCountPerType": 2,
                                      "_templatesForPooling": )" +
                                  templates + "}]}]}");
        engine::WorldOptions options;
        options.assetRoot = assets.Root();
        level = std::make_unique<engine::World>(options);
        level->LoadScene("Level");
        // The manager may have disabled itself during loading and must still be found, because the
        // test with a stray child looks at it afterwards.
        return level->FindObjectOfType<PoolsManager>(true);
    }
    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (const engine::GameObject* root : level->Roots())
            names.push_back(root->Name());
        return names;
    }

    // Declared before `level`, so the files outlive the world that was loaded from them.
    testing_support::TempAssets assets;
    std::unique_ptr<engine::World> level;
};

TEST_F(PoolsManagerFixture, ServesPoolsByTypeString) {
    PoolsManager* pools = Load(R"(["prefab:Coin", "prefab:Gem"])");
    ASSERT_NE(pools, nullptr);
    EXPECT_EQ(pools->AvailableTypes(), (std::vector<std::string>{"Coin", "Gem"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Pools", "Pool", "Pool"}))
        << "each pool is a root object of its own";
    EXPECT_EQ(pools->GetTemplate("Gem")->Name(), "Gem");

    engine::GameObject* coin = pools->Get("Coin");
    EXPECT_EQ(coin->Name(), "Pooled_Coin_1");
    Item* gem = pools->Get<Item>("Gem");
    EXPECT_EQ(gem->TypeAsString(), "Gem");
    Item* byEnum = pools->Get<Item>(pool_test::Loot::Gem);
    // The string request above took number 1 of the two gems. Receiving number 0 shows that the
    // enumerator leads to the same pool.
    EXPECT_EQ(byEnum->GetGameObject().Name(), "Pooled_Gem_0");

    // The manager is given only the clone and finds the right pool by the type string that the
    // clone declares.
    EXPECT_TRUE(pools->Return(coin));
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_FALSE(pools->Return(coin));
    engine::Ref<engine::GameObject> removed = &gem->GetGameObject();
    EXPECT_TRUE(pools->Remove(removed.Get()));
    EXPECT_FALSE(removed);

    pools->ReturnAll();
    EXPECT_FALSE(byEnum->GetGameObject().ActiveSelf());
    // This clone is handed out when everything is removed, so the removal is not limited to
    // waiting ones.
    engine::Ref<engine::GameObject> waiting = pools->Get("Coin");
    pools->RemoveAll();
    EXPECT_FALSE(waiting);
}

TEST_F(PoolsManagerFixture, UnknownTypesFailOnGetAndAnswerFalseOnReturn) {
    PoolsManager* pools = Load(R"(["prefab:Coin"])");
    EXPECT_THROW(pools->Get("Gem"), std::out_of_range);
    EXPECT_THROW(pools->GetTemplate("Gem"), std::out_of_range);
    EXPECT_THROW(pools->Get<Item>(pool_test::Loot::Gem), std::out_of_range);
    EXPECT_EQ(pools->AvailableTypes().size(), 1u) << "no pool is made on demand";

    // Made directly from the prefab, so it declares the type "Gem" although no pool of this
    // manager serves it. Asking for such a type throws, while giving such an object back is only
    // answered with false.
    engine::GameObject* gem = level->Instantiate(level->GetResources().LoadPrefab("Gem"));
    EXPECT_FALSE(pools->Return(gem)) << "its type has no pool";
    EXPECT_FALSE(pools->Remove(gem));
    engine::GameObject* plain = level->CreateObject("Plain");
    EXPECT_FALSE(pools->Return(plain)) << "no type at all";
    EXPECT_FALSE(pools->Remove(nullptr));
}

TEST_F(PoolsManagerFixture, RefusesToWorkWithChildren) {
    PoolsManager* pools = Load(R"(["prefab:Coin"])", R"([{"name": "Stray"}])");
    ASSERT_NE(pools, nullptr);
    // With a stray child the manager logs an error, disables itself and stops before making any
    // pool, which is why its own object stays the only root.
    EXPECT_FALSE(pools->Enabled());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Remove all children from this game object: Pools"));
    EXPECT_TRUE(pools->AvailableTypes().empty());
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Pools"}));
}

TEST_F(PoolsManagerFixture, SkipsEmptyDuplicateAndUntypedEntries) {
    // Coin twice: the template name is already a key. Ruby declares Gem again: its pool is made
    // but stays outside the table. Rock declares no type at all.
    PoolsManager* pools =
        Load(R"(["prefab:Coin", null, "prefab:Coin", "prefab:Gem", "prefab:Ruby", "prefab:Rock"])");
    EXPECT_EQ(pools->AvailableTypes(), (std::vector<std::string>{"Coin", "Gem"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Duplicate prefab 'Coin' in the pooling list"));
    // The empty entry appears just once in the list, but it is reported with the same message as a
    // duplicate, under the name 'null'.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Duplicate prefab 'null' in the pooling list"));
    // Ruby does declare a type, but it is already taken, and the message is the same as for Rock,
    // which has none.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No type found on prefab 'Ruby'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No type found on prefab 'Rock'"));
    // Four pools stand beside the manager, for Coin, Gem, Ruby and Rock, although only the first
    // two can be reached by type.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Pools", "Pool", "Pool", "Pool", "Pool"}));
    // The name comes from the Gem template and not from Ruby, so the first pool keeps its key.
    EXPECT_EQ(pools->Get("Gem")->Name(), "Pooled_Gem_1");
}

}  // namespace
}  // namespace framework
