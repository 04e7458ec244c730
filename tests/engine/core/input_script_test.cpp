/*
 * Tests scripted input from text to effect: ParseInputScript turns lines into commands,
 * LoadInputScript does the same from a file within size limits, and ScriptedInput plays the
 * commands into a World's input. Faults surface as a DataError, and the tests compare its whole
 * message, so the wording, file name and line number are all fixed here. The last test steps a
 * world one frame at a time, since each command takes effect on the frame its line names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

// Returns the message of the DataError that the call throws. A call that throws nothing gives "no
// error", which matches no expected message, so a wrongly accepted script fails its case. Other
// exception types pass through and fail the test.
template <class F>
std::string DataErrorOf(F&& load) {
    try {
        load();
    } catch (const DataError& error) {
        return error.what();
    }
    return "no error";
}

TEST(InputScript, ParsesEveryCommandSkippingCommentsAndBlankLines) {
    // Covers the loose layout a script may use: a trailing comment, leading spaces, a tab as
    // separator, two commands on one frame and a last line without a line break. The second
    // argument is the name that error messages would show.
    const InputScript script = ParseInputScript(
        "# a touch drag\n"
        "\n"
        "0 down 10 20.5   # pressed\n"
        "  2\tmove -3 40\n"
        "3 up\n"
        "3 key Escape\n"
        "7 joystick 0.5 -1\n"
        "9 joystick 0 0",
        "drag.txt");
    // Eight lines give six commands, because the comment and the blank line produce none.
    ASSERT_EQ(script.commands.size(), 6u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].kind, InputCommandKind::Down);
    EXPECT_EQ(c[0].frame, 0);
    EXPECT_EQ(c[0].point, glm::vec2(10.f, 20.5f));
    EXPECT_EQ(c[1].kind, InputCommandKind::Move);
    EXPECT_EQ(c[1].point, glm::vec2(-3.f, 40.f));
    EXPECT_EQ(c[2].kind, InputCommandKind::Up);
    EXPECT_EQ(c[3].kind, InputCommandKind::Key);
    EXPECT_EQ(c[3].key, Key::Escape);
    EXPECT_EQ(c[4].kind, InputCommandKind::Joystick);
    EXPECT_EQ(c[4].point, glm::vec2(0.5f, -1.f));
    EXPECT_EQ(c[5].frame, 9);
    EXPECT_EQ(c[5].point, glm::vec2(0.f));
}

TEST(InputScript, MalformedLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"# header\n\n5", "s.txt:3: expected a frame number and a command"},
        {"x down 1 2", "s.txt:1: bad frame number \"x\" (expected a whole number from 0)"},
        {"-1 up", "s.txt:1: bad frame number \"-1\" (expected a whole number from 0)"},
        {"1.5 up", "s.txt:1: bad frame number \"1.5\" (expected a whole number from 0)"},
        {"0 jump", "s.txt:1: unknown command \"jump\" (expected down, move, up, key or joystick)"},
        {"0 down 1", "s.txt:1: down takes 2 arguments (X Y), got 1"},
        {"0 move 1 2 3", "s.txt:1: move takes 2 arguments (X Y), got 3"},
        {"0 down 1 y", "s.txt:1: bad number \"y\""},
        {"0 down 1 nan", "s.txt:1: bad number \"nan\""},
        {"0 down 3e38 5", "s.txt:1: pointer position must be within -1000000..1000000 pixels"},
        {"0 down 1 2\n1 move 7 -1e39", "s.txt:2: pointer position must be within -1000000..1000000 pixels"},
        {"0 up now", "s.txt:1: up takes 0 arguments (no arguments), got 1"},
        {"0 key", "s.txt:1: key takes 1 argument (NAME), got 0"},
        {"0 key fire", "s.txt:1: unknown key \"fire\""},
        {"0 joystick 1.5 0", "s.txt:1: joystick axes must be within -1..1"},
        {"4 up\n2 up", "s.txt:2: frames must not go backwards (frame 2 after frame 4)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataErrorOf([&] { ParseInputScript(c.text, "s.txt"); }), c.message) << c.text;
}

TEST(InputScript, TextFromTheFileIsShownSafely) {
    // A byte order mark starts the first line harmlessly.
    EXPECT_EQ(ParseInputScript("\xef\xbb\xbf"
                               "0 up\n",
                               "s.txt")
                  .commands.size(),
              1u);
    struct Case {
        std::string text;
        std::string message;
    };
    // Control bytes from the script must appear as visible \x escapes. The 3000-letter key stays
    // under the 4096-byte line limit, so it reaches the key lookup, and the message then quotes
    // its first 64 bytes with "..." after the closing quote.
    const std::vector<Case> cases = {
        {"0 \x1b[2J\x1b]0;owned\x07 1 2",
         "s.txt:1: unknown command \"\\x1b[2J\\x1b]0;owned\\x07\" (expected down, move, up, key or "
         "joystick)"},
        {"0 key \x1b[31m", "s.txt:1: unknown key \"\\x1b[31m\""},
        {"\x7f\x01 up", "s.txt:1: bad frame number \"\\x7f\\x01\" (expected a whole number from 0)"},
        {"0 key " + std::string(3000, 'k'), "s.txt:1: unknown key \"" + std::string(64, 'k') + "\"..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataErrorOf([&] { ParseInputScript(c.text, "s.txt"); }), c.message);

    // Whatever a message quotes, the log shows no control byte: a line break cannot forge a line.
    LogCapture log;
    // The literal is split after \x07 because the next letter, c, is also a hex digit.
    Log::Error(
        "a\x1b[2Jb\x07"
        "c\nsecond line\tend");
    EXPECT_EQ(log.Lines().back().text, "a\\x1b[2Jb\\x07c\\nsecond line\\tend");
    // Each character here takes two bytes, so a limit of 3 falls inside the second one. The cut
    // moves back and keeps 2 bytes.
    EXPECT_EQ(QuoteToken("\xc3\xa9\xc3\xa9", 3), "\"\xc3\xa9\"...") << "never cut inside a character";
    EXPECT_EQ(QuoteToken("line\nbreak"), "\"line\\nbreak\"");
}

TEST(InputScript, AnythingButABoundedRegularFileIsADataErrorNamingIt) {
    testing_support::ScratchFolder folder;
    const std::string root = folder.Path().generic_string();
    // The overlong line comes second, so the expected message also shows that line counting works
    // for this error.
    std::ofstream(folder.Path() / "long.txt") << "0 up\n1 key " << std::string(5000, 'x') << "\n";
    {
        // The inner scope closes the stream, so everything is on disk before the file is loaded.
        std::ofstream huge(folder.Path() / "huge.txt");
        const std::string line = "0 up\n";
        // The limit is 64 << 20 = 67108864 bytes. Lines of 5 bytes are written until the total
        // passes it: 13421773 lines make 67108865 bytes, one over the limit.
        for (size_t written = 0; written <= (64u << 20); written += line.size())
            huge << line;
    }
    std::filesystem::create_directory(folder.Path() / "folder.txt");
    struct Case {
        std::string path;
        std::string message;
    };
    // /dev/zero never ends, so it has to be refused for what it is rather than by reading until a
    // limit is met.
    const Case cases[] = {
        {"/nonexistent/input.txt", "/nonexistent/input.txt: file not found"},
        {"/dev/zero", "/dev/zero: cannot read the input script: it is a device"},
        {root + "/folder.txt", root + "/folder.txt: cannot read the input script: it is a folder"},
        {root + "/long.txt", root + "/long.txt:2: line longer than 4096 bytes"},
        {root + "/huge.txt", root + "/huge.txt: the input script is larger than the limit of 67108864 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataErrorOf([&] { LoadInputScript(c.path); }), c.message);
}

// What the world's input reads after each frame of a script.
TEST(ScriptedInput, FeedsTheWorldInputFrameByFrame) {
    World world;
    // The system is added before the first RunFrame, so the first call plays frame 0 and each
    // later call the next number.
    world.AddSystem<ScriptedInput>(
        ParseInputScript("0 down 10 20\n"
                         "1 key w\n"
                         "1 joystick 0.5 -1\n"
                         "2 move 30 40\n"
                         "3 up\n"
                         "3 key w\n"
                         "4 key w\n"
                         "5 joystick 0 0\n",
                         "script"));
    const Input& input = world.GetInput();

    world.RunFrame(1.0 / 60);  // frame 0
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(10.f, 20.f));
    EXPECT_FALSE(input.HeldJoystick());

    world.RunFrame(1.0 / 60);  // frame 1
    // PointerDown reports only the frame of the press, while PointerHeld lasts until the "up" on
    // frame 3.
    EXPECT_FALSE(input.PointerDown());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_TRUE(input.KeyPressed(Key::W));
    // An assertion that stops the test, because the next line dereferences the optional value.
    ASSERT_TRUE(input.HeldJoystick());
    EXPECT_EQ(*input.HeldJoystick(), glm::vec2(0.5f, -1.f));

    world.RunFrame(1.0 / 60);  // frame 2: the key was a tap; the joystick stays held
    EXPECT_FALSE(input.KeyPressed(Key::W));
    EXPECT_FALSE(input.KeyHeld(Key::W));
    EXPECT_EQ(input.PointerPosition(), glm::vec2(30.f, 40.f));
    ASSERT_TRUE(input.HeldJoystick());

    world.RunFrame(1.0 / 60);  // frame 3
    // The "up" and the key tap share frame 3, and both must show after the same RunFrame.
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(input.KeyPressed(Key::W));

    world.RunFrame(1.0 / 60);  // frame 4: pressed on consecutive frames, pressed again
    EXPECT_TRUE(input.KeyPressed(Key::W));
    // The joystick was set on frame 1 and no line has repeated it since, so it keeps its value
    // until a later joystick command.
    ASSERT_TRUE(input.HeldJoystick());

    world.RunFrame(1.0 / 60);  // frame 5
    // "joystick 0 0" lets go of the stick: the value becomes absent, not a held (0, 0).
    EXPECT_FALSE(input.HeldJoystick());
    EXPECT_FALSE(input.KeyHeld(Key::W));
}

}  // namespace
}  // namespace engine
