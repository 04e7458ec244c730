/*
 * Runs the life of game objects and components, from creation and activation through the frame
 * loop to destruction and scene switches. Activation leads to Awake, OnEnable and a place in the
 * pending starts; after Start a component joins the list of each phase it takes part in, which
 * RunFrame walks. Hooks can change almost anything while they run, so removal comes in stages:
 * list entries turn null, dead objects wait in a graveyard, and HookScope clears up when the
 * outermost call ends. Scene switches use the same paths, destroying old roots and waking dormant
 * new ones.
 */
#include "engine/core/World.h"
#include "engine/core/ScratchVector.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/internal/RoutineScheduler.h"

namespace engine {
namespace {

// Starts use the slot just past the phases, so a component's _slots needs Phase::Count + 1
// entries.
constexpr int kStartSlot = static_cast<int>(Phase::Count);

constexpr std::string_view kHook = "a component hook";

}  // namespace

/// Held while the world runs hooks outside a frame: a Destroy asked for by a hook waits until
/// the outermost call returns, so that no object is freed while it is still being walked.
class World::HookScope {
public:
    explicit HookScope(World& world) : _world(world) { ++_world._hookDepth; }
    ~HookScope() {
        // Scopes nest, and only the outermost one cleans up. At depth 2 this leaves 1 and returns,
        // because a caller further up may still hold pointers to dead objects.
        if (--_world._hookDepth != 0) return;
        _world.ReleaseGraveyard();
        // Destroy calls made by hooks between frames were only queued, so they are carried out
        // here. Inside a frame they stay queued for RunFrame.
        if (!_world._inFrame) _world.ProcessPendingDestroys();
    }
    // A copy would lower the depth a second time and free objects too early.
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    World& _world;
};

namespace {

// Each phase has one bit, counted from the lowest: a mask of 5 (binary 101) holds the phases
// numbered 0 and 2.
bool HasPhase(uint8_t phases, Phase phase) {
    return (phases >> static_cast<int>(phase)) & 1u;
}

}  // namespace

// Members are built in the order the class declares them, so _options must stay ahead of _random,
// which reads the seed from it. Resources and RoutineScheduler receive a world whose object lists
// do not exist yet, so their constructors must not touch those.
World::World(WorldOptions options)
    : _options(std::move(options)),
      _random(_options.seed),
      _resources(std::make_unique<Resources>(*this)),
      _routines(std::make_unique<RoutineScheduler>(*this)) {
    static uint64_t lastId = 0;
    // Ids start at 1, so 0 never names a world until the counter wraps.
    _id = ++lastId;
}

World::~World() {
    Clear();
    // Prefab templates go last: clones never point at them, scene objects may.
    for (auto& [name, prefab] : _resources->_prefabs)
        DestroyObjectNow(*prefab);
    _resources->_prefabs.clear();
    // Systems go after all the objects, because DestroyObjectNow still calls their
    // OnObjectDestroyed.
    _systems.clear();
}

void World::Clear() {
    _pendingSwitch.reset();
    _asyncLoads.clear();
    // Destroy roots newest first, so that objects made later (which may refer to older ones)
    // go before what they depend on.
    std::vector<GameObject*> roots = _roots;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if ((*it)->IsAlive() && !(*it)->_destroying) DestroyObjectNow(**it);
    // Dormant objects of unfinished builds are not roots.
    std::vector<GameObject*> rest;
    // Any parentless object left over is picked up here, including one that a hook created during
    // the loop above. Templates are left for the destructor.
    for (auto& object : _objects)
        if (!object->_template && !object->_transform.Parent()) rest.push_back(object.get());
    for (GameObject* object : rest)
        if (object->IsAlive() && !object->_destroying) DestroyObjectNow(*object);
    _pendingDestroy.clear();
}

// --- Objects ---------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    GameObject* object = NewObject(std::move(name), parent, false);
    return object;
}

GameObject* World::NewObject(std::string name, GameObject* parent, bool dormant) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* object = owned.get();
    // Remembers the position in _objects so that FreeObject can remove the object without a
    // search.
    _objectIndex[object] = _objects.size();
    _objects.push_back(std::move(owned));
    object->_dormant = dormant && !parent;  // only a root is dormant; its tree follows it
    if (parent) {
        object->_transform._parent = &parent->_transform;
        parent->_transform._children.push_back(&object->_transform);
        // The active flag is set directly, with no Activate call, since a new object has no
        // components to notify yet. A child built with dormant set starts inactive and wakes with
        // its root.
        object->_activeInHierarchy = !dormant && parent->_activeInHierarchy;
    } else {
        object->_sceneName = _activeScene;
        object->_activeInHierarchy = !dormant;
        if (!dormant) _roots.push_back(object);
    }
    return object;
}

