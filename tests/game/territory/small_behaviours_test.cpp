/*
 * Checks small components one by one in scenes written as JSON text: a switch, a spinner, the
 * camera shake, the settings panel, labels pinned to world points and the win screen. Most
 * fixtures have a helper that boots the world, loads the scene and runs a frame or two so that the
 * components have started; a test calls it before looking anything up by name. The tests then tap,
 * press keys or call a component directly, step time, and read positions, colours, texts or saved
 * values. The volume arithmetic is tested without a world.
 */
#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioSettingsManager.h"
#include "framework/audio/FrameworkAudioTypes.h"
#include "framework/audio/IAudioGroup.h"
#include "game/territory/CameraShake.h"
#include "game/territory/Chunk.h"
#include "game/territory/Rotation.h"
#include "game/territory/SettingsPanel.h"
#include "game/territory/Switch.h"
#include "tests/game/territory/ScreensFixture.h"

namespace game::test {
namespace {

// The two ends of the switch's background: black when off, white when on.
const engine::Color kBlack{0.f, 0.f, 0.f, 1.f};
const engine::Color kWhite{1.f, 1.f, 1.f, 1.f};

class SwitchTest : public ScreensFixture {
protected:
    /// A switch element at the canvas centre whose handle child sits at (40, 7) in the scene.
    Switch& StartSwitch(bool withHandle = true) {
        BootWithUi();
        // The fragment begins with a comma because it is spliced in straight after the Toggle's
        // component list. Left empty, it gives a Toggle with no children. The handle takes no
        // raycasts, so a tap that lands on it still reaches the Toggle.
        const std::string handle = withHandle ? R"(, "children": [{"name": "Handle", "components": [
                {"type": "RectTransform", "_anchoredPosition": [40, 7], "_sizeDelta": [80, 80]},
                {"type": "Image", "_raycastTarget": false}]}])"
                                              : "";
        Load(
            R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Toggle", "components": [{"type": "RectTransform", "_sizeDelta": [200, 100]}, {"type": "Image"},
              {"type": "Switch"}])" +
            handle + "}]}");
        // The listeners are added after the first frame, so anything raised while the switch
        // starts up is not counted in `ons` and `offs`.
        Frames(1);
        Switch& toggle = Get<Switch>("Toggle");
        toggle.SwitchOn.Add([this] { ++ons; });
        toggle.SwitchOff.Add([this] { ++offs; });
        return toggle;
    }
    float HandleX() { return Get<engine::RectTransform>("Handle").AnchoredPosition().x; }
    engine::Color Background() { return Get<engine::Image>("Toggle").GetColor(); }
    void Click() { Tap(Get<engine::RectTransform>("Toggle")); }

    int ons = 0;
    int offs = 0;
};

TEST_F(SwitchTest, StartsOffAtItsScenePositionAndSlidesToTheMirrorWhenClicked) {
    Switch& toggle = StartSwitch();
    EXPECT_FALSE(toggle.IsOn());
    // The scene's x of 40 is kept as the off position, while its y of 7 is reset to 0. The on
    // position is the mirror, -40.
    EXPECT_EQ(Get<engine::RectTransform>("Handle").AnchoredPosition(), glm::vec2(40.f, 0.f));
    EXPECT_EQ(Background(), kBlack);

    Click();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(ons, 1);
    EXPECT_EQ(offs, 0);
    // The frames spent by the tap have already started the slide but not finished it, so the
    // handle is strictly between the two ends.
    EXPECT_LT(HandleX(), 40.f);
    EXPECT_GT(HandleX(), -40.f);
    RunFor(0.15);
    EXPECT_FLOAT_EQ(HandleX(), -40.f);
    EXPECT_EQ(Background(), kWhite);
}

TEST_F(SwitchTest, ASecondClickDuringTheSlideStopsItWhereItIsAndSlidesBack) {
    StartSwitch();
    Click();
    // The tap is split into a press and a release, so the handle can be read between them. The
    // flip comes with the release; during the press the first slide is still running towards -40.
    const glm::vec2 at = Get<engine::RectTransform>("Toggle").LocalToWindow({0.f, 0.f});
    FrameWith([at](engine::Input& in) { in.PressPointer(at); });
    const float stoppedNear = HandleX();
    FrameWith([](engine::Input& in) { in.ReleasePointer(); });
    EXPECT_EQ(offs, 1);
    // The first slide ended where it was: the way back starts from there, not from -40.
    EXPECT_GT(HandleX(), stoppedNear);
    EXPECT_GT(stoppedNear, -40.f);
    RunFor(0.15);
    EXPECT_FLOAT_EQ(HandleX(), 40.f);
    EXPECT_EQ(Background(), kBlack);
    EXPECT_EQ(ons, 1);
}

