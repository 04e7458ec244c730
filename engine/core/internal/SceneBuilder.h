#pragma once
// Builds dormant object trees: from the object entries of a scene or prefab file (see
// SceneLoad.h for the format), and by copying an existing tree. Dormant objects run no hooks and
// are found by no lookup until the world wakes them. Internal to engine/core.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class Value;
class World;

class SceneBuilder {
public:
    /// Objects of `file`; the entries handed to AddEntry must outlive the builder.
    SceneBuilder(World& world, std::string file);
    // Its read context refers back to it.
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// Queues one object entry (with its children) as a root of the build; `path` is its JSON
    /// Pointer in the file, as elements.
    void AddEntry(const Value& entry, std::vector<std::string> path);
    /// Does at most `budget` units of work (creating one object entry, or reading the fields of
    /// one); true once everything is built. Throws DataError naming the file and the place.
    bool Step(size_t budget);
    size_t TotalWork() const { return _totalWork; }
    size_t DoneWork() const { return _doneWork; }
    /// The root objects built so far, in file order.
    const std::vector<GameObject*>& Roots() const { return _roots; }
    /// Destroys everything built so far (no hooks have run on it).
    void DestroyBuilt();

    /// Copies `source`'s tree under `parent` (a root when null) without running any hook:
    /// names, tags, layers, active flags, local poses, components in order with their enabled
    /// flags and reflected fields. References into the tree are remapped to the copy. On error
    /// nothing is left behind.
    static GameObject& CopyTree(World& world, const GameObject& source, GameObject* parent);

private:
    struct Pending {
        const Value* entry;
        std::vector<std::string> path;
        GameObject* parent;
    };
    struct AddedComponent {
        Component* component;
        const TypeInfo* type;
    };
    struct Built {
        const Value* entry;
        std::vector<std::string> path;
        GameObject* object;
        bool isInstance;
        std::vector<AddedComponent> components;
    };

    /// Creates one object entry's object, its components and its children's queue entries.
    void Create(const Pending& pending);
    /// The object with its id, name (copied from its prefab, for an instance), tag, layer and
    /// active flag.
    GameObject& CreateHeader(const Pending& pending, ReadContext& c);
    static void ReadTransform(const Value& entry, Transform& transform, ReadContext& c);
    /// The entry's components, added in order with their enabled flags; fields are read later.
    std::vector<AddedComponent> AddComponents(const Value& entry, GameObject& object, ReadContext& c);
    void QueueChildren(const Pending& pending, GameObject& object, ReadContext& c);
    void ReadFields(Built& built);
    ReadContext& ContextAt(const std::vector<std::string>& path);
    GameObject* ResolveId(std::string_view id) const;

    World& _world;
    std::string _file;
    std::vector<Pending> _queued;  // the roots, in file order
    size_t _nextQueued = 0;
    std::vector<Pending> _stack;  // the tree being created: the next entry is at the back
    std::vector<Built> _built;
    size_t _nextToRead = 0;
    std::vector<GameObject*> _roots;
    std::unordered_map<std::string, GameObject*> _ids;
    ReadContext _context;
    size_t _totalWork = 0;
    size_t _doneWork = 0;
};

}  // namespace engine
