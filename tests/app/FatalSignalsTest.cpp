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
            testing::KilledBySignal(signal), "^tumbleleg: fatal signal [0-9]+ \\(SIG[A-Z]+\\) at [^\n]+ \\| [^\n]+\n$");
    }
}
}  // namespace
