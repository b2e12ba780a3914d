#include "app/Cli.h"

int RunCommandLine(int, char**) { return 0; }
