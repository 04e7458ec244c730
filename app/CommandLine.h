#pragma once
#include <optional>

#include "app/AppOptions.h"

namespace app {

/// The command line's outcome: options to run with, or the exit code when the program should stop
/// at once (0 after --help or --version, 2 after a bad flag, with one line saying why).
struct CommandLine {
    std::optional<AppOptions> options;
    int exitCode = 0;
};

/// Parses the flags; prints the help, the version or the error line itself.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace app
