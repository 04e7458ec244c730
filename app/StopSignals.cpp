/*
 * Catches the stop signals in a handler that stores the number in a global, which Received polls.
 * That global and the saved handlers are shared by the whole process, so only one StopSignals may
 * live at a time.
 */
#include "app/StopSignals.h"

#include <signal.h>

#include <csignal>
#include <iterator>

namespace app {
namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// A volatile sig_atomic_t is a type that a signal handler may write.
volatile std::sig_atomic_t g_received = 0;
// Entry i holds the earlier handler of Signals[i].
struct sigaction g_previous[std::size(Signals)];

void NoteSignal(int signal) {
    g_received = signal;
}

}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in, so that a signal arriving during installation is kept.
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // Back to the default after the first: a second signal ends a run that does not stop.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &action, &g_previous[i]);
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &g_previous[i], nullptr);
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
