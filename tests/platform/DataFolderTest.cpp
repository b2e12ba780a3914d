/*
 * Checks how the data folder is chosen, prepared and used as the boundary for file access. The
 * Resolve tests control the environment through ScopedEnv and compare the resulting paths. The
 * other tests use a fixture that creates a temporary root, makes a folder inside it the current
 * data folder and restores the previous one afterwards. Because the data folder sits one level
 * below the root, a test can place files just outside it. WriteFile and ReadFile use plain
 * streams, so planting and inspecting files does not depend on DataFolder itself.
 */
#include "platform/io/DataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {
fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "datafolder-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer. On failure
    // the result is an empty path, which SetUp checks for.
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// Creates missing parents, so a test can name a nested file directly. The stream is a temporary
// that closes at the end of its statement, so the text is in the file on return.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value unsets the variable, while an empty string sets it to empty; the Resolve table
    // relies on the difference. The old value is copied because a later setenv may invalidate the
    // pointer from getenv.
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        Set(value);
    }
    // An empty m_Old means the variable did not exist before, so it is unset again and not left as
    // an empty string.
    ~ScopedEnv() { Set(m_Old ? m_Old->c_str() : nullptr); }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
        if (value)
            ::setenv(m_Name, value, 1);
        else
            ::unsetenv(m_Name);
    }
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* m_Name;
    std::optional<std::string> m_Old;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Root = MakeTempFolder();
        // With an empty root the data path would be the relative "data", and the folder would be
        // created in the working directory.
        ASSERT_FALSE(m_Root.empty());
        m_Data = m_Root / "data";
        fs::create_directories(m_Data);
        m_Previous = DataFolder::Current();
        DataFolder::SetCurrent(m_Data);
    }
    void TearDown() override {
        // Restored before the tree is removed, so the current folder does not name a deleted one.
        DataFolder::SetCurrent(m_Previous);
        fs::remove_all(m_Root);
    }

    fs::path m_Root;
    fs::path m_Data;
    fs::path m_Previous;
};
}  // namespace

TEST(DataFolderResolveTest, FollowsCommandLineThenEnvironmentThenXdgThenHome) {
    struct Case {
        const char* what;
        // nullopt stands for an option that was not given; the row with an empty string must
        // resolve the same way.
        std::optional<std::string> cli;
        const char* dataDirEnv;
        const char* xdgDataHome;
        bool headless;
        const char* expected;
    };
    const Case cases[] = {
        {"the command line wins over everything", "/cli", "/env", "/xdg", true, "/cli"},
        {"the environment wins over the XDG folder", std::nullopt, "/env", "/xdg", false, "/env"},
        {"the environment wins over a headless temporary folder", std::nullopt, "/env", "/xdg", true, "/env"},
        {"an empty command-line value counts as unset", "", "/env", "/xdg", false, "/env"},
        {"an empty environment value counts as unset", std::nullopt, "", "/xdg", false, "/xdg/tumbleleg"},
        {"the XDG data folder", std::nullopt, nullptr, "/xdg", false, "/xdg/tumbleleg"},
        {"a relative XDG data folder is ignored", std::nullopt, nullptr, "relative/xdg", false,
         "/home/player/.local/share/tumbleleg"},
        {"the home folder when nothing is set", std::nullopt, nullptr, nullptr, false,
         "/home/player/.local/share/tumbleleg"},
    };
    // HOME stays the same for all rows. The two variables inside the loop are restored after each
    // row, so no row sees the values of the one before.
    const ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv dataDir("TUMBLELEG_DATA_DIR", c.dataDirEnv);
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DataFolder::Resolve(c.cli, c.headless), fs::path(c.expected));
    }
}

TEST(DataFolderResolveTest, HeadlessRunGetsAFreshTemporaryFolderEachTime) {
    const ScopedEnv dataDir("TUMBLELEG_DATA_DIR", nullptr);
    // Set so that it has to lose: a headless run takes a temporary folder and not /xdg/tumbleleg.
    const ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
    const ScopedEnv home("HOME", "/home/player");
    const fs::path first = DataFolder::Resolve(std::nullopt, true);
    const fs::path second = DataFolder::Resolve(std::nullopt, true);
    for (const fs::path& folder : {first, second}) {
        EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the name has this prefix.
        EXPECT_EQ(folder.filename().string().rfind("tumbleleg-", 0), 0u) << folder;
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
        EXPECT_TRUE(fs::is_empty(folder)) << folder;
    }
    EXPECT_NE(first, second);

    // They are the run's own: removed at its end, unlike any folder a player chose.
    const fs::path chosen = fs::temp_directory_path() / ("tumbleleg-chosen-" + std::to_string(::getpid()));
    // Has the same parent and the same name prefix as the temporary folders, so neither can be
    // what decides which folders are removed.
    fs::create_directories(chosen);
    // Gives the first folder some content, so its removal has to cope with a folder that is not
    // empty.
    std::ofstream(first / "prefs.json") << "{}";
    DataFolder::SetCurrent(first);
    for (const fs::path& folder : {first, second, chosen}) DataFolder::RemoveTemporary(folder);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_TRUE(DataFolder::Current().empty()) << "the removed folder was the current one";
    EXPECT_FALSE(DataFolder::IsTemporary(chosen));
    fs::remove_all(chosen);
}

