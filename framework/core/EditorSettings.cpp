/*
 * Loads the edit-time settings once per process and derives the default screenshots folder from
 * the world's asset root.
 */
#include "framework/core/EditorSettings.h"

#include "engine/core/World.h"
#include "framework/core/OrvaneSettings.h"

namespace framework {

std::shared_ptr<OrvaneEditorSettings> OrvaneEditorSettings::_instance;

std::filesystem::path OrvaneEditorSettings::ScreenshotTool::DefaultPath(const engine::World& world) {
    std::filesystem::path data = std::filesystem::absolute(world.Options().assetRoot).lexically_normal();
    // Without this step "/game/assets/" would give "/game/assets/Screenshots" instead of
    // "/game/Screenshots".
    if (!data.has_filename()) data = data.parent_path();  // "assets/" names the same folder as "assets"
    return data.parent_path() / "Screenshots";
}

std::shared_ptr<OrvaneEditorSettings> OrvaneEditorSettings::Instance(engine::World& world) {
    if (_instance) return _instance;
    _instance = LoadOrCreateDataAsset<OrvaneEditorSettings>(world, SettingsAssetPath(), ResourcesPath());
    // Replaces any path the record was loaded with; a record installed through SetInstance returns
    // above and keeps its own.
    _instance->screenshotTool.screenshotsPath = ScreenshotTool::DefaultPath(world).string();
    return _instance;
}

}  // namespace framework
