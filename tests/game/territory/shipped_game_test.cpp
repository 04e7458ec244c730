/*
 * Boots the whole shipped game and checks behaviour that depends on several systems working
 * together: sound, pausing, vibration, the HUD, the camera, the win screen and the shops. Each
 * test begins with BootShippedGame, finds live objects by type, by name or through an Instance
 * accessor, acts on them, and mostly steps frames before it reads the outcome. Saved state is
 * reached through Data(), so an action can be compared with what it stores. The sound and
 * vibration tests first prove that the effect happens, so that its later absence can be put down
 * to the switch.
 */
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/platform/HapticsBackend.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/core/TimeManager.h"
#include "game/core/IShop.h"
#include "game/hunting/Animal.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleShop.h"
#include "game/territory/Chunk.h"
#include "game/territory/GameFeedback.h"
#include "game/territory/PauseMenu.h"
#include "game/territory/RentalShop.h"
#include "game/territory/SettingsPanel.h"
#include "game/territory/Switch.h"
#include "game/territory/UIManager.h"
#include "tests/game/territory/ShippedGameFixture.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace game::test {
namespace {

class ShippedGameTest : public ShippedGameFixture {
protected:
    /// Every sound the game makes at once: a button's click, a sale's coin and till, an area's
    /// fanfare, the rifle's shot and a kill.
    void MakeEverySound() {
        world->FindObjectOfType<engine::Button>(true)->OnClick().Invoke();
        Data().SetMoney(Data().Money() + 100);
        GameFeedback::Instance()->AreaOpened();
        world->FindObjectOfType<Rifle>()->Fire();
        // A single frame is run, so callers can inspect PlayingSources while the short sounds are
        // still going.
        Frames(1);
    }
};

TEST_F(ShippedGameTest, SoundOffSilencesEveryVoice) {
    BootShippedGame();
    MakeEverySound();
    int heard = 0;
    for (engine::AudioSource* source : PlayingSources())
        heard += source->OutputGain() > 0.f ? 1 : 0;
    EXPECT_GE(heard, 5) << "music, click, coin, till, fanfare and the shot are heard with sound on";
    // Four seconds at 60 frames a second let the first round of sounds run out, so the second
    // round is counted afresh.
    Frames(240);

    // The settings panel's sound switch, flipped off as the player does.
    world->FindObjectOfType<SettingsPanel>()->Open();
    auto& sound = Get<Switch>("SoundSwitch");
    ASSERT_TRUE(sound.IsOn());
    // The handler is called directly with a default event, so no pointer position or hit test is
    // involved.
    sound.OnPointerUp({});
    EXPECT_EQ(Data().MasterVolume(), 0.f);
    world->FindObjectOfType<SettingsPanel>()->Close();

    MakeEverySound();
    const auto playing = PlayingSources();
    // Silence must come from the gain and not from sources that stopped: without this minimum the
    // loop below would pass on an empty list.
    EXPECT_GE(playing.size(), 5u);
    for (engine::AudioSource* source : playing)
        EXPECT_EQ(source->OutputGain(), 0.f) << source->GetGameObject().Name() << " plays "
                                             << (source->Clip() ? source->Clip()->Name() : "nothing");
}

TEST_F(ShippedGameTest, FocusChangesNeverMoveGameTimeWhileAMenuHoldsThePause) {
    BootShippedGame();
    framework::IAudioSettingsLayer& sounds =
        framework::AudioGroupManager::Instance()->DefaultGroup()->Settings();
    std::vector<bool> soundPauses;
    sounds.OnPause().Add([&](bool paused) { soundPauses.push_back(paused); });
    engine::Time& clock = world->GetTime();
    // Reports whether the game clock stood still across a change and the three frames after it.
    // The clock is read before the change, so time let through by the change itself counts too.
    // Exact equality is right here, because a held clock adds nothing at all.
    auto gameTimeStands = [&](auto change) {
        const double before = clock.TimeSinceStart();
        change();
        Frames(3);
        return clock.TimeSinceStart() == before;
    };

    struct Case {
        const char* name;
        std::function<void()> openMenu;
        std::function<void()> closeMenu;
    };
    PauseMenu& menu = *PauseMenu::Instance();
    SettingsPanel& settings = *world->FindObjectOfType<SettingsPanel>();
    for (const Case& c : {Case{"pause menu", [&] { menu.Open(); }, [&] { menu.Resume(); }},
                          Case{"settings", [&] { settings.Open(); }, [&] { settings.Close(); }}}) {
        SCOPED_TRACE(c.name);
        // The listener stays attached for both cases, so its record is emptied before each one.
        soundPauses.clear();
        // The two holds overlap on purpose: the menu takes the first, the focus comes and goes
        // under it, and then the menu closes while the focus is away. Time may run again only at
        // the last step, when neither holds it. A pause that was a plain flag would already be
        // released by the first return of focus.
        EXPECT_TRUE(gameTimeStands(c.openMenu));
        EXPECT_TRUE(gameTimeStands([&] { app::FocusChanged(*world, false); }));
        EXPECT_TRUE(gameTimeStands([&] { app::FocusChanged(*world, true); })) << "the menu still holds it";
        EXPECT_TRUE(gameTimeStands([&] { app::FocusChanged(*world, false); }));
        EXPECT_TRUE(gameTimeStands(c.closeMenu)) << "the focus is still away";
        EXPECT_FALSE(gameTimeStands([&] { app::FocusChanged(*world, true); }));
        // Five of the six steps leave the sounds paused, yet listeners hear just the first pause
        // and the final resume, not one call per step.
        EXPECT_EQ(soundPauses, (std::vector<bool>{true, false}))
            << "the game's sounds paused once, resumed once";
    }
}

#ifdef __EMSCRIPTEN__
// The page's vibration, stood in for under node: the lengths asked for, in order.
void StubBrowserVibration() {
    // An existing navigator object is kept and gains a vibrate function. The list is replaced on
    // every call, so recording starts empty.
    EM_ASM({
        globalThis.navigator = globalThis.navigator || {};
        globalThis.vibrations = [];
        globalThis.navigator.vibrate = function(ms) {
            globalThis.vibrations.push(ms);
            return true;
        };
    });
}
std::vector<int> BrowserVibrations() {
    // EM_ASM_INT hands back one integer at a time, so the length is fetched first and then each
    // entry by its index, passed in as $0.
    std::vector<int> lengths(static_cast<size_t>(EM_ASM_INT({ return globalThis.vibrations.length; })));
    for (size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = EM_ASM_INT({ return globalThis.vibrations[$0]; }, static_cast<int>(i));
    return lengths;
}
#endif

// The shipped settings name the vibration client, so a kill reaches the platform's back end: the
// browser's vibration in a page, the recording one headless on the desktop (a desktop window
// would rumble an SDL device where there is one). The player's switch turns it off.
TEST_F(ShippedGameTest, AKillReachesTheHapticsBackEndUnlessVibrationIsOff) {
    BootShippedGame();
#ifdef __EMSCRIPTEN__
    // The stub goes in before the back end is created, so the back end finds it whenever it looks
    // for navigator.vibrate. Both branches define `pulses` and `kill`, one in milliseconds and one
    // in patterns, and the rest of the test is written against those two names.
    StubBrowserVibration();
    framework::HapticsLibrary::Of(*world).SetBackend(engine::CreateHapticsBackend());
    auto pulses = [] { return BrowserVibrations(); };
    const std::vector<int> kill{
        static_cast<int>(engine::PulseOf(engine::HapticPattern::MediumImpact).milliseconds)};
#else
    auto pulses = [this] {
        std::vector<engine::HapticPattern> patterns;
        for (const engine::HapticRequest& request : Haptics().Pulses())
            patterns.push_back(request.pattern);
        return patterns;
    };
    const std::vector<engine::HapticPattern> kill{engine::HapticPattern::MediumImpact};
#endif
    // Damage is one more than the remaining health, so a single hit kills: an animal with 3 left
    // takes 4. Only the first living animal is hit. FAIL leaves just this lambda, and the test
    // goes on after it.
    auto killOne = [this] {
        for (Animal* animal : world->FindObjectsOfType<Animal>())
            if (!animal->IsDead()) return animal->TakeDamage(animal->Health() + 1.f);
        FAIL() << "no animal to kill";
    };
    // The record is never cleared, so the entries from before the kill are cut off the front: one
    // pulse before and two after leave one. No frame runs between the two readings, so the pulse
    // has to be requested within the TakeDamage call.
    auto pulsesOfAKill = [&] {
        const auto before = pulses();
        killOne();
        auto after = pulses();
        after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before.size()));
        return after;
    };

