#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace app {
namespace {

/// Rejects numbers below `minimum` with a short message; text that is no number is left for the
/// option's own conversion to report.
CLI::Validator AtLeast(int minimum) {
    return CLI::Validator(
        [minimum](std::string& text) -> std::string {
            double value = 0.0;
            if (!CLI::detail::lexical_cast(text, value) || value >= minimum) return {};
            return "must be at least " + std::to_string(minimum);
        },
        "");
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CLI::App cli("A casual 3D hunting game.", "huntfield");
    cli.set_version_flag("--version", std::string("huntfield ") + HUNTFIELD_VERSION,
                         "Print the version and exit");

    AppOptions options;
    int64_t frames = 0;
    double seconds = 0.0;
    std::string dataDir, inputScript, screenshot, stateOut, dumpObjects, logFile;
    std::vector<float> safeArea;

    cli.add_flag("--headless", options.headless, "Run without a window, on the simulated clock");
    auto* framesOption =
        cli.add_option("--frames", frames, "Stop after N frames")->type_name("N")->check(AtLeast(0));
    auto* secondsOption = cli.add_option("--seconds", seconds, "Stop after S seconds of simulated time")
                              ->type_name("S")
                              ->check(AtLeast(0));
    cli.add_option("--seed", options.seed, "Seed of the random numbers (default 1)")->type_name("N");
    cli.add_option("--data-dir", dataDir, "Save folder (default: the user's data folder)")->type_name("DIR");
    cli.add_option("--input", inputScript,
                   "Play the scripted pointer, keys and joystick in FILE (see README)")
        ->type_name("FILE");
    cli.add_flag("--autoplay", options.autoplay, "A bot plays through the joystick");
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Save a PNG screenshot to FILE")->type_name("FILE");
    cli.add_option("--screenshot-frame", options.screenshotFrame, "Frame of the screenshot (default 0)")
        ->type_name("N")
        ->check(AtLeast(0))
        ->needs(screenshotOption);
    cli.add_option("--state-out", stateOut,
                   "At exit, write every preference key with its type and value to FILE")
        ->type_name("FILE");
    cli.add_option("--dump-objects", dumpObjects, "At exit, write the live object tree as JSON to FILE")
        ->type_name("FILE");
    cli.add_flag("--stats", options.stats,
                 "At exit, print the frame count, frame-time and resident-memory statistics");
    cli.add_option("--log", logFile, "Also write every log line to FILE")->type_name("FILE");
    cli.add_flag("--mute", options.mute, "No sound");
    cli.add_flag("--verbose", options.verbose,
                 "Also print information lines on the console (warnings and errors always show)");
    cli.add_flag("--debug-draw", options.debugDraw, "Draw colliders and debug shapes");
    cli.add_option("--width", options.width, "Window width in points (default 720, scaled to fit the screen)")
        ->type_name("PIXELS")
        ->check(AtLeast(1));
    cli.add_option("--height", options.height,
                   "Window height in points (default 1280, scaled to fit the screen)")
        ->type_name("PIXELS")
        ->check(AtLeast(1));
    auto* safeAreaOption =
        cli.add_option("--safe-area", safeArea,
                       "Emulate a notched phone: pixels the notch and system bars take from each edge")
            ->type_name("L,T,R,B")
            ->delimiter(',')
            ->expected(4)
            ->check(CLI::Range(0.f, 10000.f));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
        std::cerr << "huntfield: " << engine::EscapeControls(error.what()) << "\n\n" << cli.help();
        return {std::nullopt, 2};
    }

    if (framesOption->count()) options.frames = frames;
    if (secondsOption->count()) options.seconds = seconds;
    if (safeAreaOption->count())
        options.safeArea = std::array{safeArea[0], safeArea[1], safeArea[2], safeArea[3]};
    options.dataDir = dataDir;
    options.inputScript = inputScript;
    options.screenshot = screenshot;
    options.stateOut = stateOut;
    options.dumpObjects = dumpObjects;
    options.logFile = logFile;
    return {options, 0};
}

}  // namespace app