TEST_F(DataFolderTest, PrepareCreatesNestedFoldersAndLeavesNothingBehind) {
    const fs::path folder = m_Root / "a" / "b" / "tumbleleg";
    std::string error;
    ASSERT_TRUE(DataFolder::Prepare(folder, error)) << error;
    EXPECT_TRUE(fs::is_directory(folder));
    // Whatever Prepare does to find out whether the folder is usable, no file may remain from it.
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(DataFolder::Prepare(folder, error)) << "an existing folder is fine: " << error;
}

TEST_F(DataFolderTest, PrepareExplainsWhyAFolderCannotBeUsed) {
    WriteFile(m_Root / "file", "x");
    struct Case {
        const char* what;
        fs::path folder;
        std::string expected;
    };
    // The messages are compared in full, including the path and the system's own reason, so a
    // change of wording has to be made here as well.
    const Case cases[] = {
        {"a folder under a regular file", m_Root / "file" / "data",
         "data folder " + (m_Root / "file" / "data").string() + " cannot be created: Not a directory"},
        {"a regular file", m_Root / "file", "data folder " + (m_Root / "file").string() + " is not a folder"},
        {"an empty path", fs::path(), "no data folder: the path is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(DataFolder::Prepare(c.folder, error));
        EXPECT_EQ(error, c.expected);
    }
}

TEST_F(DataFolderTest, PrepareReportsAReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
    const fs::path folder = m_Root / "readonly";
    fs::create_directories(folder);
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(DataFolder::Prepare(folder, error));
    EXPECT_EQ(error, "data folder " + folder.string() + " is not writable: Permission denied");
    // The owner gets full rights back before TearDown removes the tree.
    fs::permissions(folder, fs::perms::owner_all);
}

TEST_F(DataFolderTest, PathsLeadingOutsideTheDataFolderAreRefused) {
    const fs::path victim = m_Root / "victim.txt";
    WriteFile(victim, "victim");
    // Each operation is reduced to a bool that is true if it got through, so one loop can expect
    // false from all of them. For the listing, getting through means returning any file.
    const std::pair<const char*, std::function<bool(const fs::path&)>> operations[] = {
        {"write", [](const fs::path& p) { return DataFolder::WriteTextAtomic(p, "overwritten"); }},
        {"read",
         [](const fs::path& p) {
             std::string text;
             return DataFolder::ReadText(p, text);
         }},
        {"exists", [](const fs::path& p) { return DataFolder::Exists(p); }},
        {"list", [](const fs::path& p) { return !DataFolder::ListFiles(p, true).empty(); }},
        {"delete file", [](const fs::path& p) { return DataFolder::DeleteFile(p); }},
        {"delete folder", [](const fs::path& p) { return DataFolder::DeleteFolder(p); }},
    };
    // Four ways out: a step up, a path that goes into a subfolder and then climbs past the root
    // (Temp/../../victim.txt comes to ../victim.txt), an absolute path, and the parent folder
    // itself.
    const fs::path paths[] = {"../victim.txt", "Temp/../../victim.txt", victim, ".."};
    for (const auto& [what, operation] : operations) {
        for (const fs::path& path : paths) {
            SCOPED_TRACE(std::string(what) + " " + path.string());
            // A new capture for each pair, so the count of 1 belongs to this call alone.
            LogCapture capture;
            EXPECT_FALSE(operation(path));
            EXPECT_EQ(capture.Count(LogLevel::Error, "leads outside the data folder"), 1);
        }
    }
    // A false return is not enough: an operation could fail after doing its damage, so the file
    // and the folder are checked as well.
    EXPECT_EQ(ReadFile(victim), "victim");
    EXPECT_TRUE(fs::is_directory(m_Data));
}

TEST_F(DataFolderTest, WithoutADataFolderNothingIsWritten) {
    DataFolder::SetCurrent({});
    LogCapture capture;
    EXPECT_FALSE(DataFolder::WriteTextAtomic("stray.txt", "x"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "no data folder is set"), 1);
    // Without a folder to resolve against, the relative name would have landed in the working
    // directory.
    EXPECT_FALSE(fs::exists("stray.txt"));
}

TEST_F(DataFolderTest, ListFilesIsSortedAndRelativeToTheDataFolder) {
    // Planted out of order, so a listing in creation order would not pass.
    for (const char* file : {"b.txt", "Temp/z.json", "a.txt", "Temp/deep/y.json", "Release/x.json"})
        WriteFile(m_Data / file, "x");
    fs::create_directories(m_Data / "empty");
    using Names = std::vector<std::string>;
    struct Case {
        const char* folder;
        bool recursive;
        Names expected;
    };
    // Sorting puts capitals first, so Release and Temp come before a.txt. Paths stay relative to
    // the data folder even when a subfolder is listed, with or without a trailing slash. A missing
    // folder gives the same empty list as an empty one.
    const Case cases[] = {
        {"", false, {"a.txt", "b.txt"}},
        {"", true, {"Release/x.json", "Temp/deep/y.json", "Temp/z.json", "a.txt", "b.txt"}},
        {"Temp", false, {"Temp/z.json"}},
        {"Temp/", true, {"Temp/deep/y.json", "Temp/z.json"}},
        {"empty", true, {}},
        {"missing", true, {}},
    };
    LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + (c.recursive ? " recursive" : ""));
        EXPECT_EQ(DataFolder::ListFiles(c.folder, c.recursive), c.expected);
    }
    EXPECT_EQ(DataFolder::ListFolders(""), (Names{"Release", "Temp", "empty"}));
    // Listing a missing folder is not an error, so nothing may be logged for it.
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(DataFolderTest, WriteTextAtomicCreatesFoldersReplacesAndCleansUp) {
    ASSERT_TRUE(DataFolder::WriteTextAtomic("Temp/deep/save.json", "one"));
    ASSERT_TRUE(DataFolder::WriteTextAtomic("Temp/deep/save.json", "two"));
    std::string text;
    ASSERT_TRUE(DataFolder::ReadText("Temp/deep/save.json", text));
    EXPECT_EQ(text, "two");
    // The listing shows only the save, so neither write left a helper file beside it.
    EXPECT_EQ(DataFolder::ListFiles("Temp/deep", false), std::vector<std::string>{"Temp/deep/save.json"});
    EXPECT_TRUE(DataFolder::Exists("Temp/deep"));

    LogCapture capture;
    EXPECT_FALSE(DataFolder::ReadText("missing.json", text));
    // A failed read leaves the caller's string as it was.
    EXPECT_EQ(text, "two");
    EXPECT_EQ(capture.Count(LogLevel::Error, (m_Data / "missing.json").string() + ": No such file or directory"), 1);
}

