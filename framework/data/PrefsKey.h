#pragma once
#include "engine/core/Enum.h"

namespace framework {

/// The framework's saved keys; each is stored under its member name exactly.
enum class PrefsKey {
    MasterVolume = 0,
    MusicVolume = 1,
    CurrentRifle = 2,
    Money = 3,
    Meat = 4,
    IsFirstLaunch = 5
};

enum class PrefsContainerType { Open = 0, Encrypted = 1 };

}  // namespace framework

ENGINE_ENUM_NAMES(framework::PrefsKey, "MasterVolume", "MusicVolume", "CurrentRifle", "Money", "Meat",
                  "IsFirstLaunch");
ENGINE_ENUM_NAMES(framework::PrefsContainerType, "Open", "Encrypted");
