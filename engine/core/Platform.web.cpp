#include "engine/core/Platform.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine::platform {
namespace {

EM_JS(void, ConsoleWrite, (int severity, const char* text), {
    const line = UTF8ToString(text);
    if (severity >= 2)
        console.error(line);
    else if (severity == 1)
        console.warn(line);
    else
        console.log(line);
});

// The page owns the copy to IndexedDB (it also copies when it is hidden); it gathers the
// changes of a second into one copy.
EM_JS(void, NotifySaveFolderChanged, (), {
    if (Module["onSaveFolderChanged"]) Module["onSaveFolderChanged"]();
});

// The page keeps an invisible element padded by env(safe-area-inset-*) (with viewport-fit=cover,
// the notch's and system bars' share of each edge); its computed padding is the inset in CSS pixels.
EM_JS(double, SafeAreaInset, (int edge), {
    const probe = document.getElementById("safe-area");
    if (!probe) return 0;
    const style = getComputedStyle(probe);
    const value = [ style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom ][edge];
    const pixels = parseFloat(value);
    return isFinite(pixels) && pixels > 0 ? pixels : 0;
});

EM_JS(bool, PageIsHidden, (), { return typeof document != "undefined" && document.hidden; });

// The animation frame already asked for would not come while the page is hidden: the timer-paced
// loop starts with a frame of its own.
EM_JS(void, ScheduleFrameNow, (), { Browser.mainLoop.scheduler(); });

std::function<void()>& StopRequestHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

bool WriteLogLine(LogLevel level, std::string_view text) {
    const int severity = level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0;
    ConsoleWrite(severity, std::string(text).c_str());
    return true;
}

void SetStopRequestHandler(std::function<void()> handler) {
    StopRequestHandler() = std::move(handler);
}

bool HasWorkerThreads() {
    return false;
}

bool CanReplaceWindow() {
    return false;
}

void SaveFolderChanged() {
    NotifySaveFolderChanged();
}

double WorkClockMilliseconds() {
    // A thread's processor time does not advance in wasm; the page's clock is the nearest.
    return emscripten_get_now();
}

float DpPerPoint() {
    return 1.f;
}

ScreenInsets SafeAreaInsetPoints() {
    return {static_cast<float>(SafeAreaInset(0)), static_cast<float>(SafeAreaInset(1)),
            static_cast<float>(SafeAreaInset(2)), static_cast<float>(SafeAreaInset(3))};
}

int64_t ResidentKilobytes() {
    return 0;  // the page's memory is the browser's to count
}

}  // namespace engine::platform

// Called by the page (Module._huntfield_request_stop()) to stop the program as a quit would.
// The page may be hidden (another tab asked for the save), and a hidden page gets no animation
// frames: the frames up to the end are paced by timers instead, which run there too.
extern "C" EMSCRIPTEN_KEEPALIVE void huntfield_request_stop() {
    if (const std::function<void()>& handler = engine::platform::StopRequestHandler()) handler();
    if (engine::platform::PageIsHidden() && emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0) == 0) {
        engine::platform::ScheduleFrameNow();
    }
}
