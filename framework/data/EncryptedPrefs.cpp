/*
 * Keeps each value beside a digest record and a salt index, and believes the value only when they
 * agree. A setter first asks CanGuard, then stores the value, then lets WriteRecords add the two
 * records. A getter reads the value, turns it into text and has Check recompute the digest. Both
 * sides must build the same tag and value text, or a correctly saved value reads as its default.
 */
#include "framework/data/EncryptedPrefs.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Md5.h"

namespace framework {
namespace {

// Both suffixes are part of the save format: after a change, values saved earlier no longer find
// their records and read as defaults.
const std::string kCheckSuffix = "_encryption_check";
const std::string kIndexSuffix = "_used_key";

bool LettersAndDigits(const std::string& text, size_t length) {
    if (text.size() != length) return false;
    // Taken as unsigned char because std::isalnum is undefined for negative values other than EOF.
    for (unsigned char c : text)
        if (!std::isalnum(c)) return false;
    return true;
}

}  // namespace

bool EncryptedPrefsSettings::IsValid() const {
    if (!LettersAndDigits(privateKey, 20) || salts.size() != SaltCount) return false;
    for (const std::string& salt : salts)
        if (!LettersAndDigits(salt, 8)) return false;
    return true;
}

EncryptedPrefs::EncryptedPrefs(engine::PreferenceStore& store, IJsonConverter& jsonConverter,
                               std::shared_ptr<const EncryptedPrefsSettings> settings, engine::Random& random)
    : _store(store), _jsonConverter(jsonConverter), _settings(std::move(settings)), _random(random) {}

std::string EncryptedPrefs::FloatValueText(float value) {
    // Floor goes downwards for negatives too: 0.75 gives "750", while -0.00025 scales to -0.25 and
    // gives "-1".
    const float scaled = std::floor(value * 1000.f);
    if (std::isnan(scaled)) return "NaN";
    if (std::isinf(scaled)) return scaled > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero, which "%.0f" would print as "-0".
    if (scaled == 0.f) return "0";
    // Every float of this size is a whole number, so "%.0f" prints it exactly at any magnitude.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(scaled));
    return text;
}

// Needs valid settings and an index within the salts, both of which callers establish first. The
// tag keeps types apart, so the int 5 and the string "5" have different digests.
std::string EncryptedPrefs::Digest(const char* tag, int saltIndex, const std::string& valueText) const {
    return engine::Md5Hex(std::string(tag) + "_" + _settings->privateKey + "_" + _settings->salts[saltIndex] +
                          "_" + valueText);
}

// An empty key means a plain question, as Check asks it, and logs nothing. The log flag is shared
// by all keys, so only the first refused write is reported.
bool EncryptedPrefs::CanGuard(std::string_view key) const {
    if (_settings && _settings->IsValid()) return true;
    // A digest without the private key and salts would guard nothing: the write is refused.
    if (!key.empty() && !_refusalLogged) {
        _refusalLogged = true;
        engine::Log::Error("EncryptedPrefs: refused to write \"" + std::string(key) +
                           "\" without valid EncryptedPrefsSettings; guarded values read as their defaults");
    }
    return false;
}

void EncryptedPrefs::WriteRecords(const std::string& key, const char* tag, const std::string& valueText) {
    // The salt is drawn anew for each write, so the index has to be saved for Check to rebuild the
    // same digest.
    const int index = _random.Range(0, EncryptedPrefsSettings::SaltCount);
    _store.SetString(key + kCheckSuffix, Digest(tag, index, valueText));
    _store.SetInt(key + kIndexSuffix, index);
}

bool EncryptedPrefs::Check(const std::string& key, const char* tag, const std::string& valueText) const {
    // Must come first, since Digest dereferences the settings without a test of its own.
    if (!CanGuard({})) return false;
    const int index = _store.GetInt(key + kIndexSuffix, 0);
    // The index comes from the save and may hold any int, so it is bounded before it selects a
    // salt.
    if (index < 0 || index >= EncryptedPrefsSettings::SaltCount) return false;
    if (!_store.HasKey(key + kCheckSuffix)) return false;
    return _store.GetString(key + kCheckSuffix) == Digest(tag, index, valueText);
}

int EncryptedPrefs::GetInt(PrefsKey key, int defaultValue) const {
    const std::string name = engine::EnumToString(key);
    const int value = _store.GetInt(name, 0);
    return Check(name, "int", std::to_string(value)) ? value : defaultValue;
}

void EncryptedPrefs::SetInt(PrefsKey key, int value) {
    const std::string name = engine::EnumToString(key);
    // A refused write returns before touching the store, leaving an earlier value and its records
    // as they were.
    if (!CanGuard(name)) return;
    _store.SetInt(name, value);
    WriteRecords(name, "int", std::to_string(value));
}

float EncryptedPrefs::GetFloat(PrefsKey key, float defaultValue) const {
    const std::string name = engine::EnumToString(key);
    const float value = _store.GetFloat(name, 0.f);
    return Check(name, "float", FloatValueText(value)) ? value : defaultValue;
}

void EncryptedPrefs::SetFloat(PrefsKey key, float value) {
    const std::string name = engine::EnumToString(key);
    if (!CanGuard(name)) return;
    _store.SetFloat(name, value);
    WriteRecords(name, "float", FloatValueText(value));
}

std::string EncryptedPrefs::GetString(PrefsKey key, const std::string& defaultValue) const {
    const std::string name = engine::EnumToString(key);
    std::string value = _store.GetString(name, "");
    return Check(name, "string", value) ? value : defaultValue;
}

void EncryptedPrefs::SetString(PrefsKey key, const std::string& value) {
    const std::string name = engine::EnumToString(key);
    if (!CanGuard(name)) return;
    _store.SetString(name, value);
    WriteRecords(name, "string", value);
}

bool EncryptedPrefs::HasKey(PrefsKey key) const {
    return _store.HasKey(engine::EnumToString(key));
}

void EncryptedPrefs::DeleteKey(PrefsKey key) {
    const std::string name = engine::EnumToString(key);
    _store.DeleteKey(name);
    // Records left behind could still match: after a saved int 0, the missing value reads as 0,
    // its digest agrees, and GetInt would return 0 instead of the caller's default.
    _store.DeleteKey(name + kCheckSuffix);
    _store.DeleteKey(name + kIndexSuffix);
}

void EncryptedPrefs::Clear() {
    _store.DeleteAll();
}

}  // namespace framework
