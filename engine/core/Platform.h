#pragma once
// The few facts and hooks in which the platforms differ below the window, sound and service back
// ends: whether worker threads exist, whether a window's GL context may be replaced, how saved
// files reach lasting storage, and the clock that times a frame's work, and where log lines show.
// Platform.native.cpp holds the desktop's and the headless runs' side, Platform.web.cpp the browser's.
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {
enum class LogLevel;
struct ScreenInsets;
}  // namespace engine

namespace engine::platform {

/// Writes one log line where the platform shows them: standard error, or the browser's console
/// at the line's level; false when it could not be written.
bool WriteLogLine(LogLevel level, std::string_view text);

/// Worker threads can be started (a browser page without shared memory has none: work meant for
/// one runs on the main thread when it is needed).
bool HasWorkerThreads();

/// A window may be closed and opened again with other settings (a page has one canvas, and a
/// second context would replace the first).
bool CanReplaceWindow();

/// Files in the save folder have changed. A desktop writes them straight to disk; the browser's
/// save folder lives in memory and is copied to IndexedDB shortly after.
void SaveFolderChanged();

/// Who to call when the page asks the program to stop as a player's quit would (the frame in
/// progress finishes, then the run ends normally). A desktop program is stopped by its window or
/// by a signal instead, so there the handler is never called.
void SetStopRequestHandler(std::function<void()> handler);

/// Milliseconds of processor time of the calling thread where the platform counts it, else of
/// wall-clock time: what a frame's work cost.
double WorkClockMilliseconds();

/// Density-independent units (dp) per logical point where the platform defines it (the browser's
/// CSS pixel is one dp), else 0: the display's reported density decides.
float DpPerPoint();

/// What a notch, rounded corners or system bars take from each edge of the window, in logical
/// points (the page's `env(safe-area-inset-*)`); zero where the platform has no such insets.
ScreenInsets SafeAreaInsetPoints();

/// The process's resident memory in kilobytes, or 0 where the platform does not tell.
int64_t ResidentKilobytes();

}  // namespace engine::platform