    EXPECT_EQ(pulsesOfAKill(), kill);

    world->FindObjectOfType<SettingsPanel>()->Open();
    auto& vibration = Get<Switch>("VibrationSwitch");
    ASSERT_TRUE(vibration.IsOn()) << "on when never saved";
    vibration.OnPointerUp({});
    EXPECT_FALSE(Data().Vibration());
    EXPECT_TRUE(pulsesOfAKill().empty());
    vibration.OnPointerUp({});
    EXPECT_EQ(pulsesOfAKill(), kill) << "on again";
}

TEST_F(ShippedGameTest, TheHudCountersShowEveryDigitGroupedAndShrinkToTheirPill) {
    BootShippedGame();
    // The largest int gives the widest positive amount, ten digits and three separators.
    Data().SetMoney(std::numeric_limits<int>::max());
    UIManager::Instance()->SetCounters();
    RunFor(1.1);
    EXPECT_EQ(Get<engine::Text>("Money Counter Text").GetText(), "2,147,483,647");
    for (const char* name : {"Money Counter Text", "Meat Counter Text"})
        EXPECT_TRUE(Get<engine::Text>(name).ShrinkToFit()) << name << " is drawn smaller rather than cut";
}

// Standing still near animals, the hunter aims and shoots by himself; the scene binds his kills
// to the camera's shake.
TEST_F(ShippedGameTest, TheHuntersKillShakesTheCamera) {
    BootShippedGame();
    auto& rig = Get<engine::Animator>("Camera Rig");
    auto anyDead = [&] {
        for (Animal* animal : world->FindObjectsOfType<Animal>())
            if (animal->IsDead()) return true;
        return false;
    };
    int frames = 0;
    // The loop condition looks for a kill before the body looks at the animator, so the shake
    // belonging to the first kill ends the loop and is not mistaken for an early one. The limit is
    // 3600 frames.
    for (; frames < 60 * 60 && !anyDead(); ++frames) {
        ASSERT_NE(rig.CurrentStateName(), "Shake") << "no shake before a kill";
        Frames(1);
    }
    ASSERT_TRUE(anyDead()) << "the hunter killed nothing in a minute";
    // The animator gets two frames to act on the kill and enter its state.
    Frames(2);
    EXPECT_EQ(rig.CurrentStateName(), "Shake");
}

