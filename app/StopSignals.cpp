#include "app/StopSignals.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <iterator>

namespace app {
namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// Written to, these would end the process with no exit files: a closed pipe (the console read by
// `head`) or the file size limit. Ignored, the write fails and is reported like any other.
constexpr int WriteSignals[] = {SIGPIPE, SIGXFSZ};
// A second signal of the same kind this soon after the first is the same request sent twice (as
// `timeout` sends one to the process and one to its group), not a demand to stop at once.
constexpr std::int64_t GraceMilliseconds = 1000;

volatile std::sig_atomic_t g_received = 0;
std::atomic<std::int64_t> g_receivedAt{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "read in a signal handler");
struct sigaction g_previous[std::size(Signals)];
struct sigaction g_previousWrite[std::size(WriteSignals)];

std::int64_t NowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void NoteSignal(int signal) {
    const std::int64_t now = NowMilliseconds();
    if (g_received == 0) {
        g_receivedAt = now;
        g_received = signal;
        return;
    }
    if (now - g_receivedAt < GraceMilliseconds) return;
    // Asked again after the grace period: the run does not stop, so it ends now, by the signal.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

StopSignals::StopSignals() {
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : Signals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &action, &g_previous[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (size_t i = 0; i < std::size(WriteSignals); ++i)
        sigaction(WriteSignals[i], &ignore, &g_previousWrite[i]);
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &g_previous[i], nullptr);
    for (size_t i = 0; i < std::size(WriteSignals); ++i)
        sigaction(WriteSignals[i], &g_previousWrite[i], nullptr);
}

int StopSignals::Received() {
    return g_received;
}

std::string StopSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        case SIGQUIT:
            return "SIGQUIT";
    }
    return "signal " + std::to_string(signal);
}

}  // namespace app
