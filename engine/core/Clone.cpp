// Copying object trees: World::Instantiate, and the hook-free copy that prefab instances in
// scene files share with it.
#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/core/internal/SceneBuilder.h"

namespace engine {
namespace {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

struct SourceObject {
    const GameObject* object;
    size_t parent;  // index into the source list; unused for the root
};

// The tree in pre-order, collected before anything is created: the copy may be placed inside
// the tree it copies.
std::vector<SourceObject> CollectTree(const GameObject& root) {
    std::vector<SourceObject> tree{{&root, 0}};
    for (size_t i = 0; i < tree.size(); ++i)
        for (const Transform* child : tree[i].object->GetTransform().Children())
            tree.push_back({&child->GetGameObject(), i});
    return tree;
}

}  // namespace

GameObject& SceneBuilder::CopyTree(World& world, const GameObject& source, GameObject* parent) {
    const std::vector<SourceObject> tree = CollectTree(source);
    struct ComponentCopy {
        Component* from;
        Component* to;
        const TypeInfo* type;
    };
    std::vector<ComponentCopy> components;
    std::vector<GameObject*> copies(tree.size());
    CloneContext context;
    context.remap.reserve(tree.size() * 4);
    try {
        for (size_t i = 0; i < tree.size(); ++i) {
            const GameObject& from = *tree[i].object;
            GameObject* copy = world.NewObject(from.Name(), i == 0 ? parent : copies[tree[i].parent], true);
            copies[i] = copy;
            copy->SetTag(from.Tag());
            copy->SetLayer(from.Layer());
            copy->SetActive(from.ActiveSelf());  // the copy is dormant or under an inactive root: no hooks
            Transform& transform = copy->GetTransform();
            const Transform& fromTransform = from.GetTransform();
            transform.SetLocalPosition(fromTransform.LocalPosition());
            transform.SetLocalRotation(fromTransform.LocalRotation());
            transform.SetLocalScale(fromTransform.LocalScale());
            context.remap[&from] = copy;
            context.remap[&fromTransform] = &transform;

            for (const auto& owned : from.Components()) {
                Component* component = owned.get();
                const TypeInfo* type = component->GetTypeInfo();
                if (!type) type = TypeRegistry::Global().Find(std::type_index(typeid(*component)));
                if (!type)
                    throw DataError("cannot copy \"" + from.Name() + "\": component type " +
                                    ReadableTypeName(typeid(*component)) + " is not registered");
                Component* added = type->AddTo(*copy);
                added->SetEnabled(component->Enabled());
                // Both the component base and the whole object, so that references held as
                // the concrete type remap too.
                context.remap[component] = added;
                context.remap[dynamic_cast<const void*>(component)] = dynamic_cast<void*>(added);
                components.push_back({component, added, type});
            }
        }
        // Fields last: a reference may point at any object or component of the copy.
        for (const ComponentCopy& c : components)
            c.type->CopyFields(c.type->Self(c.from), c.type->Self(c.to), context);
    } catch (...) {
        if (copies[0]) world.DestroyImmediate(copies[0]);
        throw;
    }
    return *copies[0];
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    Ref<GameObject> copy = &SceneBuilder::CopyTree(*this, original, parent);
    WakeDormant(*copy);
    // Its creation hooks may have destroyed it already.
    return copy.Get();
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    Ref<GameObject> copy = &SceneBuilder::CopyTree(*this, original, parent);
    copy->GetTransform().SetPosition(position);
    copy->GetTransform().SetRotation(rotation);
    WakeDormant(*copy);
    return copy.Get();
}

}  // namespace engine