// Asking for the state the object already has changes nothing. Only adding a root moves
// _findableVersion on, because leaving the list cannot make a failed search succeed.
void World::SetRoot(GameObject& object, bool isRoot) {
    auto it = std::find(_roots.begin(), _roots.end(), &object);
    if (isRoot && it == _roots.end()) {
        _roots.push_back(&object);
        ++_findableVersion;
    }
    if (!isRoot && it != _roots.end()) _roots.erase(it);
}

void World::OnParentChanged(GameObject& object, bool wasRoot) {
    ++_findableVersion;  // under a live parent, an object of a dormant tree becomes reachable
    const Transform* parent = object._transform.Parent();
    if (wasRoot && parent) {
        SetRoot(object, false);
        // Only a root's flag counts in a scene switch, so a child gives up its own and shares the
        // fate of its new root.
        object._persistent = false;
    } else if (!wasRoot && !parent && !object._dormant) {
        // An object that leaves its parent joins the scene active now, whichever scene its old
        // root came from.
        object._sceneName = _activeScene;
        SetRoot(object, true);
    }
    RefreshActive(object, parent ? parent->GetGameObject()._activeInHierarchy : !object._dormant);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = const_cast<GameObject&>(object.Root());
    if (&root != &object)
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping its root instead.");
    root._persistent = true;
}

void World::ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
    // Depth first in hierarchy order, over snapshots so that the visitor may change the tree.
    ScratchVector<GameObject*> roots;
    roots->assign(_roots.begin(), _roots.end());
    for (GameObject* root : *roots)
        if (!VisitTree(*root, visit, includeInactive)) return;
}

bool World::VisitTree(GameObject& object, const std::function<bool(GameObject&)>& visit,
                      bool includeInactive) const {
    // False once the visitor asks to stop.
    if (!object.IsAlive() || object._destroying) return true;
    // The whole subtree can be skipped, since nothing below an inactive object is active in the
    // hierarchy.
    if (!includeInactive && !object._activeInHierarchy) return true;
    if (!visit(object)) return false;
    const std::vector<Transform*>& children = object._transform.Children();
    if (children.empty()) return true;
    // Copied after the visit, so children that the visitor just added to this object are walked
    // too.
    ScratchVector<Transform*> snapshot;
    snapshot->assign(children.begin(), children.end());
    for (Transform* child : *snapshot)
        if (!VisitTree(child->GetGameObject(), visit, includeInactive)) return false;
    return true;
}

// Inactive objects are passed over, and when several share the tag the first in hierarchy order
// wins.
GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& object) {
            if (object.CompareTag(tag)) found = &object;
            return found == nullptr;
        },
        false);
    return found;
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& object) {
            if (object.Name() == name) found = &object;
            return found == nullptr;
        },
        false);
    return found;
}

// --- Components and activation ---------------------------------------------------------------

void World::AttachComponent(GameObject& object, Component& component) {
    // Counts even on an inactive object, because a search that includes inactive ones could now
    // succeed.
    ++_findableVersion;
    if (!object._activeInHierarchy) return;  // Awake waits for the object's first activation
    HookScope scope(*this);
    AwakeComponent(component);
    // Awake may have destroyed or disabled the component, deactivated its object or already
    // enabled it, so everything is checked again.
    if (component.IsAlive() && component._enabled && object._activeInHierarchy && !component._enableNotified)
        EnableComponent(component);
}

void World::AwakeComponent(Component& component) {
    if (component._awoken) return;
    // Set before the call, so that an Awake which switches its own object off and on is not
    // entered twice.
    component._awoken = true;
    Guarded(kHook, [&] { component.Awake(); });
}

void World::SetComponentEnabled(Component& component, bool enabled) {
    HookScope scope(*this);
    if (enabled)
        EnableComponent(component);
    else
        DisableComponent(component);
}

// _enableNotified keeps OnEnable and OnDisable in pairs. It is set before the hook so that a
// disable from inside OnEnable is seen and gets its OnDisable.
void World::EnableComponent(Component& component) {
    if (component._enableNotified || component._destroyRequested) return;
    component._enableNotified = true;
    Guarded(kHook, [&] { component.OnEnable(); });
    // OnEnable may have disabled or destroyed it again.
    if (component.IsAlive() && component._enableNotified) Schedule(component);
}

