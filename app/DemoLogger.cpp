/*
 * Starts one endless routine that waits an interval, logs the watched spinner's angle with the
 * game time, and waits again.
 */
#include "app/DemoLogger.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace app {

void DemoLogger::Start() {
    StartRoutine(Report());
}

engine::Routine DemoLogger::Report() {
    for (;;) {
        // Waiting first puts the first line one interval after the start.
        co_await engine::WaitForSeconds{_intervalSeconds};
        char line[160];
        const double seconds = GetWorld().GetTime().TimeSinceStart();
        // Looked up on each pass, so an absent spinner gives the other line.
        if (Spinner* spinner = _spinner.Get())
            std::snprintf(line, sizeof line, "Demo: %.1f s, %s has turned %.0f degrees", seconds,
                          spinner->GetGameObject().Name().c_str(), spinner->TurnedDegrees());
        else
            std::snprintf(line, sizeof line, "Demo: %.1f s, no spinner to watch", seconds);
        engine::Log::Info(line);
    }
}

}  // namespace app
