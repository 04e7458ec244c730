#pragma once
// Which parts of its group's layer a stream ignores. The master layer always applies.
#include <cstdint>

#include "engine/core/Reflection.h"

namespace framework {

enum class OverrideAudioSettingsFlag : uint8_t { None = 0, Volume = 1, Mute = 2, Pause = 4 };

constexpr OverrideAudioSettingsFlag operator|(OverrideAudioSettingsFlag a, OverrideAudioSettingsFlag b) {
    return static_cast<OverrideAudioSettingsFlag>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

/// True when `flags` contains every bit of `flag`.
constexpr bool HasFlag(OverrideAudioSettingsFlag flags, OverrideAudioSettingsFlag flag) {
    return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

}  // namespace framework

/// In data files: a number, or member names joined by ", " ("Volume, Mute"); written as names.
template <>
struct engine::FieldCodec<framework::OverrideAudioSettingsFlag>
    : engine::CopyByValue<framework::OverrideAudioSettingsFlag> {
    static void Read(const Value& v, framework::OverrideAudioSettingsFlag& out, ReadContext& c);
    static Value Write(const framework::OverrideAudioSettingsFlag& v, WriteContext&);
};
