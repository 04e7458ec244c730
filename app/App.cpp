#include "app/App.h"

#include <ctime>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/AssetRoot.h"
#include "app/FileLogSink.h"
#include "app/ObjectDump.h"
#include "app/StateFile.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"

namespace app {
namespace {

// The application's first scene holds the framework's boot, which sets the frame rate and loads
// the game scene.
constexpr const char* FirstScene = "InitScene";

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

int App::Run() {
    std::optional<FileLogSink> logSink;
    try {
        if (!_options.logFile.empty()) logSink.emplace(_options.logFile);
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return 2;
    }

    if (!_options.screenshot.empty()) {
        engine::Log::Error("screenshots need the renderer, which this build does not have yet");
        return 2;
    }

    std::optional<engine::InputScript> script;
    try {
        if (!_options.inputScript.empty()) script = engine::LoadInputScript(_options.inputScript);
    } catch (const engine::DataError& error) {
        engine::Log::Error(error.what());
        return 2;
    }

    int exitCode = 0;
    try {
        engine::World world({.assetRoot = FindAssetRoot(), .seed = _options.seed});
        if (script) world.AddSystem<engine::ScriptedInput>(std::move(*script));
        world.AddSystem<engine::Preferences>().Store().Open(
            _options.dataDir.empty() ? engine::PreferenceStore::DefaultSaveFolder() : _options.dataDir);
        engine::Log::Info("huntfield " HUNTFIELD_VERSION " started");
        world.LoadScene(FirstScene);

        const bool headless = _options.headless || !OpenWindow();
        RunFrames(world, headless);
        WriteExitFiles(world);
        exitCode = world.ExitCode();
        engine::Log::Info("huntfield stopped after " + std::to_string(world.GetTime().FrameCount()) +
                          " frames");
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return 1;
    }

    if (_options.stats) std::cout << _stats.Report() << std::flush;
    return exitCode;
}

bool App::OpenWindow() {
    // The renderer issue replaces this with the SDL window; every run is headless until then.
    engine::Log::Info("huntfield: no window back end is built yet; running headless");
    return false;
}

void App::RunFrames(engine::World& world, bool headless) {
    std::optional<int64_t> frameLimit = _options.frames;
    if (headless && !frameLimit && !_options.seconds) frameLimit = AppOptions::DefaultHeadlessFrames;

    double simulatedSeconds = 0.0;
    for (int64_t frame = 0;; ++frame) {
        if (frameLimit && frame >= *frameLimit) break;
        // A small tolerance, so that 10 s at 60 frames a second is 600 frames despite rounding.
        if (_options.seconds && simulatedSeconds + 1e-9 >= *_options.seconds) break;

        const double frameSeconds = 1.0 / world.GetTime().TargetFrameRate();
        const double start = ThreadCpuMilliseconds();
        world.RunFrame(frameSeconds);
        _stats.Add(ThreadCpuMilliseconds() - start);
        simulatedSeconds += frameSeconds;

        if (world.QuitRequested() || world.GetInput().KeyPressed(engine::Key::Escape)) break;
    }
}

void App::WriteExitFiles(engine::World& world) const {
    if (!_options.dumpObjects.empty()) WriteObjectDump(_options.dumpObjects, world);
    if (!_options.stateOut.empty()) WriteStateFile(_options.stateOut, engine::Preferences::Of(world));
}

}  // namespace app
