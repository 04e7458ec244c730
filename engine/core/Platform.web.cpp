#include "engine/core/Platform.h"

#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"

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

}  // namespace

void WriteLogLine(LogLevel level, std::string_view text) {
    const int severity = level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0;
    ConsoleWrite(severity, std::string(text).c_str());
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

}  // namespace engine::platform
