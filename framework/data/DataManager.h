#pragma once
// Owns the plain and the guarded store and the DataContainer, and routes described keys to
// their store.
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/data/DataContainer.h"
#include "framework/data/IPrefsManager.h"

namespace framework {

class IDataManager {
public:
    virtual ~IDataManager() = default;
    virtual IPrefsManager& EncryptedPrefsManager() = 0;
    virtual IPrefsManager& DefaultPrefsManager() = 0;
    virtual framework::DataContainer& DataContainer() = 0;
};

class DataManager final : public engine::Component, public IDataManager {
public:
    static DataManager* Instance() { return _instance.Get(); }

    void Awake() override;

    IPrefsManager& EncryptedPrefsManager() override { return *_encryptedPrefsManager; }
    IPrefsManager& DefaultPrefsManager() override { return *_defaultPrefsManager; }
    framework::DataContainer& DataContainer() override { return *_dataContainer; }
    IJsonConverter& DefaultJsonConverter() const { return *_defaultJsonConverter; }

    /// Open → the plain store, Encrypted → the guarded one; none for any other value.
    IPrefsManager* GetManager(PrefsContainerType type);
    /// The store a described key belongs to; none for a key no description names.
    IPrefsManager* GetManager(PrefsKey key);

private:
    void RouteDescribedKeys();

    static engine::Ref<DataManager> _instance;
    std::map<PrefsKey, IPrefsManager*> _keyManagers;
    IJsonConverter* _defaultJsonConverter = nullptr;
    std::unique_ptr<IPrefsManager> _encryptedPrefsManager;
    std::unique_ptr<IPrefsManager> _defaultPrefsManager;
    std::unique_ptr<framework::DataContainer> _dataContainer;
};

}  // namespace framework
