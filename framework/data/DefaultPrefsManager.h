/*
 * Declares the unguarded implementation of IPrefsManager, which borrows its store and converter
 * from the creator and adds no data of its own.
 */
#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "framework/data/IPrefsManager.h"

namespace framework {

/// The plain store: values go straight into the engine's preference store.
class DefaultPrefsManager final : public IPrefsManager {
public:
    DefaultPrefsManager(engine::PreferenceStore& store, IJsonConverter& jsonConverter)
        : _store(store), _jsonConverter(jsonConverter) {}

    IJsonConverter& JsonConverter() const override { return _jsonConverter; }
    using IPrefsManager::GetFloat;
    using IPrefsManager::GetInt;
    using IPrefsManager::GetString;
    // Declaring this overload hides the base's one-argument GetInt; the using lines above bring
    // such forms back for callers holding this type.
    int GetInt(PrefsKey key, int defaultValue) const override;
    void SetInt(PrefsKey key, int value) override;
    float GetFloat(PrefsKey key, float defaultValue) const override;
    void SetFloat(PrefsKey key, float value) override;
    std::string GetString(PrefsKey key, const std::string& defaultValue) const override;
    void SetString(PrefsKey key, const std::string& value) override;
    bool HasKey(PrefsKey key) const override;
    void DeleteKey(PrefsKey key) override;
    void Clear() override;

protected:
    // Makes IPrefsManager::Get convert inside a guard, and empty text goes to the converter too.
    bool CatchesJsonErrors() const override { return true; }

private:
    // Held by reference, so the store and the converter must outlive this object.
    engine::PreferenceStore& _store;
    IJsonConverter& _jsonConverter;
};

}  // namespace framework
