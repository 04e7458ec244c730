#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/hunting/Animal.h"
#include "game/hunting/Rifle.h"
#include "game/territory/GameFeedback.h"
#include "game/territory/SettingsPanel.h"
#include "game/territory/Switch.h"
#include "tests/game/territory/ShippedGameFixture.h"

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
    Frames(240);

    // The settings panel's sound switch, flipped off as the player does.
    world->FindObjectOfType<SettingsPanel>()->Open();
    auto& sound = Get<Switch>("SoundSwitch");
    ASSERT_TRUE(sound.IsOn());
    sound.OnPointerUp({});
    EXPECT_EQ(Data().MasterVolume(), 0.f);
    world->FindObjectOfType<SettingsPanel>()->Close();

    MakeEverySound();
    const auto playing = PlayingSources();
    EXPECT_GE(playing.size(), 5u);
    for (engine::AudioSource* source : playing)
        EXPECT_EQ(source->OutputGain(), 0.f) << source->GetGameObject().Name() << " plays "
                                             << (source->Clip() ? source->Clip()->Name() : "nothing");
}

}  // namespace
}  // namespace game::test
