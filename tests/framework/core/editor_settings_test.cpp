/*
 * Checks where editor settings get their values: defaults set in code, JSON resources loaded over
 * them, and a screenshot folder worked out from the asset root. Both tests use a temporary asset
 * tree and a world built on its root, so a JSON file written there is what a load by name finds.
 * The shared OrvaneEditorSettings instance outlives a single world, so the fixture clears it
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "framework/core/EditorSettings.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "tests/support/TempAssets.h"

namespace framework {
namespace {

struct EditorSettingsTest : ::testing::Test {
    EditorSettingsTest() {
        RegisterFrameworkCoreTypes(engine::TypeRegistry::Global());
        OrvaneEditorSettings::SetInstance(nullptr);
    }
    ~EditorSettingsTest() override { OrvaneEditorSettings::SetInstance(nullptr); }

    testing_support::TempAssets assets;
};

TEST_F(EditorSettingsTest, ScreenshotResolutionsDefaultToTheStoresSizesAndLoadAsWholeNumbers) {
    const std::vector<glm::ivec2> stores{{1284, 2778}, {1242, 2208}, {2048, 2732}, {1080, 1920}};
    EXPECT_EQ(ScreenshotToolSettings().desiredResolutions, stores);

    assets.Write("resources/ScreenshotToolSettings.json",
                 R"({"type": "ScreenshotToolSettings", "desiredResolutions": [[640, 480]]})");
    engine::World world(engine::WorldOptions{assets.Root()});
    const auto loaded = world.GetResources().Load<ScreenshotToolSettings>("ScreenshotToolSettings");
    EXPECT_EQ(loaded->desiredResolutions, (std::vector<glm::ivec2>{{640, 480}}));

    // 640.5 has no exact integer form, so the load must throw instead of cutting it to 640.
    assets.Write("resources/Broken.json",
                 R"({"type": "ScreenshotToolSettings", "desiredResolutions": [[640.5, 480]]})");
    EXPECT_THROW(world.GetResources().Load<ScreenshotToolSettings>("Broken"), engine::DataError);
}

TEST_F(EditorSettingsTest, EditorSettingsLoadOrAreMadeAndPointScreenshotsBesideTheDataFolder) {
    engine::World world(engine::WorldOptions{assets.Root()});
    const auto made = OrvaneEditorSettings::Instance(world);
    EXPECT_EQ(made->screenshotTool.resolutionToAdd, glm::ivec2(10, 10));
    EXPECT_EQ(made->screenshotTool.take, 1);
    EXPECT_EQ(made->sceneManagement.sceneToAdd, "");
    // The path is made absolute and normalised before its last part is dropped, so a root of
    // /tmp/a/assets gives /tmp/a/Screenshots.
    const std::filesystem::path expected =
        std::filesystem::absolute(assets.Root()).lexically_normal().parent_path() / "Screenshots";
    EXPECT_EQ(made->screenshotTool.screenshotsPath, expected.string());
    EXPECT_EQ(OrvaneEditorSettings::Instance(world), made) << "loaded once";

    // Without this reset, Instance would hand back the object made above and the file written next
    // would not be read.
    OrvaneEditorSettings::SetInstance(nullptr);
    assets.Write(
        "resources/OrvaneEditorSettings.json",
        R"({"type": "OrvaneEditorSettings", "screenshotTool": {"resolutionToAdd": [320, 200], "take": 3}})");
    const auto loaded = OrvaneEditorSettings::Instance(world);
    EXPECT_EQ(loaded->screenshotTool.resolutionToAdd, glm::ivec2(320, 200));
    EXPECT_EQ(loaded->screenshotTool.take, 3);
    // The JSON names no screenshotsPath, so the value must come from the load itself, as it does
    // for settings made without a file.
    EXPECT_EQ(loaded->screenshotTool.screenshotsPath, expected.string()) << "set on the first load";
}

}  // namespace
}  // namespace framework
