/*
 * Builds two preference stores over one shared backing store and gives typed access to the saved
 * game values. Awake claims the single instance, picks the JSON converter, creates the guarded and
 * plain stores, then the DataContainer, and last fills the key routing. GetManager answers from
 * that routing or from a container type. DataContainer's accessors bypass the routing and go
 * straight to the plain store.
 */
#include "framework/data/DataManager.h"

#include <stdexcept>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/core/PersistentSingleton.h"
#include "framework/data/DefaultPrefsManager.h"
#include "framework/data/EncryptedPrefs.h"
#include "framework/json/JsonManager.h"
#include "framework/json/MissingJsonConverter.h"

namespace framework {

engine::Ref<DataManager> DataManager::_instance;

void DataManager::Awake() {
    engine::World& world = GetWorld();
    // A duplicate returns before its stores exist, so its reference accessors must not be called
    // while it awaits destruction.
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::Destroy)) return;

    // The converter is picked once, so JsonManager has to be awake before this point; a later one
    // is not picked up and the missing converter stays in use.
    JsonManager* jsonManager = JsonManager::Instance();
    _defaultJsonConverter = jsonManager ? &jsonManager->Converter() : &MissingJsonConverter::Shared();
    engine::PreferenceStore& store = engine::Preferences::Of(world);

    // Stays null when the load fails. The guarded store is still constructed below, so
    // EncryptedPrefsManager() has an object to return.
    std::shared_ptr<EncryptedPrefsSettings> guard;
    engine::Guarded("loading the guarded-store settings", [&] {
        guard = world.GetResources().Load<EncryptedPrefsSettings>(EncryptedPrefsSettings::ResourcesPath());
    });
    if (!guard || !guard->IsValid())
        engine::Log::Error(
            "EncryptedPrefsSettings is missing or malformed: guarded values are not written and read as "
            "their "
            "defaults");
    _encryptedPrefsManager =
        std::make_unique<EncryptedPrefs>(store, *_defaultJsonConverter, guard, world.Rng());
    _defaultPrefsManager = std::make_unique<framework::DefaultPrefsManager>(store, *_defaultJsonConverter);
    _dataContainer = std::make_unique<framework::DataContainer>(*this);
    // Must follow the creation of both stores, because the map copies their raw pointers; routing
    // earlier would record nulls.
    RouteDescribedKeys();
}

void DataManager::RouteDescribedKeys() {
    // A bad or repeated description stops the routing at that entry; the pairs before it stay
    // and the manager is fully usable (a raised error here would end the whole boot).
    engine::Guarded("routing the described keys", [&] {
        // For descriptions A, B, A, C, the first two are routed, the repeated A throws, and C is
        // left without a route.
        for (const CustomPrefsKey& description :
             OrvaneSettings::Instance(GetWorld())->customPrefs.GetKeys()) {
            const auto key = engine::EnumFromString<PrefsKey>(description.name);
            if (!key)
                throw std::invalid_argument("Requested value '" + description.name + "' was not found.");
            // Tested before the assignment, since operator[] would silently overwrite the first
            // description's store.
            if (_keyManagers.contains(*key))
                throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                            description.name);
            // Non-owning: the unique_ptr members keep the stores alive, so replacing either store
            // would leave dangling entries here.
            _keyManagers[*key] =
                description.encrypted ? _encryptedPrefsManager.get() : _defaultPrefsManager.get();
        }
    });
}

IPrefsManager* DataManager::GetManager(PrefsContainerType type) {
    switch (type) {
        case PrefsContainerType::Open:
            return _defaultPrefsManager.get();
        case PrefsContainerType::Encrypted:
            return _encryptedPrefsManager.get();
    }
    // Reached for a value that matches neither case, such as one cast from an integer.
    return nullptr;
}

// Callers must handle null, which also results for keys listed after the entry that stopped the
// routing.
IPrefsManager* DataManager::GetManager(PrefsKey key) {
    const auto it = _keyManagers.find(key);
    return it == _keyManagers.end() ? nullptr : it->second;
}

// Reads the plain store even if the settings describe this key as encrypted; the setter does the
// same, so the pair stays consistent.
float DataContainer::MasterVolume() const {
    return _dataManager.DefaultPrefsManager().GetFloat(PrefsKey::MasterVolume, 1.f);
}
void DataContainer::SetMasterVolume(float value) {
    _dataManager.DefaultPrefsManager().SetFloat(PrefsKey::MasterVolume, value);
}
float DataContainer::MusicVolume() const {
    return _dataManager.DefaultPrefsManager().GetFloat(PrefsKey::MusicVolume, 1.f);
}
void DataContainer::SetMusicVolume(float value) {
    _dataManager.DefaultPrefsManager().SetFloat(PrefsKey::MusicVolume, value);
}
int DataContainer::CurrentRifle() const {
    return _dataManager.DefaultPrefsManager().GetInt(PrefsKey::CurrentRifle, 0);
}
void DataContainer::SetCurrentRifle(int value) {
    _dataManager.DefaultPrefsManager().SetInt(PrefsKey::CurrentRifle, value);
}
int DataContainer::Money() const {
    return _dataManager.DefaultPrefsManager().GetInt(PrefsKey::Money, 0);
}
// The amount is passed on unchecked, so keeping it in range is up to the caller.
void DataContainer::SetMoney(int value) {
    _dataManager.DefaultPrefsManager().SetInt(PrefsKey::Money, value);
}
int DataContainer::Meat() const {
    return _dataManager.DefaultPrefsManager().GetInt(PrefsKey::Meat, 0);
}
void DataContainer::SetMeat(int value) {
    _dataManager.DefaultPrefsManager().SetInt(PrefsKey::Meat, value);
}
bool DataContainer::IsFirstLaunch() const {
    // The flag is kept as an integer. The default of 1 makes a save without this key count as a
    // first launch, and any stored value but 0 reads as true.
    return _dataManager.DefaultPrefsManager().GetInt(PrefsKey::IsFirstLaunch, 1) != 0;
}
void DataContainer::SetIsFirstLaunch(bool value) {
    _dataManager.DefaultPrefsManager().SetInt(PrefsKey::IsFirstLaunch, value ? 1 : 0);
}
bool DataContainer::Vibration() const {
    return _dataManager.DefaultPrefsManager().GetInt(PrefsKey::Vibration, 1) != 0;
}
void DataContainer::SetVibration(bool value) {
    // Writes 1 or 0 to match the non-zero test in Vibration().
    _dataManager.DefaultPrefsManager().SetInt(PrefsKey::Vibration, value ? 1 : 0);
}

}  // namespace framework
