#pragma once
// The guarded store's private key and salt strings: a setting (the resource
// "EncryptedPrefsSettings"), not constants in the code. They are never logged or stored.
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace framework {

class EncryptedPrefsSettings final : public engine::Asset {
public:
    static constexpr int SaltCount = 10;
    static std::string ResourcesPath() { return "EncryptedPrefsSettings"; }

    std::string privateKey;
    std::vector<std::string> salts;

    /// True when the key has 20 characters and there are ten salts of 8, all letters and digits.
    bool IsValid() const;

    static void Reflect(auto& type) {
        type.Field("privateKey", &EncryptedPrefsSettings::privateKey)
            .Field("salts", &EncryptedPrefsSettings::salts);
    }
};

}  // namespace framework
