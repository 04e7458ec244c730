#pragma once
// The guarded store: values are stored readable, exactly where the plain store puts them, with a
// digest of the value mixed with a private key and one of ten salts beside them, and the salt's
// index. A read returns the stored value only while the digest matches, else the default.
// Without valid settings (private key and salts) nothing can be guarded: every write is refused
// (logged once) and every read returns the default.
//
// The digest is tamper evidence against casual edits of the save, not secrecy: the values are
// stored in the clear, and the key and salts ship with the game.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/data/EncryptedPrefsSettings.h"
#include "framework/data/IPrefsManager.h"

namespace framework {

class EncryptedPrefs final : public IPrefsManager {
public:
    EncryptedPrefs(engine::PreferenceStore& store, IJsonConverter& jsonConverter,
                   std::shared_ptr<const EncryptedPrefsSettings> settings, engine::Random& random);

    IJsonConverter& JsonConverter() const override { return _jsonConverter; }
    using IPrefsManager::GetFloat;
    using IPrefsManager::GetInt;
    using IPrefsManager::GetString;
    int GetInt(PrefsKey key, int defaultValue) const override;
    void SetInt(PrefsKey key, int value) override;
    float GetFloat(PrefsKey key, float defaultValue) const override;
    void SetFloat(PrefsKey key, float value) override;
    std::string GetString(PrefsKey key, const std::string& defaultValue) const override;
    void SetString(PrefsKey key, const std::string& value) override;
    bool HasKey(PrefsKey key) const override;
    /// Removes the value and both of its records.
    void DeleteKey(PrefsKey key) override;
    void Clear() override;

    /// The value text a float is checked by: ⌊v × 1000⌋ in float arithmetic, as a plain
    /// integer ("0" for negative zero), with fixed spellings for NaN and the infinities.
    static std::string FloatValueText(float value);

protected:
    bool CatchesJsonErrors() const override { return false; }

private:
    void WriteRecords(const std::string& key, const char* tag, const std::string& valueText);
    bool Check(const std::string& key, const char* tag, const std::string& valueText) const;
    std::string Digest(const char* tag, int saltIndex, const std::string& valueText) const;
    /// Whether the settings allow guarding; when not and `key` names a refused write, logs once.
    bool CanGuard(std::string_view key) const;

    engine::PreferenceStore& _store;
    IJsonConverter& _jsonConverter;
    std::shared_ptr<const EncryptedPrefsSettings> _settings;
    engine::Random& _random;
    mutable bool _refusalLogged = false;
};

}  // namespace framework
