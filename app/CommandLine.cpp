/*
 * Turns the program's arguments into an AppOptions, or into an exit code when the run should end
 * at once. ParseCommandLine ties each flag to a field or a local variable and gives most flags
 * that take a value a validator, which sees the raw text before CLI11 converts it. A validator
 * answers with an empty string to accept and with the reason to refuse. After the parse come the
 * checks a single validator cannot make, and only then are the locals copied into the options.
 * Refusals after or during the parse end in the same one-line message and exit code 2.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace app {
namespace {

// Longer runs than this (31,000 years of simulated time) are no runs: the frame count would
// leave the range of a frame counter.
constexpr double MaxSeconds = 1e12;

/// Whole numbers from `minimum` to `maximum`, read exactly: text past the range is refused rather
/// than wrapped, and so is a sign where none belongs.
template <typename Number>
CLI::Validator WholeNumber(Number minimum, Number maximum = std::numeric_limits<Number>::max()) {
    // The empty description at the end adds nothing to the flag's type in the help, so only the
    // type_name given at the flag is shown there.
    return CLI::Validator(
        [minimum, maximum](std::string& text) -> std::string {
            Number value{};
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            const std::string range =
                "a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum);
            // Each test catches its own case: "12x" stops before the end, and 16385 for a maximum
            // of 16384 parses but is out of range. A number too large for the type leaves value at
            // 0, which a minimum of 0 would accept, so the error code has to be tested as well.
            if (text.empty() || error != std::errc() || stop != end || value < minimum || value > maximum)
                return "must be " + range;
            return {};
        },
        "");
}

/// Seconds: a finite number from 0 to MaxSeconds.
CLI::Validator Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // For an empty text strtod returns 0 with end at the start, which is also the end of
            // the text, so emptiness needs its own test. "10s" stops at the s. strtod also reads
            // "inf" and "nan", and NaN compares false with both bounds, so isfinite is what
            // refuses it.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0 ||
                value > MaxSeconds)
                return "must be a number of seconds from 0 to 1e12";
            return {};
        },
        "");
}

/// A path flag given an empty path would be silently ignored.
CLI::Validator NotEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; }, "");
}

// The width of --help's first column, the flags' and the controls' alike.
constexpr int HelpColumn = 28;

/// What --help shows after the flags: the controls and where the game saves.
std::string HelpFooter() {
    const std::pair<const char*, const char*> controls[] = {
        {"Drag (mouse or touch)", "walk the hunter with a floating joystick"},
        {"WASD or arrow keys", "walk with the keyboard"},
        {"Click or tap", "shop and settings buttons"},
        {"Escape", "close a shop or the settings, else open the pause menu"},
        {"F11 or Alt+Enter", "full screen on and off"},
        {"Standing still", "aims and shoots by itself"}};
    std::string text = "Controls:\n";
    for (const auto& [control, action] : controls) {
        std::string line = std::string("  ") + control;
        // Pads the label to the column: "Drag (mouse or touch)" with its indent is 23 characters
        // and gets 5 spaces. resize also cuts, so a label may have at most 26 characters, and
        // fewer if a gap is to remain before the action.
        line.resize(HelpColumn, ' ');
        text += line + action + "\n";
    }
    return text + "\nSave folder (prefs.sqlite3, analytics.jsonl; --data-dir DIR uses another):\n  " +
           engine::EscapeControls(engine::PreferenceStore::DefaultSaveFolder().string()) + "\n";
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CLI::App cli("A casual 3D hunting game.", "huntfield");
    cli.set_help_flag("--help", "Print the flags, the controls and the save folder, and exit");
    cli.set_version_flag("--version", std::string("huntfield ") + HUNTFIELD_VERSION,
                         "Print the version and exit");
    cli.get_formatter()->column_width(HelpColumn);
    // The footer is built on every start, not only for --help, so the default save folder is
    // looked up even when --data-dir names another.
    cli.footer(HelpFooter());

    AppOptions options;
    // Zero is a valid limit for both flags, so the value cannot tell "not given" from "given as
    // 0"; the options' count() decides that after the parse.
    int64_t frames = 0;
    double seconds = 0.0;
    // Starting at "auto" makes an absent --render-scale and an explicit "auto" the same: both
    // leave renderDensity empty.
    std::string dataDir, inputScript, screenshot, stateOut, dumpObjects, logFile, renderScale = "auto";
    std::vector<float> safeArea;

    cli.add_flag("--headless", options.headless, "Run without a window, on the simulated clock");
    // The returned pointer belongs to cli; it is kept only to ask later whether the flag was
    // given.
    auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames")
                             ->type_name("N")
                             ->check(WholeNumber<int64_t>(0));
    auto* secondsOption = cli.add_option("--seconds", seconds, "Stop after S seconds of simulated time")
                              ->type_name("S")
                              ->check(Seconds());
    // from_chars takes no minus sign for an unsigned type, so "-1" is refused instead of becoming
    // a huge seed.
    cli.add_option("--seed", options.seed, "Seed of the random numbers (default 1)")
        ->type_name("N")
        ->check(WholeNumber<uint64_t>(0));
    cli.add_option("--data-dir", dataDir, "Save folder (default: see below)")
        ->type_name("DIR")
        ->check(NotEmpty());
    cli.add_option("--input", inputScript,
                   "Play the scripted pointer, keys and joystick in FILE (see README)")
        ->type_name("FILE")
        ->check(NotEmpty());
    cli.add_flag("--autoplay", options.autoplay, "A bot plays through the joystick");
    auto* screenshotOption = cli.add_option("--screenshot", screenshot, "Save a PNG screenshot to FILE")
                                 ->type_name("FILE")
                                 ->check(NotEmpty());
    auto* screenshotFrameOption = cli.add_option("--screenshot-frame", options.screenshotFrame,
                                                 "Frame of the screenshot (default 0; needs --screenshot)")
                                      ->type_name("N")
                                      ->check(WholeNumber<int64_t>(0));
    cli.add_option("--state-out", stateOut,
                   "At exit, write every preference key with its type and value to FILE")
        ->type_name("FILE")
        ->check(NotEmpty());
    cli.add_option("--dump-objects", dumpObjects, "At exit, write the live object tree as JSON to FILE")
        ->type_name("FILE")
        ->check(NotEmpty());
    cli.add_flag("--stats", options.stats,
                 "At exit, print the frame count, frame-time and resident-memory statistics");
    cli.add_option("--log", logFile, "Also write every log line to FILE")
        ->type_name("FILE")
        ->check(NotEmpty());
    cli.add_flag("--mute", options.mute, "No sound");
    cli.add_flag("--verbose", options.verbose,
                 "Also print information lines on the console (warnings and errors always show)");
    cli.add_flag("--debug-draw", options.debugDraw, "Draw colliders and debug shapes");
    cli.add_option("--render-scale", renderScale,
                   "Pixels a point for the 3D scene, from 1 to the screen's density; \"auto\" (the "
                   "default) follows the frame time in a window")
        ->type_name("auto|N")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double value = 0.0;
                if (text == "auto" ||
                    (CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value >= 1.0))
                    return {};
                return "must be \"auto\" or a number of at least 1";
            },
            ""));
    cli.add_option("--width", options.width, "Window width in points (default 720, scaled to fit the screen)")
        ->type_name("PIXELS")
        ->check(WholeNumber<int>(1, 16384));
    cli.add_option("--height", options.height,
                   "Window height in points (default 1280, scaled to fit the screen)")
        ->type_name("PIXELS")
        ->check(WholeNumber<int>(1, 16384));
    // The delimiter splits "0,44,0,34" into four values, and the range check sees each one by
    // itself. With expected(4) any other count is a parse error, so safeArea holds either four
    // values or none.
    auto* safeAreaOption =
        cli.add_option("--safe-area", safeArea,
                       "Emulate a notched phone: pixels the notch and system bars take from each edge")
            ->type_name("L,T,R,B")
            ->delimiter(',')
            ->expected(4)
            ->check(CLI::Range(0.f, 10000.f));

    // One line for a bad flag: what was wrong and where to look, not the whole list.
    const auto refuse = [](const std::string& reason) {
        // The reason can repeat what the user typed, so it goes through EscapeControls before it
        // reaches the terminal.
        std::cerr << "huntfield: " << engine::EscapeControls(reason) << "; see --help\n";
        return CommandLine{std::nullopt, 2};
    };
    // CLI11 reports --help and --version as exceptions derived from ParseError. Their handlers
    // must stay above the general one, or asking for help would end as a bad flag with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
        return refuse(error.what());
    }
    // The default frame is 0, so only count() can show that --screenshot-frame was given without a
    // file.
    if (screenshotFrameOption->count() && !screenshotOption->count())
        return refuse("--screenshot-frame needs --screenshot");

    if (framesOption->count()) options.frames = frames;
    if (secondsOption->count()) options.seconds = seconds;
    // NaN compares false with both ends of a range, so a range test alone does not stop it.
    // Without the flag the vector is empty and the loop does nothing.
    for (const float inset : safeArea)
        if (!std::isfinite(inset)) return refuse("--safe-area: each inset must be a number of pixels");
    if (safeAreaOption->count())
        options.safeArea = std::array{safeArea[0], safeArea[1], safeArea[2], safeArea[3]};
    // NotEmpty has refused explicit empty paths, so an empty path from here on means the flag was
    // not given.
    options.dataDir = dataDir;
    options.inputScript = inputScript;
    options.screenshot = screenshot;
    options.stateOut = stateOut;
    options.dumpObjects = dumpObjects;
    options.logFile = logFile;
    if (renderScale != "auto") options.renderDensity = std::stof(renderScale);
    return {options, 0};
}

}  // namespace app