void World::DisableComponent(Component& component) {
    if (!component._enableNotified) return;
    component._enableNotified = false;
    // Must come before the hook: if OnDisable enables the component again, a later Unschedule
    // would throw away the new entries.
    Unschedule(component);
    Guarded(kHook, [&] { component.OnDisable(); });
}

// Each _slots entry holds the component's position in that list, or -1 when it is not there, so
// scheduling twice adds nothing. A component that has not started goes only to the pending starts;
// RunStarts calls this again to put it in its phase lists.
void World::Schedule(Component& component) {
    auto add = [&](PhaseList& list, int slot) {
        if (component._slots[slot] >= 0) return;
        component._slots[slot] = static_cast<int>(list.items.size());
        list.items.push_back(&component);
    };
    if (!component._started) {
        add(_pendingStarts, kStartSlot);
        return;
    }
    for (int p = 0; p < static_cast<int>(Phase::Count); ++p)
        if (HasPhase(component._phases, static_cast<Phase>(p))) add(_phaseLists[p], p);
}

void World::Unschedule(Component& component) {
    auto remove = [&](PhaseList& list, int slot) {
        const int index = component._slots[slot];
        if (index < 0) return;
        // Erasing would shift later items under a RunPhase loop that goes by index. With A, B, C,
        // removing B leaves A, null, C until Compact moves C to position 1.
        list.items[static_cast<size_t>(index)] = nullptr;
        list.dirty = true;
        component._slots[slot] = -1;
    };
    remove(_pendingStarts, kStartSlot);
    for (int p = 0; p < static_cast<int>(Phase::Count); ++p)
        remove(_phaseLists[p], p);
}

// Closes the gaps in place and keeps the order. The write position never passes the read position,
// so no unread item is overwritten. It must not run during a walk of the same list, whose indexes
// it would shift.
void World::Compact(PhaseList& list, int slot) {
    if (!list.dirty) return;
    size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->_slots[slot] = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.dirty = false;
}

void World::RefreshActive(GameObject& object, bool parentActive) {
    // Dormancy holds an object back only while it has no parent; under a parent, the parent's
    // state decides. An object switched on itself but placed under an inactive parent comes out
    // inactive.
    const bool active =
        object._activeSelf && parentActive && !(object._dormant && !object._transform.Parent());
    if (active == object._activeInHierarchy) return;
    if (active)
        Activate(object);
    else
        Deactivate(object);
}

void World::Activate(GameObject& object) {
    object._activeInHierarchy = true;
    ++_findableVersion;
    // Components present now; ones added by these hooks run their own hooks inside the add.
    const size_t count = object._components.size();
    for (size_t i = 0; i < count && i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        // A hook may switch the object off halfway. The remaining components are then skipped and
        // get their Awake at the next activation.
        if (c._destroyRequested || !object._activeInHierarchy) continue;
        AwakeComponent(c);
        if (c.IsAlive() && c._enabled && object._activeInHierarchy) EnableComponent(c);
    }
    ScratchVector<Transform*> children;
    children->assign(object._transform.Children().begin(), object._transform.Children().end());
    for (Transform* child : *children) {
        GameObject& g = child->GetGameObject();
        // Checked for each child, since hooks of an earlier child may have deactivated this
        // object.
        if (object._activeInHierarchy && g.IsAlive()) RefreshActive(g, true);
    }
}

void World::Deactivate(GameObject& object) {
    // Cleared before any hook runs, so that a component added by OnDisable finds the object
    // inactive and its Awake waits. _findableVersion stays as it is, because deactivating makes
    // nothing new findable.
    object._activeInHierarchy = false;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        c.StopAllRoutines();
        DisableComponent(c);
    }
    ScratchVector<Transform*> children;
    children->assign(object._transform.Children().begin(), object._transform.Children().end());
    for (Transform* child : *children) {
        GameObject& g = child->GetGameObject();
        if (g._activeInHierarchy) Deactivate(g);
    }
}

void World::WakeDormant(GameObject& root) {
    // Must be cleared first, or RefreshActive would keep a parentless object inactive.
    root._dormant = false;
    if (!root._transform.Parent()) SetRoot(root, true);
    const Transform* parent = root._transform.Parent();
    RefreshActive(root, parent ? parent->GetGameObject()._activeInHierarchy : true);
}

