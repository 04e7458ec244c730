#include "engine/core/Platform.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "engine/core/Screen.h"

namespace engine::platform {

bool WriteLogLine(LogLevel, std::string_view text) {
    return std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data()) >= 0;
}

// Only the browser's side keeps the handler; the by-value parameter is the seam's.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void SetStopRequestHandler(std::function<void()>) {}

bool HasWorkerThreads() {
    return true;
}

bool CanReplaceWindow() {
    return true;
}

float DpPerPoint() {
    return 0.f;
}

ScreenInsets SafeAreaInsetPoints() {
    return {};  // a desktop window has no notch; --safe-area emulates one
}

void SaveFolderChanged() {}

double WorkClockMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

int64_t ResidentKilobytes() {
    // The second figure of /proc/self/statm is the resident page count.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

}  // namespace engine::platform
