#pragma once

/// Makes a crash leave a trace: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT the process writes one line to
/// stderr, "tumbleleg: fatal signal N (NAME) at" followed by the stack, frame after frame, and then dies of the
/// same signal as it would have without the handler. Install once, at start-up.
void InstallFatalSignalLog();
