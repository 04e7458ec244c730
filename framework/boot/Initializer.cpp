/*
 * Brings up an application in one pass. Awake loads the settings, creates the managers one after
 * another and starts a routine, which clones the start-up services, polls them until none is left
 * and then asks the scene manager for the first scene. Managers are created by registered name, so
 * their types must be in the global registry before Awake runs. A failure that leaves nothing to
 * start logs an error and quits with code 1, while an unregistered manager is only logged and
 * skipped.
 */
#include "framework/boot/Initializer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/scenes/SceneManager.h"

namespace framework {

uint64_t Initializer::_initializedWorld = 0;

// The seven fixed names come first, then the enabled optional ones: with only the network flag on,
// the result has eight names and ends with "NetworkManager".
std::vector<std::string> Initializer::ManagerOrder(const OrvaneSettings& settings) {
    // Fixed, because each manager sets itself up inside its creation and uses the ones before it.
    std::vector<std::string> order = {"TimeManager",       "JsonManager",       "DataManager",
                                      "SceneManager",      "AudioGroupManager", "AudioSettingsManager",
                                      "AudioStreamManager"};
    const OptionManagersSettings& optional = settings.optionalManagers;
    if (optional.inputManagerEnabled) order.push_back("InputController");
    if (optional.monoHelpersEnabled) order.push_back("MonoHelpers");
    if (optional.networkManagerEnabled) order.push_back("NetworkManager");
    if (optional.tapticEnabled) order.push_back("TapticManager");
    return order;
}

void Initializer::Awake() {
    engine::World& world = GetWorld();
    // A further initializer in a world that has already booted removes its own object before it
    // reads settings or creates a second set of managers.
    if (_initializedWorld == world.Id()) {
        GetGameObject().SetActive(false);
        world.Destroy(&GetGameObject());
        return;
    }
    if (OrvaneSettings::Missing(world)) {
        // The defaults would load this boot scene again, and the program would idle on it.
        engine::Log::Error(
            "No settings record: " +
            world.GetResources().ResourcePath(OrvaneSettings::ResourcesPath()).generic_string() +
            " is missing, so there is no first scene to load");
        world.RequestQuit(1);
        return;
    }
    std::shared_ptr<OrvaneSettings> settings;
    try {
        settings = OrvaneSettings::Instance(world);
    } catch (const std::exception& e) {
        // A half-booted application must not sit on the loading screen: stop with the reason.
        engine::Log::Error(std::string("The settings could not be loaded: ") + e.what());
        world.RequestQuit(1);
        return;
    }
    // Set only once the settings have loaded, so a failed attempt does not count as a boot, and
    // before any manager exists.
    _initializedWorld = world.Id();
    world.GetTime().SetTargetFrameRate(60);
    for (const std::string& manager : ManagerOrder(*settings))
        CreateManager(manager);
    StartRoutine(BootRoutine());
}

void Initializer::CreateManager(const std::string& typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Global().Find(typeName);
    if (!type || type->Kind() != engine::TypeKind::Component) {
        engine::Log::Error("Manager type '" + typeName + "' is not registered");
        return;
    }
    engine::GameObject* object = GetWorld().CreateObject(typeName);
    object->AddComponent(*type);
}

engine::Routine Initializer::BootRoutine() {
    engine::World& world = GetWorld();
    const std::shared_ptr<OrvaneSettings> settings = OrvaneSettings::Instance(world);
    // Held as references because a service can be destroyed while the routine waits between
    // frames; Get then gives null.
    std::vector<engine::Ref<ServiceInitializer>> running;
    for (const engine::Ref<ServiceInitializer>& entry : settings->initialization.serviceInitializers) {
        ServiceInitializer* original = entry.Get();
        if (!original) continue;
        engine::GameObject* clone = world.Instantiate(original->GetGameObject());
        auto* service = clone ? clone->GetComponent<ServiceInitializer>() : nullptr;
        if (!service) continue;
        running.emplace_back(service);
        service->StartLoad(*this);
    }
    // Kept equal to the size of the list. With no services it is 0, and the scene change follows
    // without a wait.
    int loading = static_cast<int>(running.size());
    while (loading != 0) {
        // The index moves on only past a service that is still loading, since erasing shifts the
        // next one into the same slot. Of three services with the second loaded, the third moves
        // to index 1 and is checked in the same pass.
        for (size_t i = 0; static_cast<int>(i) < loading;) {
            ServiceInitializer* service = running[i].Get();
            if (!service) {
                // Destroyed by someone else: it can never report loaded.
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                --loading;
                continue;
            }
            if (!service->IsLoaded()) {
                ++i;
                continue;
            }
            // Fetched before the service may be destroyed, as the second flag still needs its
            // object.
            engine::GameObject& object = service->GetGameObject();
            if (service->DestroyScriptInstance()) world.Destroy(service);
            if (service->DestroyObjectInstance()) world.Destroy(&object);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            --loading;
        }
        co_await engine::WaitForEndOfFrame{};
    }

    SceneName first = settings->sceneManagement.firstSceneToLoad;
    if (settings->sceneManagement.firstSceneConditionEnabled) {
        // Asked only after the services have finished, so a condition can rely on what they
        // loaded.
        if (BaseSceneLoadCondition* condition = settings->sceneManagement.firstSceneLoadCondition.Get())
            first = condition->GetSceneName();
        else
            engine::Log::Error("The first-scene condition is switched on but not set; loading " +
                               engine::EnumToString(first));
    }
    if (first == SceneName::InitScene) {
        engine::Log::Error("The first scene to load is InitScene, the boot's own scene: nothing would start");
        world.RequestQuit(1);
        co_return;
    }
    ISceneManager* sceneManager = SceneManager::Instance();
    if (!sceneManager) {
        engine::Log::Error("No scene manager: the first scene cannot be loaded");
        world.RequestQuit(1);
        co_return;
    }
    // The boot's change starts the application: a first scene (or a prefab or resource it needs)
    // that cannot load ends the run, its error logged once where it was found, rather than
    // leaving the loading screen up. Watching stops at the change's first notice.
    auto& ended = sceneManager->OnSceneLoadEndedEvent();
    // The handler needs its own id to unsubscribe, but Add returns that id only after the handler
    // is built; the shared slot lets it read the value stored afterwards.
    auto watch = std::make_shared<engine::Event<LoadSceneResult, SceneName>::HandlerId>(0);
    *watch = ended.Add([&world, &ended, watch](LoadSceneResult result, SceneName) {
        ended.Remove(*watch);
        if (result == LoadSceneResult::Failed) world.RequestQuit(1);
    });
    // Called after subscribing, so that a failure reported during the call itself is noticed too.
    sceneManager->ChangeScene(first, true);
}

}  // namespace framework