TEST_F(SwitchTest, APausedGameStillAnimatesTheFlip) {
    StartSwitch();
    // Scaled time stands still at 0, so the slide has to run on unscaled time; otherwise the
    // handle would stay at 40.
    world->GetTime().SetTimeScale(0.f);
    Click();
    RunFor(0.2);
    EXPECT_FLOAT_EQ(HandleX(), -40.f);
    EXPECT_EQ(Background(), kWhite);
}

TEST_F(SwitchTest, SetupChangesTheStateAtOnceWithoutEvents) {
    Switch& toggle = StartSwitch();
    toggle.Setup(true);
    // Read with no frame in between: Setup places the handle itself and leaves nothing to a slide.
    // The ten frames further down show that no slide follows either.
    EXPECT_FLOAT_EQ(HandleX(), -40.f);
    EXPECT_EQ(Background(), kWhite);
    Frames(10);
    EXPECT_FLOAT_EQ(HandleX(), -40.f);
    EXPECT_EQ(ons + offs, 0);
    Click();  // from on, a click turns it off
    EXPECT_EQ(offs, 1);
}

TEST_F(SwitchTest, ASwitchWithoutHandleStillFlipsItsColour) {
    Switch& toggle = StartSwitch(false);
    // With no handle there is no position to learn, so the off position falls back to 0 and the
    // colour alone shows the state.
    EXPECT_EQ(toggle.Handle(), nullptr);
    EXPECT_EQ(toggle.OffX(), 0.f);
    toggle.Setup(true);
    Click();
    RunFor(0.15);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(Background(), kBlack);
    EXPECT_EQ(offs, 1);
}

class RotationTest : public ScreensFixture {
protected:
    // Turns the local forward axis into world space and measures its heading in degrees: +z gives
    // 0 and +x gives 90. The result wraps at 180, which these tests stay clear of, since the
    // highest start, 89, plus all the turning comes to about 99.4.
    static float Yaw(const engine::Transform& t) {
        const glm::vec3 forward = t.Rotation() * glm::vec3(0.f, 0.f, 1.f);
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
};

TEST_F(RotationTest, StartsAtAWholeRandomYawBelowNinetyAndTurnsAtItsSpeed) {
    Boot();
    std::string objects;
    // Every spinner's text ends in a comma, so the weathervane prefab can close the list. The tilt
    // of 30 and 10 degrees is there to be wiped out by the component.
    for (int i = 0; i < 12; ++i) {
        objects.append(R"({"name": "Spinner)").append(std::to_string(i));
        objects.append(R"(", "rotation": [30, 0, 10], "components": [{"type": "Rotation"}]},)");
    }
    Load(objects + R"({"prefab": "Weathervane"})");
    Frames(1);  // the start yaw, then one frame's turn of 25 / 60 degrees
    std::set<int> starts;
    std::vector<float> yaws;
    for (int i = 0; i < 12; ++i) {
        const engine::Transform& t = Named("Spinner" + std::to_string(i)).GetTransform();
        EXPECT_EQ(Get<Rotation>("Spinner" + std::to_string(i)).RotSpeed(), 25.f);
        // Taking off the one frame already turned recovers the start: a yaw of 37.4167 less 0.4167
        // gives 37, a whole number within the tolerance.
        const float start = Yaw(t) - 25.f / 60.f;
        EXPECT_NEAR(start, std::round(start), 1e-3f);
        EXPECT_GE(std::round(start), 0.f);
        EXPECT_LT(std::round(start), 90.f);
        starts.insert(static_cast<int>(std::round(start)));
        // Pitch and roll are gone: the up axis is the world's.
        EXPECT_NEAR(glm::dot(t.Up(), glm::vec3(0.f, 1.f, 0.f)), 1.f, 1e-5f);
        yaws.push_back(Yaw(t));
    }
    // Twelve spinners sharing one start would mean the yaw is not drawn separately for each.
    EXPECT_GT(starts.size(), 1u);
    const float vaneStart = Yaw(Named("Vane").GetTransform()) - 25.f / 60.f;
    EXPECT_LT(vaneStart, 90.f);

