/*
 * Spawns the prefab named after each AnimalType, puts each RifleType in the hunter's hands, and
 * plays a short hunt under eight seeds. The tests boot the world, load a scene and then run frames
 * before reading components. The first two also turn whatever is left in the log into failures, so
 * content that loads with a complaint does not pass.
 */
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/Animal.h"
#include "game/hunting/AnimalProperties.h"
#include "game/hunting/CameraAspect.h"
#include "game/hunting/Layers.h"
#include "game/hunting/LootController.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/WanderAI.h"
#include "tests/game/hunting/HuntingFixture.h"

namespace game::test {
namespace {

using engine::LogLevel;

class ContentTest : public HuntingFixture {};

TEST_F(ContentTest, EveryAnimalTypeHasAModelAndARecordOfItsType) {
    Boot();
    Load(Hud());
    for (int i = 0; i < engine::EnumCount<AnimalType>(); ++i) {
        const auto type = static_cast<AnimalType>(i);
        const std::string name = engine::EnumToString(type);
        SCOPED_TRACE(name);
        // Neighbours stand 3 units apart along x, so the type with index 2 spawns at x = 6.
        engine::GameObject& animal = Spawn(name, {3.f * static_cast<float>(i), 0.f, 0.f});
        Animal* component = animal.GetComponent<Animal>();
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(animal.Layer(), Layers::Animal);
        ASSERT_TRUE(component->AnimalProperties());
        EXPECT_EQ(component->AnimalProperties()->AnimalType(), type);
        EXPECT_GT(component->AnimalProperties()->TotalMeatPoints(), 0);
        component->Activate();
        Frames(2);
        EXPECT_TRUE(animal.ActiveInHierarchy());
        EXPECT_EQ(static_cast<int>(component->LootController()->Loots().size()),
                  component->AnimalProperties()->LootPiecesCount());
        engine::Animator& animator = *animal.GetComponent<engine::Animator>();
        EXPECT_EQ(animator.CurrentStateName(), "Walk");
        for (const char* part : {"Mesh/Body", "Mesh/Head"})
            EXPECT_NE(animal.GetTransform().Find(part), nullptr) << part;
    }
    for (const auto& line : log.Lines())
        ADD_FAILURE() << line.text;
}

TEST_F(ContentTest, TheHunterCarriesOneRifleOfEveryTypeWithItsCameraAspect) {
    Boot();
    Load(Hud() + "," + HunterScene());
    Frames(1);
    AimingController& aiming = *AimingController::Instance();
    std::set<RifleType> types;
    for (int i = 0; i < engine::EnumCount<RifleType>(); ++i) {
        const auto type = static_cast<RifleType>(i);
        // ChangeWeapon takes no argument, so the saved index has to be set before the call. The
        // check below then ties that integer to the enum value: index i must bring up the rifle
        // whose type is i.
        Data().SetCurrentRifle(i);
        aiming.ChangeWeapon();
        ASSERT_NE(aiming.CurrentRifle(), nullptr);
        EXPECT_EQ(aiming.CurrentRifle()->Properties()->RifleType(), type);
        // The resource name is the prefix plus the enumerator's name, so Optic needs a record
        // called CameraAspectOptic.
        auto aspect = world->GetResources().Load<CameraAspect>("CameraAspect" + engine::EnumToString(type));
        EXPECT_EQ(aspect->RifleType(), type);
        EXPECT_GT(aspect->Offset().z, 0.f);
        types.insert(type);
    }
    // The set holds one entry for each enumerator, so adding a rifle type fails here until the 4
    // is raised.
    EXPECT_EQ(types.size(), 4u);
    EXPECT_EQ(Named("Hunter").Tag(), "Player");
    for (const auto& line : log.Lines())
        ADD_FAILURE() << line.text;
}

TEST_F(ContentTest, AHunterStandingStillAmongChickensGetsAKillWithinFifteenSeconds) {
    // As the start area fills itself: chickens at random points of a disc around the hunter,
    // wandering in the area's square.
    constexpr float kAreaRadius = 12.f;
    constexpr int kChickens = 5;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Boot(0, seed);
        Load(Hud() + "," + HunterScene());
        Frames(1);
        for (int i = 0; i < kChickens; ++i) {
            const glm::vec3 r = world->Rng().InsideUnitSphere();
            // The height of the random point is dropped, which flattens the sphere to a disc: r.x
            // = 0.5 puts the chicken at x = 6.
            engine::GameObject& chicken = Spawn("Chicken", {r.x * kAreaRadius, 0.f, r.z * kAreaRadius});
            WanderAI& ai = *chicken.GetComponent<WanderAI>();
            // The limits form a square, so a chicken may wander to a corner about 17 units from
            // the centre, beyond the disc it spawned in.
            ai.randomX = {-kAreaRadius, kAreaRadius};
            ai.randomZ = {-kAreaRadius, kAreaRadius};
            chicken.GetComponent<Animal>()->Activate();
        }
        const double taken = RunUntil([&] { return Data().Meat() > 0; }, 15.0);
        EXPECT_GT(Data().Meat(), 0);
        EXPECT_LT(taken, 15.0);
    }
}

}  // namespace
}  // namespace game::test