// --- Destruction -----------------------------------------------------------------------------

void World::Destroy(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        if (object->_destroyRequested) return;
        // Marks the target so that a second request in the same frame does not queue it again.
        object->_destroyRequested = true;
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (component->_destroyRequested) return;
        component->_destroyRequested = true;
        // It stops taking part in the frame at once, as if disabled.
        DisableComponent(*component);
    }
    // Queued as a reference that reads empty if the target dies earlier, for example along with
    // its parent; DestroyImmediate then ignores it.
    _pendingDestroy.emplace_back(target);
    if (!_inFrame && _hookDepth == 0) ProcessPendingDestroys();
}

void World::Destroy(Transform* target) {
    if (target) Destroy(&target->GetGameObject());
}

// Does not look at _destroyRequested, because ProcessPendingDestroys sends targets through here
// that already carry the mark.
void World::DestroyImmediate(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* object = dynamic_cast<GameObject*>(target))
        DestroyObjectNow(*object);
    else if (auto* component = dynamic_cast<Component*>(target))
        DestroyComponentNow(*component);
}

void World::ProcessPendingDestroys() {
    // Hooks run by these destroys may queue more, so whole batches are taken until none is left.
    // Moving the batch out keeps new requests from disturbing the walk.
    while (!_pendingDestroy.empty()) {
        std::vector<Ref<Object>> pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (const Ref<Object>& ref : pending)
            DestroyImmediate(ref.Get());
    }
}

void World::DestroyComponentNow(Component& component) {
    HookScope scope(*this);
    GameObject& object = *component._gameObject;
    component._destroyRequested = true;
    component.StopAllRoutines();
    DisableComponent(component);
    // A component that never had its Awake gets no OnDestroy either.
    if (component._awoken) Guarded(kHook, [&] { component.OnDestroy(); });
    Unschedule(component);
    component.MarkDestroyed();
    // This method's own scope counts as 1, so a higher depth means that an outer call is under
    // way. That is the case throughout a frame, as RunFrame holds a scope.
    if (_hookDepth > 1) {
        // Inside a walk of this object's components: leave the dead entry until the walk ends.
        _sweep.emplace_back(&object);
        return;
    }
    auto& list = object._components;
    // Looked up only now, because the hooks above may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

void World::ReleaseObject(std::unique_ptr<GameObject> object) {
    // Components die before their object, newest first.
    while (!object->_components.empty())
        object->_components.pop_back();
    object.reset();
}

void World::ReleaseGraveyard() {
    // An object that has died since reads as null and is skipped. One listed twice does no harm,
    // as the second pass finds nothing to erase.
    for (const Ref<GameObject>& ref : _sweep)
        if (GameObject* object = ref.Get())
            std::erase_if(object->_components, [](const auto& c) { return !c->IsAlive(); });
    _sweep.clear();
    while (!_graveyard.empty()) {
        std::vector<std::unique_ptr<GameObject>> dead = std::move(_graveyard);
        _graveyard.clear();
        for (auto& object : dead)
            ReleaseObject(std::move(object));
    }
}

void World::DestroyObjectNow(GameObject& object) {
    // Stops a hook in the tree from starting the same destruction again; notify sets the flag on
    // each descendant as well.
    if (object._destroying) return;
    HookScope scope(*this);
    object._destroying = true;
    object._destroyRequested = true;
    // Disable notices first for the whole tree, then destroy notices, then free.
    if (object._activeInHierarchy) Deactivate(object);
    std::function<void(GameObject&)> notify = [&](GameObject& g) {
        g._destroying = true;
        for (size_t i = 0; i < g._components.size(); ++i) {
            Component& c = *g._components[i];
            c._destroyRequested = true;
            c.StopAllRoutines();
            if (c._awoken) Guarded(kHook, [&] { c.OnDestroy(); });
            Unschedule(c);
        }
        const std::vector<Transform*> children = g._transform.Children();
        for (Transform* child : children)
            notify(child->GetGameObject());
    };
    notify(object);
    // Systems hear once, about the top object only, while its tree is still linked and in memory.
    ForEachSystem([&](WorldSystem& system) { system.OnObjectDestroyed(*this, object); });
    object._transform.DetachFromParent();
    SetRoot(object, false);
    FreeObject(object);
}

// Works from the leaves up. References are emptied by MarkDestroyed before any memory goes.
void World::FreeObject(GameObject& object) {
    const std::vector<Transform*> children = object._transform.Children();
    for (Transform* child : children) {
        child->_parent = nullptr;
        FreeObject(child->GetGameObject());
    }
    object._transform._children.clear();
    for (auto& component : object._components)
        component->MarkDestroyed();
    object.MarkDestroyed();
    const auto it = _objectIndex.find(&object);
    const size_t index = it->second;
    _objectIndex.erase(it);
    std::unique_ptr<GameObject> owned = std::move(_objects[index]);
    // The last object fills the gap: removing position 2 of 5 moves the one at 4 to 2 and updates
    // its index. _objects is therefore not in creation order.
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objectIndex[_objects[index].get()] = index;
    }
    _objects.pop_back();
    // While hooks are still walking objects, the memory stays until the outermost call ends;
    // references read empty already.
    if (_hookDepth > 1)
        _graveyard.push_back(std::move(owned));
    else
        ReleaseObject(std::move(owned));
}

