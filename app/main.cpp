/*
 * Parses the command line, then registers all types before the app is made and run.
 */
#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Registration.h"

#include <memory>

int main(int argc, char** argv) {
    const app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
    // Without options there is nothing to run, only an exit code to pass on.
    if (!commandLine.options) return commandLine.exitCode;
    app::RegisterAllTypes();
    return app::App::Run(std::make_unique<app::App>(*commandLine.options));
}