    Frames(24);  // 0.4 s: 10 degrees more
    // Each spinner is compared with its own earlier yaw, because the starts differ.
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(Yaw(Named("Spinner" + std::to_string(i)).GetTransform()) - yaws[i], 10.f, 1e-2f);
}

// Runs the shake on a three-level rig: the animator sits on the root, the child named Shake is
// what moves, and the camera hangs below it with its own offset. Since the motion is on the
// parent, the camera's local position can be checked for being left alone.
class CameraShakeTest : public ScreensFixture {
protected:
    void StartRig() {
        Boot();
        // "@rig" points back at the object being loaded, so the shake component drives the
        // Animator beside it.
        Load(R"({"id": "rig", "name": "CameraRig", "components": [
              {"type": "Animator", "_controller": "CameraShake"}, {"type": "CameraShake", "CamerShakeAnimator": "@rig"}],
            "children": [{"name": "Shake", "children": [{"name": "Camera", "position": [0, 2, -3]}]}]})");
        Frames(2);
    }
    glm::vec3 ShakeOffset() { return Named("Shake").GetTransform().LocalPosition(); }
    /// The farthest the shaken part strays over `seconds`.
    float MaxOffset(double seconds) {
        float farthest = 0.f;
        // The offset is sampled after every frame and the peak is kept, because a single reading
        // at the end could fall where the shake crosses its rest position. 0.2 seconds makes 12
        // frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Frames(1);
            farthest = std::max(farthest, glm::length(ShakeOffset()));
        }
        return farthest;
    }
};