// --- Scenes ----------------------------------------------------------------------------------

bool World::SceneExists(std::string_view name) const {
    // With an error code, a failed file check reads as "no such scene" and does not throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(_options.assetRoot / "scenes" / (std::string(name) + ".json"),
                                            ec);
}

void World::LoadScene(std::string_view name) {
    // Built before anything else is touched, so a failure leaves the world and an earlier pending
    // switch as they were.
    std::unique_ptr<SceneBuild> build = BuildScene(*this, std::string(name));
    if (_inFrame) {
        // The last request in a frame wins; the objects already built for the earlier one are
        // destroyed.
        if (_pendingSwitch)
            for (GameObject* root : _pendingSwitch->roots)
                DestroyObjectNow(*root);
        _pendingSwitch = std::move(build);
    } else {
        SwitchToScene(std::move(build));
    }
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string_view name) {
    // No operation for a scene that does not exist, so that callers never wait on one.
    if (!SceneExists(name))
        throw DataError((_options.assetRoot / "scenes" / (std::string(name) + ".json")).string() +
                        ": scene not found");
    auto operation = std::make_shared<SceneLoadOperation>(*this, std::string(name));
    // The world shares ownership until the load is done or has failed, so it goes on even if the
    // caller drops the result.
    _asyncLoads.push_back(operation);
    return operation;
}

void World::SwitchToScene(std::unique_ptr<SceneBuild> build) {
    // The scope also keeps destroyed roots in memory, so that IsAlive can still be read through
    // the raw pointers below when a hook has destroyed another root.
    HookScope scope(*this);
    // Everything that does not persist goes; then the new scene's roots wake in file order.
    std::vector<GameObject*> roots = _roots;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        GameObject* root = *it;
        if (root->IsAlive() && !root->_persistent && !root->_destroying) DestroyObjectNow(*root);
    }
    // Set before anything wakes, so that roots created by the new scene's hooks belong to the new
    // scene.
    _activeScene = build->sceneName;
    for (GameObject* root : build->roots)
        root->_sceneName = _activeScene;
    // A separate loop, so that every root has its scene name before the first hook runs. An
    // earlier root's Awake may have destroyed a later one, hence the check.
    for (GameObject* root : build->roots)
        if (root->IsAlive()) WakeDormant(*root);
}

// --- Frame loop ------------------------------------------------------------------------------

void World::ForEachSystem(const std::function<void(WorldSystem&)>& call) {
    // By index: a system may be added while the others run (the first use of a module). One
    // added in a later slot takes part at once, one in an earlier slot from the next walk.
    size_t i = 0;
    _systemCursors.push_back(&i);
    try {
        for (; i < _systems.size(); ++i)
            call(*_systems[i].system);
    } catch (...) {
        // The cursor points at a local variable, so it must come off the list on an exception too.
        _systemCursors.pop_back();
        throw;
    }
    _systemCursors.pop_back();
}

void World::InsertSystem(std::type_index type, SystemSlot slot, std::unique_ptr<WorldSystem> system) {
    // upper_bound places the new system after those in the same slot, which keeps them in the
    // order they were added.
    const auto at = std::upper_bound(_systems.begin(), _systems.end(), slot,
                                     [](SystemSlot s, const SystemEntry& entry) { return s < entry.slot; });
    const auto index = static_cast<size_t>(at - _systems.begin());
    _systems.insert(at, SystemEntry{type, slot, std::move(system)});
    // With a walk at position 1, an insert at 0 or 1 pushes the running system to 2, and the
    // cursor follows so that it is not called twice. An insert at 2 leaves the cursor alone, and
    // the new system runs next.
    for (size_t* cursor : _systemCursors)
        if (index <= *cursor) ++*cursor;
}

