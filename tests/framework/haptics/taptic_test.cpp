/*
 * Follows a haptic request from its source to the platform layer. A call on TapticManager, or a
 * click on a button carrying a TapticButton, goes through the back end named in the settings and
 * ends as a request in a recording library that the tests read. The recorder belongs to the world,
 * and the tests keep only a plain pointer or reference to it. The settings instance is global, so
 * it is set for each test and cleared afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/InputScript.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/haptics/FrameworkHapticsTypes.h"
#include "framework/haptics/HapticsLibrary.h"
#include "framework/haptics/TapticButton.h"
#include "framework/haptics/TapticManager.h"
#include "framework/haptics/VibrationTapticClient.h"
#include "tests/support/TempAssets.h"

namespace framework {
namespace {

/// Settings with haptics on and a vibration back end; the world's haptics library records.
struct TapticFixture : ::testing::Test {
    engine::World world;
    std::shared_ptr<OrvaneSettings> settings = std::make_shared<OrvaneSettings>();
    engine::RecordingHaptics* haptics = nullptr;
    // This initialiser already uses the world, so the world has to be declared above it.
    VibrationTapticClient* client = world.CreateObject("Vibration")->AddComponent<VibrationTapticClient>();

    TapticFixture() {
        auto recording = std::make_unique<engine::RecordingHaptics>();
        // The pointer is taken before ownership moves into the world; it stays good as long as the
        // world keeps the library.
        haptics = recording.get();
        world.AddSystem<HapticsLibrary>(std::move(recording));
        settings->optionalManagers.tapticClient = client;
        OrvaneSettings::SetInstance(settings);
    }
    // Runs before the members are destroyed, so the next test does not inherit settings whose back
    // end lived in this world.
    ~TapticFixture() override { OrvaneSettings::SetInstance(nullptr); }

    TapticManager* CreateManager() {
        return world.CreateObject("TapticManager")->AddComponent<TapticManager>();
    }
    std::vector<int> Patterns() const {
        std::vector<int> numbers;
        for (const engine::HapticRequest& r : haptics->Pulses())
            numbers.push_back(static_cast<int>(r.pattern));
        return numbers;
    }
};

// Plain integers let the table hold values outside the enum and pin the numbers themselves, so
// renumbering either enum fails the test.
struct KindCase {
    int kind;
    int pattern;
};

class TapticKinds : public TapticFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TapticKinds, EachKindPlaysItsPatternWithVibrationFallbackAndNoController) {
    CreateManager()->Call(static_cast<TapticType>(GetParam().kind));
    // A kind outside the enum still makes exactly one request, with pattern 9, instead of being
    // dropped. The assertion also guards the index 0 below.
    ASSERT_EQ(haptics->Pulses().size(), 1u);
    const engine::HapticRequest& request = haptics->Pulses()[0];
    EXPECT_EQ(static_cast<int>(request.pattern), GetParam().pattern);
    EXPECT_TRUE(request.fallbackToVibration);
    EXPECT_FALSE(request.rumbleController);
    EXPECT_EQ(request.controllerId, -1);
}

// The two numberings differ, so a kind cannot simply be cast to a pattern: kind 0 plays pattern 4,
// while kind 6 plays pattern 0.
INSTANTIATE_TEST_SUITE_P(PatternTable, TapticKinds,
                         ::testing::Values(KindCase{0, 4},   // ImpactLight: light impact
                                           KindCase{1, 5},   // ImpactMedium: medium impact
                                           KindCase{2, 6},   // ImpactHeavy: heavy impact
                                           KindCase{3, 1},   // NotificationSuccess: success
                                           KindCase{4, 2},   // NotificationWarning: warning
                                           KindCase{5, 3},   // NotificationError: failure
                                           KindCase{6, 0},   // Selection: selection
                                           KindCase{7, 8},   // Soft: soft impact
                                           KindCase{8, 9},   // outside the kinds: none
                                           KindCase{-1, 9},  // outside the kinds: none
                                           KindCase{1000, 9}));

TEST_F(TapticFixture, TheSettingsFlagIsReadAtEveryCall) {
    TapticManager* manager = CreateManager();
    // The fixture and the global instance share this settings object, so a change made after the
    // manager was created counts from its next call. The heavy impact is dropped, not held back
    // until the flag returns: only pattern 8 is recorded.
    settings->optionalManagers.tapticEnabled = false;
    manager->Call(TapticType::ImpactHeavy);
    settings->optionalManagers.tapticEnabled = true;
    manager->Call(TapticType::Soft);
    EXPECT_EQ(Patterns(), std::vector<int>{8});
}

TEST_F(TapticFixture, WithoutALiveBackEndRequestsAreDropped) {
    settings->optionalManagers.tapticClient = nullptr;
    CreateManager()->Call(TapticType::Selection);
    EXPECT_TRUE(haptics->Pulses().empty()) << "no back end configured";

    // Clears the first half's manager away, since a second live manager would remove itself. The
    // recorder is read again below, so the library has to outlast the clear.
    world.Clear();
    settings->optionalManagers.tapticClient =
        world.CreateObject("Vibration")->AddComponent<VibrationTapticClient>();
    TapticManager* manager = CreateManager();
    // Destroyed after the manager was set up, so the manager has to notice at the time of the call
    // that the back end in the settings is gone.
    world.DestroyImmediate(settings->optionalManagers.tapticClient.Get());
    manager->Call(TapticType::Selection);
    EXPECT_TRUE(haptics->Pulses().empty()) << "back end destroyed";
}

TEST_F(TapticFixture, SecondManagerRemovesItselfAndTheFirstStays) {
    TapticManager* first = CreateManager();
    // A Ref turns false once its object is destroyed, which a plain pointer could not show. No
    // frame runs before the check, so the removal has to happen while the component is being
    // added.
    engine::Ref<engine::GameObject> second = world.CreateObject("TapticManager");
    second->AddComponent<TapticManager>();
    EXPECT_FALSE(second);
    EXPECT_EQ(TapticManager::Instance(), first);
    EXPECT_TRUE(first->GetGameObject().IsPersistent());
}

TEST(TapticSettings, TheBackEndNamedInTheSettingsFileIsUsedInPlace) {
    RegisterFrameworkCoreTypes(engine::TypeRegistry::Global());
    RegisterFrameworkHapticsTypes(engine::TypeRegistry::Global());
    testing_support::TempAssets assets;
    assets.Prefab("Vibration", R"({"name": "Vibration", "components": [{"type": "VibrationTapticClient"}]})");
    assets.Resource("OrvaneSettings", R"({"type": "OrvaneSettings",
        "optionalManagers": {"tapticEnabled": true, "tapticClient": "prefab:Vibration"}})");
    // With no instance set, the manager has to get its settings from the asset written above. The
    // test creates no back end itself; the prefab named there is its only source.
    OrvaneSettings::SetInstance(nullptr);
    engine::World world({.assetRoot = assets.Root()});
    auto recording = std::make_unique<engine::RecordingHaptics>();
    // Moving the unique_ptr hands over ownership without moving the recorder, so this reference
    // stays valid afterwards.
    engine::RecordingHaptics& haptics = *recording;
    world.AddSystem<HapticsLibrary>(std::move(recording));

    world.CreateObject("TapticManager")->AddComponent<TapticManager>()->Call(TapticType::NotificationWarning);
    ASSERT_EQ(haptics.Pulses().size(), 1u);
    EXPECT_EQ(haptics.Pulses()[0].pattern, engine::HapticPattern::Warning);
    OrvaneSettings::SetInstance(nullptr);
}

TEST(VibrationTapticClient, SupportsAndroidThenIPhone) {
    engine::World world;
    auto* client = world.CreateObject("Vibration")->AddComponent<VibrationTapticClient>();
    // Vectors compare element by element, so the order of the platforms is checked as well.
    EXPECT_EQ(client->AvailablePlatforms(),
              (std::vector<RuntimePlatform>{RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}));
}

// Builds a 200 by 100 button under the canvas, positioned from the canvas centre with y pointing
// up. On the 720 by 1280 screen, {0, 300} puts the centre at 360, 340 in the script's coordinates,
// which count down from the top.
engine::Button* AddButton(engine::World& world, engine::GameObject& canvas, const char* name,
                          glm::vec2 position) {
    engine::GameObject* object = world.CreateObject(name, &canvas);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta({200.f, 100.f});
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Button>();
}

TEST_F(TapticFixture, ButtonsPulseOnClickWithTheirKind) {
    // The tap coordinates below assume this size, whose centre is 360, 640.
    world.GetScreen().Resize(720, 1280);
    // Taps on the first button (at the window's centre), then on both (the second is 300 pixels
    // above), through the UI system.
    world.AddSystem<engine::ScriptedInput>(engine::ParseInputScript(
        "1 down 360 640\n2 up\n4 down 360 640\n5 up\n7 down 360 340\n8 up\n", "taps"));
    world.AddSystem<engine::UiSystem>(world);
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Button* plain = AddButton(world, *canvas, "Plain", {0.f, 0.f});
    plain->GetGameObject().AddComponent<TapticButton>();
    engine::Button* heavy = AddButton(world, *canvas, "Heavy", {0.f, 300.f});
    heavy->GetGameObject().AddComponent<TapticButton>()->SetTapticType(TapticType::ImpactHeavy);
    int clicks = 0;
    plain->OnClick().Add([&] { ++clicks; });
    heavy->OnClick().Add([&] { ++clicks; });

    // Three frames play the first tap, down at 1 and up at 2, and stop short of the next one at 4.
    for (int i = 0; i < 3; ++i)
        world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(haptics->Pulses().empty()) << "no manager: clicks pulse nothing";

    CreateManager();
    // Seven more frames carry the script past its last step at 8, which adds one click on each
    // button to the earlier one.
    for (int i = 0; i < 7; ++i)
        world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(clicks, 3);
    // The default kind is the selection pattern (0); the heavy impact is pattern 6.
    EXPECT_EQ(Patterns(), (std::vector<int>{0, 6}));
}

}  // namespace
}  // namespace framework