TEST_F(DataFolderTest, FailedAtomicWriteExplainsAndLeavesNoTemporaryFile) {
    // Two obstacles: a regular file where a parent folder is needed, and a folder where the target
    // file should go.
    WriteFile(m_Data / "file", "x");
    fs::create_directories(m_Data / "folder");
    struct Case {
        const char* what;
        fs::path target;
        const char* reason;
    };
    const Case cases[] = {
        {"the target is a folder", m_Data / "folder", "Is a directory"},
        {"the parent is a regular file", m_Data / "file" / "save.json", "cannot create its folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(DataFolder::WriteFileAtomic(c.target, "text", error));
        EXPECT_NE(error.find("cannot write " + c.target.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Only the planted file may be listed; a leftover of either failed write would appear as a
    // second name. The folder itself is not shown, since only files are listed.
    EXPECT_EQ(DataFolder::ListFiles("", true), std::vector<std::string>{"file"});
}

TEST_F(DataFolderTest, DeleteRemovesWhatIsAskedAndRefusesTheRest) {
    for (const char* file : {"keep.txt", "Temp/a.json", "Temp/deep/b.json"}) WriteFile(m_Data / file, "x");
    EXPECT_TRUE(DataFolder::DeleteFolder("Temp"));
    EXPECT_FALSE(fs::exists(m_Data / "Temp"));
    EXPECT_TRUE(DataFolder::DeleteFolder("Temp")) << "a missing folder counts as deleted";
    EXPECT_TRUE(DataFolder::DeleteFile("nothing.txt")) << "a missing file counts as deleted";

    fs::create_directories(m_Data / "folder");
    LogCapture capture;
    // Five refusals and so five errors: a file deleted as a folder, a folder deleted as a file,
    // and three spellings of the data folder itself.
    EXPECT_FALSE(DataFolder::DeleteFolder("keep.txt"));
    EXPECT_FALSE(DataFolder::DeleteFile("folder"));
    EXPECT_FALSE(DataFolder::DeleteFolder(""));
    EXPECT_FALSE(DataFolder::DeleteFolder("."));
    EXPECT_FALSE(DataFolder::DeleteFolder("./"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 5);
    EXPECT_TRUE(fs::is_directory(m_Data / "folder"));

    EXPECT_TRUE(DataFolder::DeleteFile("keep.txt"));
    // The list is empty although "folder" still exists, because it holds no files.
    EXPECT_EQ(DataFolder::ListFiles("", true), std::vector<std::string>{});
}
