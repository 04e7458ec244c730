/*
 * Converts override flags between their data-file form and the bit mask. Reading takes an integer
 * mask or a comma-separated list of names, while writing gives names only. Both directions share
 * one name table, so a new flag needs an entry there and a wider numeric range.
 */
#include "framework/audio/OverrideAudioSettingsFlag.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

using framework::OverrideAudioSettingsFlag;

// The order here is the order of written names: "Pause, Volume" reads as 4 | 1 = 5 and is written
// back as "Volume, Pause".
constexpr std::array<std::pair<std::string_view, OverrideAudioSettingsFlag>, 3> Members{{
    {"Volume", OverrideAudioSettingsFlag::Volume},
    {"Mute", OverrideAudioSettingsFlag::Mute},
    {"Pause", OverrideAudioSettingsFlag::Pause},
}};

// Strips spaces only; a tab stays part of the name and keeps it from matching.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

}  // namespace

void engine::FieldCodec<OverrideAudioSettingsFlag>::Read(const Value& v, OverrideAudioSettingsFlag& out,
                                                         ReadContext& c) {
    if (v.IsInteger()) {
        const double number = v.AsNumber();
        // 7 is all three bits together, 1 | 2 | 4.
        if (number < 0 || number > 7) c.Fail("override flags must be within 0..7");
        out = static_cast<OverrideAudioSettingsFlag>(static_cast<uint8_t>(number));
        return;
    }
    if (!v.IsString()) c.Fail("expected override flag names or a number");
    auto flags = OverrideAudioSettingsFlag::None;
    std::string_view rest = v.AsString();
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view name = Trim(rest.substr(0, comma));
        // "Volume, Mute" leaves " Mute" for the next pass. A trailing comma leaves nothing and
        // ends the loop, but an empty name before a comma is reported as unknown.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (name == "None") continue;
        bool found = false;
        for (const auto& [member, flag] : Members)
            if (member == name) {
                flags = flags | flag;
                found = true;
            }
        if (!found) c.Fail("unknown override flag \"" + std::string(name) + "\"");
    }
    out = flags;
}

engine::Value engine::FieldCodec<OverrideAudioSettingsFlag>::Write(const OverrideAudioSettingsFlag& v,
                                                                   WriteContext&) {
    std::string names;
    for (const auto& [member, flag] : Members)
        if (HasFlag(v, flag)) names += (names.empty() ? "" : ", ") + std::string(member);
    return Value(names.empty() ? std::string("None") : names);
}
