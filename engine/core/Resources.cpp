/*
 * Loads data assets and prefab templates by name and caches both for the world that owns the
 * Resources. LoadAsset and LoadPrefab share one pattern: look in the cache, insert a null entry,
 * load, then replace the null with the result or erase it on failure. Since a load may call back
 * into Resources for other names, that null entry is what turns a circular reference into a
 * DataError instead of endless recursion. Assets are held by shared pointer, prefabs as plain
 * pointers to objects built in the world.
 */
#include "engine/core/Resources.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/core/internal/SceneBuilder.h"

namespace engine {
namespace {

// Whether `type` is `base` or derives from it, read from the run-time type information that
// dynamic_cast uses: Resources only knows the requested type as a type_index.
bool DerivesFrom(const std::type_info& type, std::type_index base) {
    if (std::type_index(type) == base) return true;
    // The Itanium C++ ABI describes a class with one plain public base by this type, and other
    // inheritance, multiple or virtual, by the __vmi_ type below. A class without bases matches
    // neither and ends the recursion with false.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return DerivesFrom(*single->__base_type, base);
    if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (unsigned i = 0; i < multiple->__base_count; ++i)
            if (DerivesFrom(*multiple->__base_info[i].__base_type, base)) return true;
    }
    return false;
}

// Prefers the registered name and falls back to the demangled C++ name, or to the raw one if
// demangling fails. __cxa_demangle allocates its result with malloc, hence the free, which accepts
// null.
std::string TypeLabel(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Global().Find(type)) return info->Name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string label = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return label;
}

}  // namespace

std::filesystem::path Resources::AssetRoot() const {
    return _world.Options().assetRoot;
}

std::filesystem::path Resources::ResourcePath(const std::string& name) const {
    return AssetRoot() / "resources" / (name + ".json");
}

std::filesystem::path Resources::PrefabPath(const std::string& name) const {
    return AssetRoot() / "prefabs" / (name + ".json");
}

// A null cache entry is a load still in progress and does not count, so the file decides. The
// error_code overload makes a file system error read as false instead of throwing.
bool Resources::Exists(const std::string& name) const {
    if (auto it = _assets.find(name); it != _assets.end() && it->second) return true;
    std::error_code error;
    return std::filesystem::is_regular_file(ResourcePath(name), error);
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& name, std::type_index expected) {
    const std::string file = ResourcePath(name).generic_string();
    auto checkType = [&](const Asset& asset, const std::string& where) {
        if (!DerivesFrom(typeid(asset), expected))
            throw DataError(where + TypeLabel(typeid(asset)) + " is not a " + TypeLabel(expected));
    };
    if (auto it = _assets.find(name); it != _assets.end()) {
        // A null entry marks a load in progress: the resource refers back to itself.
        if (!it->second) throw DataError(file + ": the resource refers to itself");
        // The same name may be asked for again as another type, so a cached asset is checked on
        // every request.
        checkType(*it->second, file + ": ");
        return it->second;
    }

    _assets.emplace(name, nullptr);
    std::shared_ptr<Asset> asset;
    try {
        const TypeInfo* requested = TypeRegistry::Global().Find(expected);
        // The loader is picked by the requested type, not by the file: asking for a base type that
        // has no loader goes on to the JSON branch.
        if (requested && requested->Loader()) {
            // Sounds, sprites and the like come from their own files, through their module.
            asset = requested->Loader()(_world, name);
            if (!asset) throw DataError(name + ": cannot load " + requested->Name());
            checkType(*asset, name + ": ");
        } else {
            const Value document = Value::ParseFile(file);
            ReadContext context{file, {}, &_world, {}};
            if (!document.IsObject()) context.Fail("expected object with \"type\"");
            const Value* typeName = document.Find("type");
            if (!typeName) context.Fail("missing \"type\"");
            const TypeInfo* type = nullptr;
            {
                ReadContext::Scope scope(context, "type");
                if (!typeName->IsString()) context.Fail("expected asset type name");
                type = TypeRegistry::Global().Find(typeName->AsString());
                if (!type || type->Kind() != TypeKind::Asset)
                    context.Fail("unknown asset type " + QuoteToken(typeName->AsString()));
                asset = type->CreateAsset();
                if (!asset) context.Fail("asset type " + type->Name() + " cannot be created");
                // Checked before the fields are read, so an asset of the wrong type never gets as
                // far as OnLoaded.
                checkType(*asset, file + ": " + context.Where() + ": ");
            }
            type->ReadFields(type->Self(asset.get()), document, context, {"type"});
            // Runs once the fields are filled in, while the cache entry is still null: loading
            // this same name from here throws.
            asset->OnLoaded();
        }
    } catch (...) {
        // Without this the null entry would stay, and each later request would report a
        // self-reference instead of the real error.
        _assets.erase(name);
        throw;
    }
    asset->_resourceName = name;
    // Looked up afresh because nested loads may have added entries and rehashed the map.
    _assets[name] = asset;
    return asset;
}

GameObject& Resources::LoadPrefab(const std::string& name) {
    const std::string file = PrefabPath(name).generic_string();
    if (auto it = _prefabs.find(name); it != _prefabs.end()) {
        if (!it->second) throw DataError(file + ": the prefab contains itself");
        return *it->second;
    }
    // Cached prefabs have returned by now, so only loads in progress count: with a limit of 32,
    // the 33rd nested load sees a depth of 32 and throws.
    if (_prefabDepth >= MaxPrefabDepth)
        throw DataError(file + ": prefabs are nested more than " + std::to_string(MaxPrefabDepth) + " deep");
    // Declared before the builder because the builder points into the document until its work is
    // done.
    const Value document = Value::ParseFile(file);
    ++_prefabDepth;
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } depthGuard{_prefabDepth};
    // A null entry marks the load in progress, so that a prefab containing itself is caught.
    _prefabs.emplace(name, nullptr);
    SceneBuilder builder(_world, file);
    try {
        builder.AddEntry(document, {});
        builder.Step(SIZE_MAX);
    } catch (...) {
        // Removes the partly built objects and the null entry, so that a later call starts over
        // from the file.
        builder.DestroyBuilt();
        _prefabs.erase(name);
        throw;
    }
    GameObject* root = builder.Roots().front();
    // The template is named after its file, so that "prefab:<name>" written from it reads back.
    root->SetName(name);
    root->_template = true;
    root->_sceneName.clear();
    _prefabs[name] = root;
    return *root;
}

}  // namespace engine
