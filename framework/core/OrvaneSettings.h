#pragma once
// The framework's settings record, loaded by the resource name "OrvaneSettings".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "framework/core/BaseSceneLoadCondition.h"
#include "framework/core/CustomPrefsSettings.h"
#include "framework/core/JsonClient.h"
#include "framework/core/SceneName.h"
#include "framework/core/ServiceInitializer.h"
#include "framework/core/TapticClient.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace framework {

struct InitializationSettings {
    /// Templates of the start-up services, in start order; entries may be empty.
    std::vector<engine::Ref<ServiceInitializer>> serviceInitializers;

    static void Reflect(auto& type) {
        type.Field("serviceInitializers", &InitializationSettings::serviceInitializers);
    }
};

struct SceneManagementSettings {
    bool firstSceneConditionEnabled = false;
    engine::Ref<BaseSceneLoadCondition> firstSceneLoadCondition;
    SceneName firstSceneToLoad = SceneName::InitScene;
    std::vector<std::string> sceneEnums;  // edit-time only
    std::vector<std::string> sceneNames;  // edit-time only

    static void Reflect(auto& type) {
        type.Field("firstSceneConditionEnabled", &SceneManagementSettings::firstSceneConditionEnabled)
            .Field("firstSceneLoadCondition", &SceneManagementSettings::firstSceneLoadCondition)
            .Field("firstSceneToLoad", &SceneManagementSettings::firstSceneToLoad)
            .Field("sceneEnums", &SceneManagementSettings::sceneEnums)
            .Field("sceneNames", &SceneManagementSettings::sceneNames);
    }
};

struct OptionManagersSettings {
    engine::Ref<JsonClient> jsonClient;
    bool networkManagerEnabled = false;
    bool inputManagerEnabled = true;
    bool monoHelpersEnabled = true;
    bool tapticEnabled = true;
    engine::Ref<TapticClient> tapticClient;

    static void Reflect(auto& type) {
        type.Field("jsonClient", &OptionManagersSettings::jsonClient)
            .Field("networkManagerEnabled", &OptionManagersSettings::networkManagerEnabled)
            .Field("inputManagerEnabled", &OptionManagersSettings::inputManagerEnabled)
            .Field("monoHelpersEnabled", &OptionManagersSettings::monoHelpersEnabled)
            .Field("tapticEnabled", &OptionManagersSettings::tapticEnabled)
            .Field("tapticClient", &OptionManagersSettings::tapticClient);
    }
};

class OrvaneSettings : public engine::Asset {
public:
    InitializationSettings initialization;
    SceneManagementSettings sceneManagement;
    CustomPrefsSettings customPrefs;
    OptionManagersSettings optionalManagers;

    static std::string SettingsAssetPath() { return "Assets/Resources/OrvaneSettings.asset"; }
    static std::string ResourcesPath() { return "OrvaneSettings"; }

    /// The loaded record, loading it from the world's resources on first use (construction
    /// defaults when the resource does not exist). A malformed resource raises DataError.
    static std::shared_ptr<OrvaneSettings> Instance(engine::World& world);
    static void SetInstance(std::shared_ptr<OrvaneSettings> settings);
    /// Whether the world has no settings resource and none was set: Instance() then gives the
    /// construction defaults, with which nothing starts.
    static bool Missing(engine::World& world);

    static void Reflect(auto& type) {
        type.Field("initialization", &OrvaneSettings::initialization)
            .Field("sceneManagement", &OrvaneSettings::sceneManagement)
            .Field("customPrefs", &OrvaneSettings::customPrefs)
            .Field("optionalManagers", &OrvaneSettings::optionalManagers);
    }

private:
    static std::shared_ptr<OrvaneSettings> _instance;
    static uint64_t _instanceWorld;  // the world whose resources it came from; 0 when assigned
};

/// Loads the resource `resourcesPath` of type T, or makes one with construction defaults.
/// `assetPath` (where edit-time tools keep the asset) is not used at run time.
template <class T>
std::shared_ptr<T> LoadOrCreateDataAsset(engine::World& world, const std::string& assetPath,
                                         const std::string& resourcesPath) {
    (void)assetPath;
    if (auto loaded = world.GetResources().TryLoad<T>(resourcesPath)) return loaded;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        return std::make_shared<T>();
    } else {
        throw std::runtime_error("Resources object of type '" + std::string(typeid(T).name()) +
                                 "' doesn't exist at path '" + resourcesPath + "'");
    }
}

}  // namespace framework
