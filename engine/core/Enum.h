#pragma once
// Names of enumeration members, for data files and for stored keys that use the member name.
// Members are numbered 0, 1, 2, ... in the order named.
//
//   enum class ChunkID { Main, Fox };
//   ENGINE_ENUM_NAMES(ChunkID, "Main", "Fox");
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumTraits;  // specialised by ENGINE_ENUM_NAMES

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::names;
};

/// The member name, or the value's decimal digits when it names no member.
template <NamedEnum E>
std::string EnumToString(E value) {
    const auto index = static_cast<long long>(value);
    const auto& names = EnumTraits<E>::names;
    if (index >= 0 && index < static_cast<long long>(std::size(names))) return std::string(names[index]);
    return std::to_string(index);
}

/// The member with exactly this name, or none.
template <NamedEnum E>
std::optional<E> EnumFromString(std::string_view name) {
    const auto& names = EnumTraits<E>::names;
    for (size_t i = 0; i < std::size(names); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

template <NamedEnum E>
constexpr int EnumCount() {
    return static_cast<int>(std::size(EnumTraits<E>::names));
}

}  // namespace engine

#define ENGINE_ENUM_NAMES(E, ...)                                  \
    template <>                                                    \
    struct engine::EnumTraits<E> {                                 \
        static constexpr std::string_view names[] = {__VA_ARGS__}; \
    }
