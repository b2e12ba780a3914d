#include "app/FatalSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {
// A crash dies of its own signal, after one line that names it and carries the stack down to the crashing function.
TEST(FatalSignalsTest, AFatalSignalLogsOneLineWithTheStackAndStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                InstallFatalSignalLog();
                std::raise(signal);
            },
            testing::KilledBySignal(signal),
            "^tumbleleg: fatal signal [0-9]+ \\(SIG[A-Z]+\\) in version [0-9.]+ at [^\n]+ \\| [^\n]+\n$");
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// Every call keeps a frame, so the recursion overflows the stack rather than looping.
int Recurse(int depth) {
    volatile char frame[512];
    frame[0] = char(depth);
    return depth < 0 ? 0 : Recurse(depth + 1) + frame[0];
}

// Address Sanitizer reports a stack overflow itself, before any handler of ours.
TEST(FatalSignalsTest, AStackOverflowStillLogsItsLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallFatalSignalLog();
            Recurse(1);
        },
        testing::KilledBySignal(SIGSEGV), "^tumbleleg: fatal signal 11 \\(SIGSEGV\\) in version [0-9.]+ at ");
}
#endif
}  // namespace
