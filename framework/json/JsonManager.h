#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/JsonClient.h"

namespace framework {

/// Holds the JSON back end chosen in the settings, for the whole run.
class JsonManager final : public engine::Component {
public:
    static JsonManager* Instance() { return _instance.Get(); }

    void Awake() override;

    /// The back end from the settings; none when the settings name none.
    JsonClient* GetJsonClient() const { return _jsonClient.Get(); }
    /// The back end, or the stand-in whose every call raises "No JSON back end configured".
    IJsonConverter& Converter() const;

    template <class T>
    std::string Serialize(const T& obj) const {
        return Converter().Serialize(obj);
    }
    template <class T>
    T Deserialize(std::string_view json) const {
        return Converter().template Deserialize<T>(json);
    }

private:
    static engine::Ref<JsonManager> _instance;
    engine::Ref<JsonClient> _jsonClient;
};

}  // namespace framework
