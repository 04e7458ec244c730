#pragma once
// Scripted input: a text file of per-frame commands that drives a world's input instead of
// devices, so that headless runs and tests can touch, drag, press keys and hold the joystick.
//
//   # frame command args        (frames count from 0; '#' starts a comment)
//   0   down 100 200            primary pointer pressed at window pixels (origin top-left)
//   5   move 140 200            primary pointer moved
//   9   up                      primary pointer released
//   12  key escape              a key pressed on this frame (engine::KeyFromName names)
//   20  joystick 0.5 -1         joystick held at these axes from this frame on
//   80  joystick 0 0            joystick released
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"
#include "engine/core/WorldSystem.h"

namespace engine {

enum class InputCommandKind { Down, Move, Up, Key, Joystick };

struct InputCommand {
    int64_t frame = 0;
    InputCommandKind kind = InputCommandKind::Up;
    /// Pointer pixels for Down and Move, joystick axes for Joystick.
    glm::vec2 point{0.f};
    Key key = Key::Unknown;
};

/// A parsed script: commands in file order, their frames never decreasing.
struct InputScript {
    std::vector<InputCommand> commands;
};

/// Parses script text; a malformed line throws DataError "<source>:<line>: <reason>".
InputScript ParseInputScript(std::string_view text, std::string_view source);
/// Reads and parses a script file: a regular file of at most 64 MB, lines of at most 4096 bytes.
/// Anything else throws DataError naming the file (and the line).
InputScript LoadInputScript(const std::filesystem::path& path);

/// Feeds a script into the world's input at the start of each frame. The first frame it sees
/// is frame 0 of the script.
class ScriptedInput : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::ScriptedInput;
    explicit ScriptedInput(InputScript script) : _script(std::move(script)) {}

    void OnInput(World& world) override;

private:
    InputScript _script;
    size_t _next = 0;
    int64_t _frame = 0;
    std::optional<glm::vec2> _joystick;
    std::vector<Key> _tappedKeys;  // pressed by the script last frame, released this frame
};

}  // namespace engine
