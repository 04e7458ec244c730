#pragma once
// Everything the command line decides. Only the program reads it: it opens the window (size,
// screenshot surface) and passes the rest to what it installs (the input script, the bot, sound).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace app {

struct AppOptions {
    bool headless = false;
    /// Stop after this many frames / simulated seconds; a headless run with neither stops after
    /// DefaultHeadlessFrames.
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    uint64_t seed = 1;
    /// Save folder; empty means the user's data folder.
    std::filesystem::path dataDir;
    std::filesystem::path inputScript;
    /// A bot plays through the joystick (installed with the standard systems).
    bool autoplay = false;
    std::filesystem::path screenshot;
    int64_t screenshotFrame = 0;
    std::filesystem::path stateOut;
    std::filesystem::path dumpObjects;
    bool stats = false;
    std::filesystem::path logFile;
    bool mute = false;
    /// Information lines reach the console too (else only warnings and errors do; --log gets all).
    bool verbose = false;
    bool debugDraw = false;
    /// Window size in points: portrait, scaled down to fit the screen.
    int width = 720;
    int height = 1280;
    /// The 3D scene's pixels per point (--render-scale); none: a window adapts it to the frame
    /// time, and a headless picture keeps the full density.
    std::optional<float> renderDensity;
    /// Emulated safe-area insets in pixels (left, top, right, bottom), as a notched phone has.
    std::optional<std::array<float, 4>> safeArea;

    static constexpr int64_t DefaultHeadlessFrames = 300;
};

}  // namespace app