TEST_F(ShippedGameTest, AnAreaOpenedInPlayShowsTheWinScreenAndContinueHidesIt) {
    BootShippedGame();
    ASSERT_FALSE(Named("Screen").ActiveSelf());
    Chunk* chicken = nullptr;
    for (Chunk* chunk : world->FindObjectsOfType<Chunk>(true))
        if (chunk->GetGameObject().Name() == "Chicken") chicken = chunk;
    ASSERT_NE(chicken, nullptr);
    chicken->Activate(true, nullptr);
    Frames(1);
    EXPECT_TRUE(Named("Screen").ActiveSelf());
    // Area and animal have different names here, which shows that the label takes them from
    // separate places.
    EXPECT_EQ(Get<engine::Text>("Area Label").GetText(), "Chicken area opened: hunt the Goose!");
    Get<engine::Button>("ContinueButton").OnClick().Invoke();
    EXPECT_FALSE(Named("Screen").ActiveSelf());
}

TEST_F(ShippedGameTest, EscapeClosesAnOpenShopThroughTheScenesWiring) {
    BootShippedGame();
    // Both shops are driven through IShop alone. The first must be fully closed before the second
    // opens, hence the second of running time after each step.
    for (IShop* shop : std::initializer_list<IShop*>{RifleShop::Instance(), RentalShop::Instance()}) {
        ASSERT_NE(shop, nullptr);
        shop->OpenShop();
        RunFor(1.0);
        ASSERT_TRUE(shop->IsInShop());
        PauseMenu::Instance()->Back();
        RunFor(1.0);
        EXPECT_FALSE(shop->IsInShop());
        EXPECT_FALSE(PauseMenu::Instance()->IsOpen()) << "Escape closed the shop, not opened the menu";
    }
}

}  // namespace
}  // namespace game::test
