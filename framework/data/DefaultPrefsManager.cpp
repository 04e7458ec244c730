/*
 * Forwards each operation to the engine's preference store under the key's member name, with no
 * state, check or conversion of its own.
 */
#include "framework/data/DefaultPrefsManager.h"

namespace framework {

// The member name is the storage key, so renaming a PrefsKey member makes values saved under the
// old name unreachable.
int DefaultPrefsManager::GetInt(PrefsKey key, int defaultValue) const {
    return _store.GetInt(engine::EnumToString(key), defaultValue);
}
void DefaultPrefsManager::SetInt(PrefsKey key, int value) {
    _store.SetInt(engine::EnumToString(key), value);
}

float DefaultPrefsManager::GetFloat(PrefsKey key, float defaultValue) const {
    return _store.GetFloat(engine::EnumToString(key), defaultValue);
}
void DefaultPrefsManager::SetFloat(PrefsKey key, float value) {
    _store.SetFloat(engine::EnumToString(key), value);
}

std::string DefaultPrefsManager::GetString(PrefsKey key, const std::string& defaultValue) const {
    return _store.GetString(engine::EnumToString(key), defaultValue);
}
void DefaultPrefsManager::SetString(PrefsKey key, const std::string& value) {
    _store.SetString(engine::EnumToString(key), value);
}

bool DefaultPrefsManager::HasKey(PrefsKey key) const {
    return _store.HasKey(engine::EnumToString(key));
}
void DefaultPrefsManager::DeleteKey(PrefsKey key) {
    _store.DeleteKey(engine::EnumToString(key));
}
// DataManager gives both stores the same preference store, so this also wipes the guarded values
// and their records.
void DefaultPrefsManager::Clear() {
    _store.DeleteAll();
}

}  // namespace framework
