#pragma once
// The game as shipped: the program's systems, the committed assets folder (its settings record,
// scenes and prefabs), booted from the first scene until the game scene runs. Headless, so the
// haptics back end is the recording one and the sound device the null one, as in a headless
// run of the program.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/platform/RecordingHaptics.h"
#include "framework/haptics/HapticsLibrary.h"
#include "tests/support/GameWorldFixture.h"

namespace game::test {

class ShippedGameFixture : public testing_support::GameWorldFixture {
protected:
    /// Boots the shipped game and runs it until the game scene has had its first frame.
    void BootShippedGame() {
        engine::WorldOptions options;
        options.assetRoot = std::filesystem::path(HUNTFIELD_SOURCE_DIR) / "assets";
        world = std::make_unique<engine::World>(options);
        app::InstallStandardSystems(*world, {});
        world->LoadScene("InitScene");
        // The boot waits for its start-up services, then loads the game scene in the background.
        for (int frame = 0; frame < 600 && world->ActiveSceneName() != "Game"; ++frame)
            world->RunFrame(kFrame);
        if (world->ActiveSceneName() != "Game") throw std::runtime_error("the game scene never loaded");
        Frames(2);
    }

    engine::RecordingHaptics& Haptics() {
        return dynamic_cast<engine::RecordingHaptics&>(framework::HapticsLibrary::Of(*world).Backend());
    }

    /// Every source that is playing now.
    std::vector<engine::AudioSource*> PlayingSources() {
        std::vector<engine::AudioSource*> playing;
        for (engine::AudioSource* source : world->FindObjectsOfType<engine::AudioSource>(true))
            if (source->IsPlaying()) playing.push_back(source);
        return playing;
    }
};

}  // namespace game::test
