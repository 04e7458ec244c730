#pragma once
// The records kept for edit-time tools: the screenshot tool's list of store resolutions and the
// editor's own settings. Nothing in a running game reads them; the screenshot command does.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"
#include "framework/core/CustomPrefsSettings.h"

namespace engine {
class World;
}

namespace framework {

/// The sizes, in pixels, that store listings want screenshots at: two phones, a tablet, a small phone.
class ScreenshotToolSettings : public engine::Asset {
public:
    std::vector<glm::ivec2> desiredResolutions{{1284, 2778}, {1242, 2208}, {2048, 2732}, {1080, 1920}};

    static std::string ResourcesPath() { return "ScreenshotToolSettings"; }

    static void Reflect(auto& type) {
        type.Field("desiredResolutions", &ScreenshotToolSettings::desiredResolutions);
    }
};

class OrvaneEditorSettings : public engine::Asset {
public:
    struct Initialization {
        static void Reflect(auto&) {}
    };
    struct SceneManagement {
        std::string sceneToAdd;
        static void Reflect(auto& type) { type.Field("sceneToAdd", &SceneManagement::sceneToAdd); }
    };
    struct CustomPrefs {
        CustomPrefsKey newPrefsKey;
        static void Reflect(auto& type) { type.Field("newPrefsKey", &CustomPrefs::newPrefsKey); }
    };
    struct OptionManagers {
        static void Reflect(auto&) {}
    };
    struct ScreenshotTool {
        std::string screenshotsPath;
        glm::ivec2 resolutionToAdd{10, 10};
        int take = 1;

        /// "Screenshots" beside the application's data (assets) folder.
        static std::filesystem::path DefaultPath(const engine::World& world);

        static void Reflect(auto& type) {
            type.Field("screenshotsPath", &ScreenshotTool::screenshotsPath)
                .Field("resolutionToAdd", &ScreenshotTool::resolutionToAdd)
                .Field("take", &ScreenshotTool::take);
        }
    };

    Initialization initialization;
    SceneManagement sceneManagement;
    CustomPrefs customPrefs;
    OptionManagers optionalManagers;
    ScreenshotTool screenshotTool;

    static std::string SettingsAssetPath() { return "Assets/Resources/OrvaneEditorSettings.asset"; }
    static std::string ResourcesPath() { return "OrvaneEditorSettings"; }

    /// The loaded record (construction defaults when the resource does not exist), its
    /// screenshots folder set to the default on the first load.
    static std::shared_ptr<OrvaneEditorSettings> Instance(engine::World& world);
    static void SetInstance(std::shared_ptr<OrvaneEditorSettings> settings) {
        _instance = std::move(settings);
    }

    static void Reflect(auto& type) {
        type.Field("initialization", &OrvaneEditorSettings::initialization)
            .Field("sceneManagement", &OrvaneEditorSettings::sceneManagement)
            .Field("customPrefs", &OrvaneEditorSettings::customPrefs)
            .Field("optionalManagers", &OrvaneEditorSettings::optionalManagers)
            .Field("screenshotTool", &OrvaneEditorSettings::screenshotTool);
    }

private:
    static std::shared_ptr<OrvaneEditorSettings> _instance;
};

}  // namespace framework