TEST_F(CameraShakeTest, TheTriggerShakesTheRigsCameraAndLetsItSettle) {
    StartRig();
    CameraShake* shake = &Get<CameraShake>("CameraRig");
    // Half a second without a trigger must leave the offset at exactly zero, so the later movement
    // is the trigger's doing.
    EXPECT_EQ(MaxOffset(0.5), 0.f);

    shake->ShakeCamera();
    EXPECT_GT(MaxOffset(0.2), 0.1f);
    // Together with the 12 frames measured above this makes 0.7 seconds since the trigger, by
    // which time the offset must be back to exactly zero.
    Frames(30);
    EXPECT_EQ(ShakeOffset(), glm::vec3(0.f));
    EXPECT_EQ(Named("Camera").GetTransform().LocalPosition(), glm::vec3(0.f, 2.f, -3.f));

    // Each kill shakes again, also while a shake plays.
    shake->ShakeCamera();
    // Six frames is a tenth of a second, so the second trigger arrives while the first shake is
    // still playing.
    Frames(6);
    shake->ShakeCamera();
    EXPECT_GT(MaxOffset(0.1), 0.1f);
    EXPECT_EQ(Get<engine::Animator>("CameraRig").CurrentStateName(), "Shake");
    // Any line above Info fails the test, so a warning from the scene or the animator is caught as
    // well.
    for (const engine::LogLine& line : log.Lines())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

class SettingsPanelTest : public ScreensFixture {
protected:
    // The order matters. The audio types are registered first because Find's result is
    // dereferenced without a check. The volumes are saved before the managers and the panel exist,
    // so those start from the saved values, and the managers come before the panel that works on
    // them.
    void StartPanel(float musicVolume, float masterVolume) {
        framework::RegisterFrameworkAudioTypes(engine::TypeRegistry::Global());
        BootWithUi();
        engine::AudioDevice::Install(*world, {.silent = true});
        Data().SetMusicVolume(musicVolume);
        Data().SetMasterVolume(masterVolume);
        for (const char* manager : {"TimeManager", "AudioGroupManager", "AudioSettingsManager"})
            world->CreateObject(manager)->AddComponent(*engine::TypeRegistry::Global().Find(manager));
        Load(R"({"prefab": "SettingsPanel"})");
        Frames(1);
    }
    float MusicVolume() {
        // These two read the volumes in force in the audio framework, as opposed to the saved ones
        // in Data(). Music has its own group, while the sound switch acts on the master volume.
        return framework::AudioGroupManager::Instance()->MusicGroup()->Settings().Volume();
    }
    float MasterVolume() { return framework::AudioSettingsManager::Instance()->Settings().Volume(); }
    void Press(const std::string& name) {
        Tap(Get<engine::RectTransform>(name));
        // 0.2 seconds outlasts a switch's slide, so the next press meets a settled panel.
        RunFor(0.2);
    }
};

TEST_F(SettingsPanelTest, SwitchesShowAndSetTheSavedVolumes) {
    StartPanel(0.f, 1.f);
    EXPECT_FALSE(Named("Panel").ActiveSelf());
    Press("SettingsButton");
    ASSERT_TRUE(Named("Panel").ActiveSelf());
    EXPECT_FALSE(Get<Switch>("MusicSwitch").IsOn());
    EXPECT_TRUE(Get<Switch>("SoundSwitch").IsOn());

    Press("MusicSwitch");
    // Switching on from a saved 0 goes to full volume, and the live and the saved value must
    // agree.
    EXPECT_EQ(MusicVolume(), 1.f);
    EXPECT_EQ(Data().MusicVolume(), 1.f);
    Press("SoundSwitch");
    EXPECT_EQ(MasterVolume(), 0.f);
    EXPECT_EQ(Data().MasterVolume(), 0.f);

    Press("CloseButton");
    EXPECT_FALSE(Named("Panel").ActiveSelf());
    // Reopening shows that the switches follow the new volumes and not the ones the panel started
    // with.
    Press("SettingsButton");
    EXPECT_TRUE(Get<Switch>("MusicSwitch").IsOn());
    EXPECT_FALSE(Get<Switch>("SoundSwitch").IsOn());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(SettingsPanelTest, OnePanelShowsAtATimeAndKeysPressTheNewestOnesButtons) {
    StartPanel(1.f, 1.f);
    // Looks at the whole parent chain, so an object that is itself active but sits under a hidden
    // parent counts as not shown.
    auto shown = [this](const char* name) { return Named(name).ActiveInHierarchy(); };
    PressKey(engine::Key::Escape);
    RunFor(0.2);
    ASSERT_TRUE(shown("Pause"));
    EXPECT_FALSE(shown("SettingsButton")) << "no second way into the settings under the menu";

    // The settings cover the menu, and closing them (a button or Escape) brings it back.
    Press("Settings");
    EXPECT_TRUE(shown("Panel"));
    EXPECT_FALSE(shown("Pause"));
    // The same key that opened the menu now goes to the settings on top of it and closes those
    // alone.
    PressKey(engine::Key::Escape);
    RunFor(0.2);
    EXPECT_FALSE(shown("Panel"));
    EXPECT_TRUE(shown("Pause"));
    Press("Settings");
    Press("CloseButton");
    EXPECT_TRUE(shown("Pause"));

    // The quit question covers the menu too; Enter presses its default, Cancel.
    Press("Quit");
    EXPECT_TRUE(shown("Quit Confirm"));
    EXPECT_FALSE(shown("Pause"));
    PressKey(engine::Key::Return);
    RunFor(0.2);
    EXPECT_FALSE(shown("Quit Confirm"));
    EXPECT_TRUE(shown("Pause"));
    EXPECT_FALSE(world->QuitRequested());

    // Space presses the menu's default, Resume; then nothing is open and Escape pauses again.
    PressKey(engine::Key::Space);
    RunFor(0.2);
    EXPECT_FALSE(shown("Pause"));
    EXPECT_TRUE(shown("SettingsButton"));
    PressKey(engine::Key::Escape);
    RunFor(0.2);
    EXPECT_TRUE(shown("Pause"));
}

TEST(SettingsPanelSteps, VolumesMoveByTenthsWithinTheRange) {
    // The expected values fix the order of work: clamp to 0..1, round to a tenth, step, clamp
    // again. 0.55 rounds to 0.6 and steps to 0.7. -3 first becomes 0 and then 0.1; stepping before
    // clamping would give 0. Likewise 2 becomes 1 and then 0.9. NaN counts as full volume, so one
    // step down gives 0.9. Zero steps still round, taking 0.04 to 0.
    const struct {
        float volume;
        int steps;
        float stepped;
    } cases[] = {{0.5f, 1, 0.6f}, {0.55f, 1, 0.7f},          {1.f, 1, 1.f},
                 {0.f, -1, 0.f},  {0.04f, 0, 0.f},           {2.f, -1, 0.9f},
                 {-3.f, 1, 0.1f}, {std::nanf(""), -1, 0.9f}, {0.3f, -10, 0.f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SettingsPanel::SteppedVolume(c.volume, c.steps), c.stepped)
            << c.volume << " by " << c.steps;
    EXPECT_EQ(SettingsPanel::VolumeText(0.7f), "70%");
    EXPECT_EQ(SettingsPanel::VolumeText(0.f), "0%");
}

TEST_F(SettingsPanelTest, StepButtonsSetSaveAndShowEachVolume) {
    // The sound starts one step above nothing, so a single press reaches the lower end.
    StartPanel(0.5f, 0.1f);
    Press("SettingsButton");
    EXPECT_EQ(Get<engine::Text>("MusicValue").GetText(), "50%");
    EXPECT_EQ(Get<engine::Text>("SoundValue").GetText(), "10%");

    Press("MusicUp");
    EXPECT_FLOAT_EQ(MusicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(Data().MusicVolume(), 0.6f);
    EXPECT_EQ(Get<engine::Text>("MusicValue").GetText(), "60%");
    EXPECT_FLOAT_EQ(MasterVolume(), 0.1f) << "one volume's buttons leave the other alone";

    Press("SoundDown");
    // Compared exactly: the bottom step must land on 0 itself, as a tiny remainder would leave the
    // sound switch on.
    EXPECT_EQ(MasterVolume(), 0.f);
    EXPECT_EQ(Data().MasterVolume(), 0.f);
    EXPECT_FALSE(Get<Switch>("SoundSwitch").IsOn()) << "a volume stepped to nothing turns its switch off";
    // A further press at the bottom changes nothing, and the press up after it gives 0.1, so no
    // steps below zero are remembered.
    Press("SoundDown");
    EXPECT_EQ(MasterVolume(), 0.f);
    EXPECT_EQ(Get<engine::Text>("SoundValue").GetText(), "0%");
    Press("SoundUp");
    EXPECT_FLOAT_EQ(Data().MasterVolume(), 0.1f);
    EXPECT_TRUE(Get<Switch>("SoundSwitch").IsOn());

    Press("MusicSwitch");
    EXPECT_EQ(Get<engine::Text>("MusicValue").GetText(), "0%") << "the switch's volume shows at once";
    // The step starts from the 0 the switch has just set, not from the 0.6 that was there before
    // it.
    Press("MusicUp");
    EXPECT_FLOAT_EQ(Data().MusicVolume(), 0.1f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

class ScreenPinTest : public ScreensFixture {
protected:
    /// A camera looking along +z at one point in view and one far to its right, labels held over
    /// them, and a covering screen, hidden.
    void Start() {
        BootWithUi();
        // The screen gets its portrait size before the scene loads, so the labels are placed
        // against it from their first frame.
        world->GetScreen().Resize(720, 1280);
        // The target in view lies 10 units straight ahead of the camera. The other is 60 to the
        // side at the same depth, about 80 degrees off the view axis. Held and Hidden share that
        // far target and differ only in `_hideOutsideRoom`, so any difference between them comes
        // from that setting.
        Load(
            R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
                {"id": "inView", "name": "InView"},
                {"id": "aside", "name": "Aside", "position": [60, 0, 0]},
                {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
                  {"name": "Held", "components": [{"type": "RectTransform", "_sizeDelta": [100, 40]},
                    {"type": "ScreenPin", "_target": "@aside"}]},
                  {"name": "Hidden", "components": [{"type": "RectTransform", "_sizeDelta": [100, 40]},
                    {"type": "ScreenPin", "_target": "@aside", "_hideOutsideRoom": true}]},
                  {"name": "Beside", "components": [{"type": "RectTransform", "_sizeDelta": [100, 40]},
                    {"type": "ScreenPin", "_target": "@inView", "_hideOutsideRoom": true}]},
                  {"name": "Cover", "active": false, "components": [{"type": "RectTransform"},
                    {"type": "FullScreenPanel"}]}]})");
        Frames(2);
    }
    // Visibility is read from the scale: 1 for a shown label, 0 for a hidden one.
    float ScaleOf(const std::string& name) { return Named(name).GetTransform().LocalScale().x; }
};

TEST_F(ScreenPinTest, LabelsOverTheWorldHideOutsideTheirRoomWhenAskedAndWhileAScreenCoversTheGame) {
    Start();
    EXPECT_EQ(ScaleOf("Held"), 1.f) << "held inside the screen";
    EXPECT_EQ(ScaleOf("Hidden"), 0.f) << "its point is off the screen";
    EXPECT_EQ(ScaleOf("Beside"), 1.f);

    // The covering screen hides even Held, which never asked to be hidden. One frame is enough for
    // the labels to notice the cover, and one to notice that it is gone.
    Named("Cover").SetActive(true);
    Frames(1);
    for (const char* label : {"Held", "Hidden", "Beside"})
        EXPECT_EQ(ScaleOf(label), 0.f) << label;
    Named("Cover").SetActive(false);
    Frames(1);
    EXPECT_EQ(ScaleOf("Held"), 1.f);
    EXPECT_EQ(ScaleOf("Beside"), 1.f);
}

// Loads a map of four areas, one of them already open in the store, together with a hunter and the
// win screen. The tests open further areas by hand and read what the screen makes of them.
class AreaUnlockedScreenTest : public ScreensFixture {
protected:
    void StartMap() {
        BootWithUi();
        // Written before the scene loads, under the area's `_chunkID` and not its object name,
        // GoatArea.
        Store().SetInt("Goat", 1);  // opened in an earlier run
        // The wolf area uses three different names: "@wolf" for references, Wolf_2 for the object
        // and Wolf for the saved ID. Its spawner has a maximum of 0, so no animals are made and
        // only the template's name matters.
        Load(R"({"id": "chunks", "name": "Chunks", "components": [{"type": "ChunkManager",
                   "chunks": ["@main", "@goat", "@fox", "@wolf"]}]},
                {"id": "main", "name": "Main", "components": [{"type": "Chunk", "_chunkID": "Main"}]},
                {"id": "goat", "name": "GoatArea", "components": [{"type": "Chunk", "_chunkID": "Goat"}]},
                {"id": "fox", "name": "FoxArea", "components": [{"type": "Chunk", "_chunkID": "Fox"}]},
                {"id": "wolf", "name": "Wolf_2", "components": [{"type": "Chunk", "_chunkID": "Wolf",
                   "_spawner": "@wolfSpawner"}], "children": [
                  {"id": "wolfSpawner", "name": "Spawner", "components": [{"type": "Spawner", "_chunk": "@wolf",
                     "_animalTemplate": "@wolfTemplate", "_maxCount": 0}]},
                  {"id": "wolfTemplate", "name": "Wolf", "active": false}]},
                {"name": "Hunter", "tag": "Player", "position": [5, 0, 7]},
                {"prefab": "WinScreen"})");
        Frames(2);
    }
};

TEST_F(AreaUnlockedScreenTest, AnAreaOpenedDuringPlayShowsTheWinScreenOverTheHunter) {
    StartMap();
    EXPECT_FALSE(Named("Screen").ActiveSelf()) << "areas open from earlier runs show nothing";

    Get<Chunk>("FoxArea").Activate(true, nullptr);
    Frames(1);
    ASSERT_TRUE(Named("Screen").ActiveSelf());
    // The particles are placed 1.5 above the hunter, who stands at (5, 0, 7).
    EXPECT_EQ(Named("WinParticles").GetTransform().Position(), glm::vec3(5.f, 1.5f, 7.f));
    EXPECT_TRUE(Get<engine::ParticleSystem>("WinParticles").IsPlaying());
    EXPECT_EQ(Get<engine::Text>("Area Label").GetText(), "FoxArea area opened!") << "no spawner, no animal";
    RunFor(2.5);
    EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>("UnlockNote").Alpha(), 1.f);

    Tap(Get<engine::RectTransform>("ContinueButton"));
    EXPECT_FALSE(Named("Screen").ActiveSelf());
    // The area stays open, so these frames would bring the screen back if it reacted to the open
    // state and not to the moment of opening.
    Frames(10);
    EXPECT_FALSE(Named("Screen").ActiveSelf()) << "the same area never shows it twice";
}

TEST_F(AreaUnlockedScreenTest, TheWinScreenNamesTheAreaAndTheAnimalItHolds) {
    StartMap();
    Get<Chunk>("Wolf_2").Activate(true, nullptr);
    Frames(1);
    ASSERT_TRUE(Named("Screen").ActiveSelf());
    // The area's part is the object name with its underscore turned into a space, and the animal's
    // part is the name of the spawner's template object.
    EXPECT_EQ(Get<engine::Text>("Area Label").GetText(), "Wolf 2 area opened: hunt the Wolf!");
}

}  // namespace
}  // namespace game::test
