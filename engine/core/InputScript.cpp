/*
 * Turns a text script into frame-numbered input commands and plays them into the world's Input.
 * Loading reads the whole file, the parser cuts it into lines and tokens, and each line with
 * tokens becomes one command; the first bad line throws, so no partial script comes out. Playback
 * keeps a cursor into the commands and a frame counter that rises by one per OnInput call. OnInput
 * must therefore run once per frame, and after Input::BeginFrame, which would otherwise clear the
 * presses just made.
 */
#include "engine/core/InputScript.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/FileRead.h"
#include "engine/core/Finite.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Far beyond any hand-written or recorded script; a file past these is not a script.
constexpr size_t kMaxLineBytes = 4096;
constexpr size_t kMaxScriptBytes = 64u << 20;

// Converts the tokens of one line and reports errors against that line. It only views the source
// name, which must outlive it.
struct LineReader {
    std::string_view source;
    int line;

    // Gives messages such as "demo.txt:3: joystick axes must be within -1..1".
    [[noreturn]] void Fail(const std::string& reason) const {
        throw DataError(std::string(source) + ":" + std::to_string(line) + ": " + reason);
    }

    int64_t Frame(std::string_view token) const {
        int64_t frame = 0;
        auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), frame);
        // The whole token must be used up: "12" gives 12, while "12x" stops at the x and fails. A
        // value too large for int64_t comes back as an error.
        if (error != std::errc() || end != token.data() + token.size() || frame < 0)
            Fail("bad frame number " + QuoteToken(token) + " (expected a whole number from 0)");
        return frame;
    }

    float Number(std::string_view token) const {
        double number = 0.0;
        auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
        // from_chars also accepts "inf" and "nan", so finiteness is tested separately.
        if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(number))
            Fail("bad number " + QuoteToken(token));
        return static_cast<float>(number);
    }

    void Arguments(std::string_view command, const std::vector<std::string_view>& args, size_t count,
                   std::string_view usage) const {
        // The exact count is also what makes reading args[0] and args[1] in ParseCommand valid.
        if (args.size() != count)
            Fail(std::string(command) + " takes " + std::to_string(count) + " argument" +
                 (count == 1 ? "" : "s") + " (" + std::string(usage) + "), got " +
                 std::to_string(args.size()));
    }
};

// Splits at whitespace, which includes the carriage return of a Windows line ending. The tokens
// are views into the text and live no longer than it does.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        // Trailing blanks leave i equal to start, and no empty token is added.
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

InputCommand ParseCommand(const LineReader& reader, const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) reader.Fail("expected a frame number and a command");
    InputCommand command;
    command.frame = reader.Frame(tokens[0]);
    const std::string_view name = tokens[1];
    // Relies on the size check above, as begin() + 2 would run past the end of a shorter list.
    const std::vector<std::string_view> args(tokens.begin() + 2, tokens.end());
    if (name == "down" || name == "move") {
        reader.Arguments(name, args, 2, "X Y");
        command.kind = name == "down" ? InputCommandKind::Down : InputCommandKind::Move;
        command.point = {reader.Number(args[0]), reader.Number(args[1])};
        if (!WithinCoordinateLimit(command.point))
            reader.Fail("pointer position must be within -" +
                        std::to_string(static_cast<int>(kCoordinateLimit)) + ".." +
                        std::to_string(static_cast<int>(kCoordinateLimit)) + " pixels");
    } else if (name == "up") {
        reader.Arguments(name, args, 0, "no arguments");
        command.kind = InputCommandKind::Up;
    } else if (name == "key") {
        reader.Arguments(name, args, 1, "NAME");
        command.kind = InputCommandKind::Key;
        command.key = KeyFromName(args[0]);
        if (command.key == Key::Unknown) reader.Fail("unknown key " + QuoteToken(args[0]));
    } else if (name == "joystick") {
        reader.Arguments(name, args, 2, "X Y");
        command.kind = InputCommandKind::Joystick;
        command.point = {reader.Number(args[0]), reader.Number(args[1])};
        // Each axis is checked alone, so "1 1" is accepted although its length is 1.41.
        if (std::abs(command.point.x) > 1.f || std::abs(command.point.y) > 1.f)
            reader.Fail("joystick axes must be within -1..1");
    } else {
        reader.Fail("unknown command " + QuoteToken(name) + " (expected down, move, up, key or joystick)");
    }
    return command;
}

}  // namespace

