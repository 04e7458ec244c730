#pragma once
// The program: one world, the first scene, the frame loop until a stop condition, and the files
// and statistics the flags ask for at exit.
#include <memory>

#include "app/AppOptions.h"
#include "app/FrameStats.h"

namespace engine {
class World;
}

namespace app {

class App {
public:
    explicit App(AppOptions options) : _options(std::move(options)) {}

    /// Runs to the end; returns the process exit code: the one a quit request gave (0 by default),
    /// 2 for bad input, 1 for other failures.
    int Run();

private:
    /// Whether this run gets a window; decides (and says) when it falls back to headless.
    bool OpenWindow();
    void RunFrames(engine::World& world, bool headless);
    void WriteExitFiles(engine::World& world) const;

    AppOptions _options;
    FrameStats _stats;
};

}  // namespace app