void World::RunPhase(Phase phase) {
    PhaseList& list = _phaseLists[static_cast<int>(phase)];
    // Components added during the phase start next frame; removed ones leave a null slot.
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        Guarded(kHook, [&] {
            switch (phase) {
                case Phase::Update:
                    c->Update();
                    break;
                case Phase::LateUpdate:
                    c->LateUpdate();
                    break;
                case Phase::FixedUpdate:
                    c->FixedUpdate();
                    break;
                case Phase::Count:
                    break;
            }
        });
    }
    Compact(list, static_cast<int>(phase));
}

void World::RunStarts() {
    const size_t count = _pendingStarts.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _pendingStarts.items[i];
        if (!c) continue;
        _pendingStarts.items[i] = nullptr;
        _pendingStarts.dirty = true;
        c->_slots[kStartSlot] = -1;
        // Set before Start, so that a component which disables and enables itself there goes to
        // its phase lists and not back to the pending starts.
        c->_started = true;
        Guarded(kHook, [&] { c->Start(); });
        if (c->IsAlive() && c->_enableNotified) Schedule(*c);
    }
    Compact(_pendingStarts, kStartSlot);
}

void World::RunFrame(double realSeconds) {
    // Holds the depth at 1 or more for the whole frame, so memory of destroyed objects is kept
    // until this method returns.
    HookScope frameScope(*this);
    _inFrame = true;
    Time& t = _time;
    t._unscaledDeltaTime = static_cast<float>(realSeconds);
    // After a stall, game time moves by at most the maximum step, while the unscaled and real
    // times take the full length. A time scale of 0 adds no game time, so no new physics steps
    // build up.
    t._deltaTime = std::min(static_cast<float>(realSeconds), Time::MaximumDeltaTime) * t._timeScale;
    t._time += t._deltaTime;
    t._realTime += realSeconds;

    // Input: this frame's pointer, keys and scripted joystick.
    _input.BeginFrame();
    ForEachSystem([&](WorldSystem& system) { system.OnInput(*this); });

    // Physics steps catch game time up in fixed 0.02 s steps: physics-step calls, then the
    // physics system (moves, trigger notices).
    t._fixedAccumulator += t._deltaTime;
    // The remainder carries over: 0.05 s gives two steps and leaves 0.01 s. The small tolerance
    // keeps rounding from delaying a step that is due.
    while (t._fixedAccumulator >= Time::FixedDeltaTime - 1e-7) {
        t._fixedAccumulator -= Time::FixedDeltaTime;
        t._fixedTime += Time::FixedDeltaTime;
        t._inFixedStep = true;
        RunPhase(Phase::FixedUpdate);
        ForEachSystem([&](WorldSystem& system) { system.OnPhysicsStep(*this, Time::FixedDeltaTime); });
        t._inFixedStep = false;
    }

    // Game logic: first-frame calls, per-frame calls, routines, tweens, after-frame calls.
    RunStarts();
    RunPhase(Phase::Update);
    _routines->RunDue();
    ForEachSystem([&](WorldSystem& system) { system.OnTweens(*this); });
    RunPhase(Phase::LateUpdate);

    ForEachSystem([&](WorldSystem& system) { system.OnRender(*this); });

    // End of frame: routines waiting for it, then destruction and scene switches, so that no
    // object disappears in the middle of the frame's logic.
    _routines->RunEndOfFrame();
    ProcessPendingDestroys();
    // The move empties the member first, so a LoadScene call from the new scene's hooks is kept
    // for the end of the next frame.
    if (_pendingSwitch) SwitchToScene(std::move(_pendingSwitch));
    // A copy, because a step may run code that starts another load and grows the list.
    const auto loads = _asyncLoads;
    for (const auto& load : loads)
        load->Step();
    std::erase_if(_asyncLoads, [](const auto& load) { return load->IsDone() || load->Failed(); });
    // Catches destroys requested during the switch and the load steps, which would otherwise last
    // into the next frame.
    ProcessPendingDestroys();
    // Cleared before the last system calls, so a LoadScene made there switches at once. A Destroy
    // made there still waits, until frameScope ends.
    _inFrame = false;
    ForEachSystem([&](WorldSystem& system) { system.OnFrameEnd(*this); });
    ++t._frameCount;
}

}  // namespace engine
