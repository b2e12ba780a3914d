#include "app/FatalSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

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

// The play log ends with the crash line too: a game started from a desktop menu has no terminal to show it.
TEST(FatalSignalsTest, TheLineAlsoEndsTheLogFile) {
    // Forked, not run again: the child writes into the folder this test made.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder folder;
    const std::filesystem::path log = folder.path() / "tumbleleg.log";
    EXPECT_EXIT(
        {
            std::string error;
            if (!Debug::SetLogFile(log, error)) std::abort();
            Debug::Log("racing");
            InstallFatalSignalLog();
            std::raise(SIGABRT);
        },
        testing::KilledBySignal(SIGABRT), "fatal signal");
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    EXPECT_TRUE(text.str().starts_with("[info] racing\ntumbleleg: fatal signal 6 (SIGABRT) in version ")) << text.str();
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
