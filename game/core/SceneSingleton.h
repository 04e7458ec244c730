#pragma once
// The lookup behind the game's scene-wide singletons: the held component while it lives, else
// the first one of its type in the game's world (found again after the game scene reloads,
// when the held one counts as destroyed). The game's world is the one the data manager lives
// in, since every game scene runs beside it.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/data/DataManager.h"

namespace game {

template <class T>
T* FindSceneSingleton(engine::Ref<T>& held) {
    if (T* live = held.Get()) return live;
    framework::DataManager* data = framework::DataManager::Instance();
    held = data ? data->GetWorld().FindObjectOfType<T>() : nullptr;
    return held.Get();
}

}  // namespace game

namespace game {

/// The singleton, or NullReferenceError when the scene has none (as any missing reference).
template <class T>
T& Required(T* singleton) {
    if (!singleton) throw engine::NullReferenceError();
    return *singleton;
}

}  // namespace game
