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
    IsFirstLaunch = 5,
    /// The player's haptics switch (on unless stored off), saved as the volumes are.
    Vibration = 6
};

enum class PrefsContainerType { Open = 0, Encrypted = 1 };

}  // namespace framework

ENGINE_ENUM_NAMES(framework::PrefsKey, "MasterVolume", "MusicVolume", "CurrentRifle", "Money", "Meat",
                  "IsFirstLaunch", "Vibration");
ENGINE_ENUM_NAMES(framework::PrefsContainerType, "Open", "Encrypted");
