#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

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

/// `stored + change` for a stored amount (money, meat, paid-in progress), which stays a 32-bit
/// value: a negative stored amount counts as none, so that the next gain mends it, and a sum past
/// the 32-bit limit stays at the limit. None when the result would be below zero.
inline std::optional<int> AmountSum(int stored, std::int64_t change) {
    const std::int64_t sum = std::max(stored, 0) + change;
    if (sum < 0) return std::nullopt;
    return static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace game
