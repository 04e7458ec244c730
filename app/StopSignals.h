#pragma once
// SIGTERM, SIGINT, SIGHUP and SIGQUIT as a normal stop: the handler only notes the signal, and
// the frame loop ends after the frame in progress, so that the store commits and the exit files
// are written as at any other stop. Another stop signal within a second of the first is taken as
// the same request; one after that ends the process at once. SIGPIPE and SIGXFSZ are ignored, so
// that a closed console pipe or the file size limit is a failed write, not a killed process.
#include <string>

namespace app {

class StopSignals {
public:
    /// Installs the handlers; made first thing at start, before any file is opened and before the
    /// window opens (so that SDL keeps them instead of installing its own).
    StopSignals();
    /// Restores the handlers that were in place before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The signal that asked for a stop since the handlers were installed, or 0.
    static int Received();
    /// "SIGTERM", "SIGINT", "SIGHUP" or "SIGQUIT".
    static std::string Name(int signal);
};

}  // namespace app
