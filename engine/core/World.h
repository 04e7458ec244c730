#pragma once
// One running game world: its objects, clock, input, random numbers, resources, scenes and the
// frame loop. Nothing here is global, so tests can run worlds side by side.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Resources;
class RoutineScheduler;
class SceneLoadOperation;
struct SceneData;

struct WorldOptions {
    /// Folder holding scenes/, prefabs/, resources/, sounds/, sprites/, fonts/.
    std::filesystem::path assetRoot = "assets";
    uint64_t seed = 1;
    /// Wall-clock time a background scene load may take in each frame. Zero (the default) gives
    /// a fixed amount of work per frame instead, so that runs on the simulated clock take the
    /// same frames on every machine; a real-time game sets a slice that fills its frames.
    std::chrono::milliseconds loadSlice{0};
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects ----------------------------------------------------------------------------------
    /// A new active object under `parent` (a root when null), part of the active scene.
    GameObject* CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
    /// Clones the object tree with its components' fields; references into the tree point at
    /// the clone. Creation hooks run inside the call.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    /// Destroys at the end of the frame (an object with its children, or one component).
    void Destroy(Object* target);
    void Destroy(Transform* target);
    /// Destroys now; references read empty on return.
    void DestroyImmediate(Object* target);
    /// Keeps a root object (and so its tree) alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    /// Root objects in creation order (templates excluded).
    const std::vector<GameObject*>& Roots() const { return _roots; }
    /// The first component of type T in hierarchy order among live, non-template objects.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    /// Calls `visit` for every live object in hierarchy order; false from it stops the walk.
    void ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive = true) const;
    size_t ObjectCount() const { return _objects.size(); }

    // Scenes -----------------------------------------------------------------------------------
    /// Loads assets/scenes/<name>.json. The file is read and checked at once (a DataError is
    /// thrown and nothing changes on failure); the switch happens at the end of the current
    /// frame, or at once when called outside a frame.
    void LoadScene(std::string_view name);
    /// Starts a background load spread over frames; see SceneLoadOperation.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    const std::string& ActiveSceneName() const { return _activeScene; }
    bool SceneExists(std::string_view name) const;

    // Services ---------------------------------------------------------------------------------
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Input& GetInput() { return _input; }
    Screen& GetScreen() { return _screen; }
    const Screen& GetScreen() const { return _screen; }
    Random& Rng() { return _random; }
    Resources& GetResources() { return *_resources; }
    RoutineScheduler& Routines() { return *_routines; }
    const WorldOptions& Options() const { return _options; }

    /// Adds a system in its type's slot (`T::kSlot`); see SystemSlot.
    template <SlottedSystem T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* GetSystem() const;

    // Frame loop -------------------------------------------------------------------------------
    /// Runs one frame that lasted `realSeconds` of real time (the simulated clock passes
    /// exactly 1 / target frame rate).
    void RunFrame(double realSeconds);
    bool InFrame() const { return _inFrame; }
    /// Asks the program to end after this frame with the given exit code.
    void RequestQuit(int exitCode = 0) {
        _quitRequested = true;
        _exitCode = exitCode;
    }
    bool QuitRequested() const { return _quitRequested; }
    int ExitCode() const { return _exitCode; }
    /// Unique per world in this process, even when a world reuses another's address.
    uint64_t Id() const { return _id; }
    /// Destroys every object (scene and persistent), running their hooks; the world stays usable.
    void Clear();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneLoadOperation;
    friend class SceneBuilder;
    friend class Resources;
    friend class Transform;

    class HookScope;
    struct PhaseList {
        std::vector<Component*> items;
        bool dirty = false;
    };

    // Lifecycle (implemented in World.cpp).
    GameObject* NewObject(std::string name, GameObject* parent, bool dormant);
    void AttachComponent(GameObject& object, Component& component);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void SetComponentEnabled(Component& component, bool enabled);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void AwakeComponent(Component& component);
    void Schedule(Component& component);
    void Unschedule(Component& component);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void FreeObject(GameObject& object);
    void ReleaseObject(std::unique_ptr<GameObject> object);
    void ReleaseGraveyard();
    void RefreshActive(GameObject& object, bool parentActive);
    void SetRoot(GameObject& object, bool isRoot);
    void RunPhase(Phase phase);
    bool VisitTree(GameObject& object, const std::function<bool(GameObject&)>& visit,
                   bool includeInactive) const;
    void ForEachSystem(const std::function<void(WorldSystem&)>& call);
    void InsertSystem(std::type_index type, SystemSlot slot, std::unique_ptr<WorldSystem> system);
    void RunStarts();
    void ProcessPendingDestroys();
    void Compact(PhaseList& list, int slot);
    /// Makes a dormant root (a clone or a scene root being switched in) live: hooks run now.
    void WakeDormant(GameObject& root);
    /// Keeps the root list and the active-in-hierarchy state right after a re-parent.
    void OnParentChanged(GameObject& object, bool wasRoot);
    void SwitchToScene(std::unique_ptr<class SceneBuild> build);

    WorldOptions _options;
    Time _time;
    Input _input;
    Screen _screen;
    Random _random;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<RoutineScheduler> _routines;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::unordered_map<const GameObject*, size_t> _objectIndex;
    std::vector<GameObject*> _roots;
    PhaseList _phaseLists[static_cast<int>(Phase::Count)];
    PhaseList _pendingStarts;
    std::vector<Ref<Object>> _pendingDestroy;
    std::vector<std::unique_ptr<GameObject>> _graveyard;  // destroyed while hooks ran; freed after
    std::vector<Ref<GameObject>> _sweep;                  // objects holding destroyed components

    // Moves on whenever an object or component may have become findable (a component added, an
    // object activated, rooted or re-parented): a search by type that found nothing holds until
    // then, so that looking every frame for something a scene lacks costs no walk.
    uint64_t _findableVersion = 0;
    mutable std::unordered_map<std::type_index, uint64_t> _fruitlessSearches[2];  // [includeInactive]
    // Counts every change of a transform's own pose or parent, for Transform::Version.
    uint64_t _transformChanges = 0;
    uint64_t NextTransformStamp() { return ++_transformChanges; }

    std::string _activeScene;
    std::unique_ptr<class SceneBuild> _pendingSwitch;
    std::vector<std::shared_ptr<SceneLoadOperation>> _asyncLoads;

    struct SystemEntry {
        std::type_index type;
        SystemSlot slot;
        std::unique_ptr<WorldSystem> system;
    };
    std::vector<SystemEntry> _systems;  // in slot order
    // The positions of the system walks under way, moved on when a system is inserted before them.
    std::vector<size_t*> _systemCursors;
    bool _inFrame = false;
    int _hookDepth = 0;
    bool _quitRequested = false;
    int _exitCode = 0;
    uint64_t _id;
};

template <SlottedSystem T, class... Args>
T& World::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    InsertSystem(std::type_index(typeid(T)), T::kSlot, std::move(system));
    return ref;
}

template <class T>
T* World::GetSystem() const {
    for (const SystemEntry& entry : _systems)
        if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.system.get());
    return nullptr;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    auto& fruitless = _fruitlessSearches[includeInactive ? 1 : 0];
    const auto last = fruitless.find(std::type_index(typeid(T)));
    if (last != fruitless.end() && last->second == _findableVersion) return nullptr;
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    if (!found) fruitless[std::type_index(typeid(T))] = _findableVersion;
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    ForEachObject(
        [&](GameObject& object) {
            for (T* t : object.GetComponents<T>())
                found.push_back(t);
            return true;
        },
        includeInactive);
    return found;
}

}  // namespace engine
