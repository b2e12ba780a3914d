/*
 * Installs the fatal-signal log first, so that it covers the whole command run.
 */
#include "app/Cli.h"
#include "app/FatalSignals.h"

int main(int argc, char** argv) {
    InstallFatalSignalLog();
    return RunCommandLine(argc, argv);
}
