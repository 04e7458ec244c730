#pragma once
// A typed key-value store over the engine's preference store, keyed by PrefsKey member names.
#include <string>

#include "engine/core/Guarded.h"
#include "framework/core/IJsonConverter.h"
#include "framework/data/PrefsKey.h"

namespace framework {

class IPrefsManager {
public:
    virtual ~IPrefsManager() = default;

    virtual IJsonConverter& JsonConverter() const = 0;
    virtual int GetInt(PrefsKey key) const { return GetInt(key, 0); }
    virtual int GetInt(PrefsKey key, int defaultValue) const = 0;
    virtual void SetInt(PrefsKey key, int value) = 0;
    virtual float GetFloat(PrefsKey key) const { return GetFloat(key, 0.f); }
    virtual float GetFloat(PrefsKey key, float defaultValue) const = 0;
    virtual void SetFloat(PrefsKey key, float value) = 0;
    virtual std::string GetString(PrefsKey key) const { return GetString(key, ""); }
    virtual std::string GetString(PrefsKey key, const std::string& defaultValue) const = 0;
    virtual void SetString(PrefsKey key, const std::string& value) = 0;
    virtual bool HasKey(PrefsKey key) const = 0;
    virtual void DeleteKey(PrefsKey key) = 0;
    /// Deletes every key of the whole preference store.
    virtual void Clear() = 0;

    /// The object stored as JSON under the key. The plain store logs a failure and returns the
    /// zero value; the guarded store lets the converter's error through.
    template <class T>
    T Get(PrefsKey key) const {
        const std::string text = GetString(key);
        if (!CatchesJsonErrors()) return text.empty() ? T{} : JsonConverter().template Deserialize<T>(text);
        T value{};
        engine::Guarded("reading a stored object",
                        [&] { value = JsonConverter().template Deserialize<T>(text); });
        return value;
    }

    /// As Get, but `defaultValue` when nothing is stored; bad text still gives the zero value.
    template <class T>
    T Get(PrefsKey key, const T& defaultValue) const {
        if (GetString(key, "").empty()) return defaultValue;
        return Get<T>(key);
    }

    template <class T>
    void Set(PrefsKey key, const T& value) {
        SetString(key, JsonConverter().Serialize(value));
    }

protected:
    virtual bool CatchesJsonErrors() const = 0;
};

}  // namespace framework
