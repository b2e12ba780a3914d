/*
 * Checks the log file of a run: where its folder is, how older runs are rotated away, and what
 * reaches the file compared with the console. The log target is shared state in Debug, so a test
 * that starts a log detaches it with an empty path before reading the file.
 */
#include "app/PlayLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PlayLogTest, EachRunLogsToItsOwnFileAndTheLastThreeRunsAreKept) {
    TempFolder state;
    const fs::path folder = state.path() / "tumbleleg";
    for (int run = 1; run <= 4; ++run) {
        StartPlayLog(folder);
        Debug::Log("run " + std::to_string(run));
        std::string error;
        ASSERT_TRUE(Debug::SetLogFile({}, error));
    }
    // The rotated files open with the same line, because each was named tumbleleg.log while its
    // run wrote it. Of four runs, the first has dropped off the end.
    const std::string opening =
        "[info] Tumbleleg " TUMBLELEG_VERSION ", logging to " + (folder / "tumbleleg.log").string();
    EXPECT_EQ(Read(folder / "tumbleleg.log"), opening + "\n[info] run 4\n");
    EXPECT_EQ(Read(folder / "tumbleleg.log.1"), opening + "\n[info] run 3\n");
    EXPECT_EQ(Read(folder / "tumbleleg.log.2"), opening + "\n[info] run 2\n");
    EXPECT_FALSE(fs::exists(folder / "tumbleleg.log.3"));
}

TEST(PlayLogTest, TheFolderIsUnderTheStateHomeElseUnderTheHomeFolder) {
    // The pointer from getenv may go stale once the variable is set again, so the value is copied
    // for the restore at the end.
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string previous = state ? state : "";
    ::setenv("XDG_STATE_HOME", "/tmp/state", 1);
    EXPECT_EQ(PlayLogFolder(), fs::path("/tmp/state/tumbleleg"));
    ::unsetenv("XDG_STATE_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(PlayLogFolder(), fs::path(home) / ".local/state/tumbleleg");
    }
    if (state) ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
}
TEST(PlayLogTest, TheConsoleShowsItsLevelAndAboveWhileTheFileKeepsEveryLine) {
    TempFolder state;
    StartPlayLog(state.path());
    Debug::SetConsoleLevel(LogLevel::Error);  // --quiet
    testing::internal::CaptureStderr();
    Debug::Log("an info line");
    Debug::LogWarning("a warning");
    Debug::LogError("an error");
    const std::string console = testing::internal::GetCapturedStderr();
    std::string error;
    ASSERT_TRUE(Debug::SetLogFile({}, error));
    EXPECT_EQ(console, "[error] an error\n");
    // Searched for rather than compared whole, since StartPlayLog writes its opening line first.
    const std::string file = Read(state.path() / "tumbleleg.log");
    EXPECT_NE(file.find("[info] an info line\n[warning] a warning\n[error] an error\n"), std::string::npos) << file;
}
}  // namespace
