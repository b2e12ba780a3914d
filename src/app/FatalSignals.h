#pragma once

/// Makes a crash leave a trace: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT the process writes one line to
/// stderr, "tumbleleg: fatal signal N (NAME) in version V at" followed by the stack, frame after frame, and then dies
/// of the same signal as it would have without the handler. The handler runs on a stack of its own, so that a stack
/// overflow is reported too. Install once, at start-up, on the main thread.
void InstallFatalSignalLog();
