#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"

namespace framework::ConvertExtensions {

/// 1 for true, 0 for false.
constexpr int ToInt(bool value) {
    return value ? 1 : 0;
}
/// True for any non-zero value.
constexpr bool ToBool(int value) {
    return value != 0;
}

/// The member named exactly `value`; std::invalid_argument when there is none.
template <engine::NamedEnum T>
T StringToEnum(std::string_view value) {
    if (auto member = engine::EnumFromString<T>(value)) return *member;
    throw std::invalid_argument("Requested value '" + std::string(value) + "' was not found.");
}

}  // namespace framework::ConvertExtensions
