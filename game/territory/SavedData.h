#pragma once
#include "engine/core/Object.h"
#include "framework/data/DataContainer.h"
#include "framework/data/DataManager.h"

namespace game {

/// The saved money, meat and rifle; throws NullReferenceError when the data manager is missing.
inline framework::DataContainer& SavedData() {
    framework::DataManager* manager = framework::DataManager::Instance();
    if (!manager) throw engine::NullReferenceError();
    return manager->DataContainer();
}

}  // namespace game