InputScript ParseInputScript(std::string_view text, std::string_view source) {
    // Some editors start UTF-8 files with a byte order mark; it is no part of the first line.
    if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
    InputScript script;
    int lineNumber = 0;
    size_t position = 0;
    // At the end of the text, position becomes size + 1 and the loop stops. Text ending in a
    // newline gives one more empty line, which is skipped.
    while (position <= text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        // Measured before the comment is cut off, so a long comment counts too.
        if (line.size() > kMaxLineBytes)
            LineReader{source, lineNumber}.Fail("line longer than " + std::to_string(kMaxLineBytes) +
                                                " bytes");

        // "5 down 10 20 # tap" is left as the four tokens 5, down, 10 and 20; a line with only a
        // comment has none.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> tokens = Tokens(line);
        if (tokens.empty()) continue;

        const LineReader reader{source, lineNumber};
        InputCommand command = ParseCommand(reader, tokens);
        // Commands are applied in one pass, so a frame that goes back would never run.
        if (!script.commands.empty() && command.frame < script.commands.back().frame)
            reader.Fail("frames must not go backwards (frame " + std::to_string(command.frame) +
                        " after frame " + std::to_string(script.commands.back().frame) + ")");
        // Equal frames are allowed, and their commands run in the order written.
        script.commands.push_back(command);
    }
    return script;
}

InputScript LoadInputScript(const std::filesystem::path& path) {
    // The file's text is a temporary that lives until the parser has returned, long enough for the
    // token views.
    return ParseInputScript(ReadWholeFile(path, "input script", kMaxScriptBytes), path.string());
}

void ScriptedInput::OnInput(World& world) {
    Input& input = world.GetInput();
    // A scripted key is a tap: pressed on its frame, released on the next.
    for (Key key : _tappedKeys)
        input.ReleaseKey(key);
    // Releasing before this frame's commands matters: with space tapped on frames 3 and 4, the
    // release on 4 lets PressKey count a fresh press.
    _tappedKeys.clear();

    const auto& commands = _script.commands;
    // Looks only at the next command, which is enough because the parser keeps frames in order.
    // With commands on frames 0, 0 and 7, the first two run together and the cursor then waits for
    // 7.
    for (; _next < commands.size() && commands[_next].frame == _frame; ++_next) {
        const InputCommand& command = commands[_next];
        switch (command.kind) {
            case InputCommandKind::Down:
                input.PressPointer(command.point);
                break;
            case InputCommandKind::Move:
                input.MovePointer(command.point);
                break;
            case InputCommandKind::Up:
                input.ReleasePointer();
                break;
            case InputCommandKind::Key:
                input.PressKey(command.key);
                _tappedKeys.push_back(command.key);
                break;
            case InputCommandKind::Joystick:
                // Zero axes let go of the joystick instead of holding it centred, so HeldJoystick
                // becomes empty.
                if (command.point == glm::vec2(0.f)) {
                    _joystick.reset();
                    input.HoldJoystick(std::nullopt);
                } else {
                    // Handed to the input after the loop, so the last joystick command of a frame
                    // decides.
                    _joystick = command.point;
                }
                break;
        }
    }
    // Held on every frame, so that a back end clearing the joystick each frame cannot drop it.
    if (_joystick) input.HoldJoystick(_joystick);
    // Advances even when no command ran, as script frames count calls and not commands.
    ++_frame;
}

}  // namespace engine
