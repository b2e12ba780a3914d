#pragma once

/// Parses the command line and runs the chosen subcommand; returns the process exit code
/// (0 success, 1 failure, 2 usage error).
int RunCommandLine(int argc, char** argv);
