/*
 * Builds a small object tree whose references point both inside and outside it, clones it with
 * World::Instantiate and checks what the copy holds. SetUp makes a fresh world and tree for each
 * test, so a test may change them freely. Reflected fields of Probe and Target must be copied, and
 * references into the cloned tree must move to the copy, while outside references and unreflected
 * state must not follow. The later tests vary the placement, the active state and the source (a
 * prefab template), and end with a clone that fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/engine/core/DataTestSupport.h"
#include "tests/support/TempAssets.h"

namespace engine::test {
namespace {

class Clone : public ::testing::Test {
protected:
    void SetUp() override {
        // Cloning depends on the registry: the last test shows that a component type missing from
        // it makes Instantiate throw.
        RegisterTestTypes();
        world = std::make_unique<World>(WorldOptions{folder.Root()});
        outside = world->CreateObject("Outside");
        outsideProbe = outside->AddComponent<Probe>();

        // root (Probe, Target) -> arm (Probe) -> hand (inactive)
        root = world->CreateObject("Root");
        root->SetTag("Enemy");
        root->SetLayer(5);
        arm = world->CreateObject("Arm", root);
        arm->GetTransform().SetLocalPosition({1, 2, 3});
        arm->GetTransform().SetLocalScale({2, 2, 2});
        hand = world->CreateObject("Hand", arm);
        // Only the hand's own flag is off; its parents stay active. The copied hand must therefore
        // carry the flag itself.
        hand->SetActive(false);

        // The order matters: the copy test expects the Probe at index 0 and the Target at index 1.
        rootProbe = root->AddComponent<Probe>();
        target = root->AddComponent<Target>();
        target->_value = 4;
        target->SetEnabled(false);
        armProbe = arm->AddComponent<Probe>();

        rootProbe->_peer = armProbe;  // inside
        rootProbe->_anchor = &hand->GetTransform();
        // ITarget is the first base of Target and Component the second, so this reference and the
        // next name one object through different types. The clone has to convert the pointer
        // correctly for each of them.
        rootProbe->_target = target;           // inside, through the interface
        rootProbe->_targetComponent = target;  // inside, as the concrete type
        rootProbe->_other = outside;           // outside
        // One list mixes an inside, an outside and a null reference, so remapping is checked per
        // element and the null must keep its place.
        rootProbe->_group = {Ref<GameObject>(arm), Ref<GameObject>(outside), nullptr};
        rootProbe->_count = 3;
        rootProbe->_steps = {1, 2};
        rootProbe->_range = {2.f, 5.f};
        rootProbe->hits = 17;            // run-time state
        armProbe->_peer = outsideProbe;  // outside
        // Inside only when the root is cloned. When the arm alone is cloned, the root lies outside
        // that tree and the reference must keep pointing at the original.
        armProbe->_other = root;         // inside
    }

    // Declared before the world, so it is destroyed after it and the asset folder outlives the
    // world that uses it. The raw pointers below are owned by the world and are set anew by SetUp.
    testing_support::TempAssets folder;
    std::unique_ptr<World> world;
    GameObject *outside, *root, *arm, *hand;
    Probe *outsideProbe, *rootProbe, *armProbe;
    Target* target;
};

TEST_F(Clone, CopiesTheTreeAndRemapsInternalReferences) {
    GameObject* copy = world->Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    EXPECT_EQ(copy->Name(), "Root");
    EXPECT_EQ(copy->Tag(), "Enemy");
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_FALSE(copy->IsPersistent());
    // A clone made without a parent is added at the end of the root list.
    EXPECT_EQ(world->Roots().back(), copy);
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    GameObject& copyArm = copy->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(copyArm.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copyArm.GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    ASSERT_EQ(copyArm.GetTransform().ChildCount(), 1);
    GameObject& copyHand = copyArm.GetTransform().GetChild(0)->GetGameObject();
    EXPECT_FALSE(copyHand.ActiveSelf());

    ASSERT_EQ(copy->Components().size(), 2u);
    auto* probe = dynamic_cast<Probe*>(copy->Components()[0].get());
    auto* copyTarget = dynamic_cast<Target*>(copy->Components()[1].get());
    ASSERT_NE(probe, nullptr) << "components keep their order";
    ASSERT_NE(copyTarget, nullptr);
    EXPECT_FALSE(copyTarget->Enabled());
    EXPECT_EQ(copyTarget->_value, 4);
    auto* copyArmProbe = copyArm.GetComponent<Probe>();

    EXPECT_EQ(probe->_peer.Get(), copyArmProbe);
    EXPECT_EQ(probe->_anchor.Get(), &copyHand.GetTransform());
    EXPECT_EQ(probe->_target.Get(), static_cast<ITarget*>(copyTarget));
    EXPECT_EQ(probe->_targetComponent.Get(), copyTarget);
    EXPECT_EQ(probe->_other.Get(), outside);
    ASSERT_EQ(probe->_group.size(), 3u);
    EXPECT_EQ(probe->_group[0].Get(), &copyArm);
    EXPECT_EQ(probe->_group[1].Get(), outside);
    EXPECT_FALSE(probe->_group[2]);
    EXPECT_EQ(copyArmProbe->_peer.Get(), outsideProbe);
    EXPECT_EQ(copyArmProbe->_other.Get(), copy);
    EXPECT_EQ(probe->_count, 3);
    EXPECT_EQ(probe->_steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(probe->_range.max, 5.f);

    EXPECT_EQ(probe->hits, 0) << "run-time fields start at their construction defaults";
    // No frame has run yet, so a count of 1 can only come from Instantiate itself.
    EXPECT_EQ(probe->awakeCount, 1) << "creation hooks run inside the clone call";
    // Awake stores what _peer held at that moment. Finding the copied arm's probe there shows that
    // the whole tree existed and its references were remapped before the first hook ran.
    EXPECT_EQ(probe->awokeWithPeer, copyArmProbe) << "fields are copied before the creation hooks";
    EXPECT_EQ(rootProbe->_peer.Get(), armProbe) << "the original is untouched";
}

TEST_F(Clone, PlacesTheCopyUnderAParentAtAPose) {
    GameObject* holder = world->CreateObject("Holder");
    // The holder is moved off the origin to tell world from local placement: a pose taken as local
    // would put the copy at (11, 1, 1) instead of (1, 1, 1).
    holder->GetTransform().SetPosition({10, 0, 0});
    const glm::quat turn = EulerToQuat({0, 90, 0});
    GameObject* copy = world->Instantiate(*arm, {1, 1, 1}, turn, holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_NEAR(glm::distance(copy->GetTransform().Position(), glm::vec3(1, 1, 1)), 0.f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(glm::abs(glm::dot(copy->GetTransform().Rotation(), turn)), 1.f, 1e-5f);
    EXPECT_EQ(copy->GetComponent<Probe>()->_other.Get(), root) << "the clone's tree is the arm only";
    EXPECT_EQ(copy->GetComponent<Probe>()->awakeCount, 1);

    // Into its own tree: the copy is not copied again.
    GameObject* nested = world->Instantiate(*root, arm);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetTransform().Parent(), &arm->GetTransform());
    // Child 0 is the copied arm, whose one child is the copied hand. Had the walk picked up the
    // new copy under the original arm, this would be 2.
    EXPECT_EQ(nested->GetTransform().GetChild(0)->ChildCount(), 1);
}

TEST_F(Clone, AnInactiveOriginalGivesAnInactiveCopyThatWakesOnActivation) {
    root->SetActive(false);
    GameObject* copy = world->Instantiate(*root);
    auto* probe = copy->GetComponent<Probe>();
    EXPECT_FALSE(copy->ActiveSelf());
    // The original woke while SetUp built it, so 0 here shows that neither its count nor its woken
    // state was carried over.
    EXPECT_EQ(probe->awakeCount, 0);
    copy->SetActive(true);
    EXPECT_EQ(probe->awakeCount, 1);
}

TEST_F(Clone, ATemplateCloneIsALiveSceneObject) {
    // The wing refers to "@bird" before the file reaches the "id" that defines it, so the
    // reference can only be resolved once the rest of the object has been read.
    folder.Write("prefabs/Bird.json", R"({"tag": "Animal", "components": [{"type": "DataProbe", "_count": 2}],
                                          "children": [{"name": "Wing", "components": [{"type": "DataProbe", "_other": "@bird"}]}],
                                          "id": "bird"})");
    GameObject& original = world->GetResources().LoadPrefab("Bird");
    // A loaded template is hidden from Find, which is why the same search after Instantiate must
    // return the copy.
    EXPECT_EQ(world->Find("Bird"), nullptr);
    GameObject* copy = world->Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(world->Find("Bird"), copy);
    EXPECT_EQ(copy->SceneName(), world->ActiveSceneName());
    EXPECT_EQ(copy->GetComponent<Probe>()->_count, 2);
    EXPECT_EQ(copy->GetComponent<Probe>()->awakeCount, 1);
    GameObject& wing = copy->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(wing.GetComponent<Probe>()->_other.Get(), copy);
    // Cloning wakes the copy only; the template's own probe never runs Awake.
    EXPECT_EQ(original.GetComponent<Probe>()->awakeCount, 0);
}

// The unregistered component sits on the child, not the root, so the clone fails below the top of
// the tree. The error must name both the type and the object holding it.
TEST_F(Clone, AnUnregisteredComponentFailsAndLeavesNothing) {
    arm->AddComponent<Unlisted>();
    // Taken after the component is added and before the clone, so an equal count afterwards means
    // no partly built object stayed in the world.
    const size_t count = world->ObjectCount();
    const std::string message = DataErrorOf([&] { world->Instantiate(*root); });
    EXPECT_NE(message.find("engine::test::Unlisted"), std::string::npos) << message;
    EXPECT_NE(message.find("\"Arm\""), std::string::npos) << message;
    EXPECT_EQ(world->ObjectCount(), count);
    EXPECT_EQ(rootProbe->awakeCount, 1);
}

}  // namespace
}  // namespace engine::test
