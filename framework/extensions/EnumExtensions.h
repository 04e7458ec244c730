#pragma once
#include "engine/core/Enum.h"

namespace framework::EnumExtensions {

/// The number of named members of the enumeration.
template <engine::NamedEnum T>
constexpr int GetEnumElementsCount() {
    return engine::EnumCount<T>();
}

/// The number of named members of `value`'s enumeration.
template <engine::NamedEnum T>
constexpr int GetEnumElementsCount(T) {
    return engine::EnumCount<T>();
}

}  // namespace framework::EnumExtensions
