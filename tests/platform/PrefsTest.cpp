/*
 * Exercises the preferences store against real files in a temporary folder. A typical test loads a
 * path, sets values, saves, loads again and then looks at the values, the folder and the captured
 * log. The store is one set of static functions with shared state, so the fixture resets it around
 * each test, and loading a file replaces whatever was held before. Much of the code deals with
 * damage: corrupt files are moved aside, unreadable ones are left alone, and failed writes stay
 * pending and are retried.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Replaces any earlier content. The stream is a temporary that closes at the end of the statement,
// so the text is in the file before the next call reads it. It does not create the parent folder.
void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A file that cannot be opened reads as an empty string, with no error of its own.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plain == would reject NaN against itself and take -0 for 0; comparing the bits gets both right.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Gives each test an empty folder of its own and a store without values from the test before. The
// tests stay independent as long as they write below m_Root.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place with a unique suffix, so it needs a writable
        // string that is kept afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        m_File = m_Root / "prefs.json";
        PlayerPrefs::Reset();
    }
    void TearDown() override {
        // The store outlives the fixture object, so its values have to be dropped here as well.
        PlayerPrefs::Reset();
        fs::remove_all(m_Root);
    }

    /// The files of folder other than prefs.json, by name.
    static std::vector<std::string> OtherFiles(const fs::path& folder) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "prefs.json") names.push_back(entry.path().filename().string());
        // Directory iteration has no guaranteed order, and callers compare whole lists with ==.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Created in SetUp and deleted with everything in it in TearDown.
    fs::path m_Root;
    // Just a path at first: SetUp does not create the file, so a first Load meets a missing one.
    fs::path m_File;
};
}  // namespace

// Writes edge values of each type, empties the store, loads the file and expects the same values
// with the same types.
TEST_F(PrefsTest, EveryValueAndTypeSurvivesSaveAndLoad) {
    using Value = std::variant<int, float, std::string>;
    // The ends of the int and float ranges, signed zero, the smallest denormal and text that needs
    // escaping. JSON has no number for NaN or the infinities, so those three must survive by some
    // other notation.
    const std::pair<const char*, Value> entries[] = {
        {"zero", 0},
        {"int-min", INT_MIN},
        {"int-max", INT_MAX},
        {"tenth", 0.1f},
        {"negative-zero", -0.f},
        {"smallest-denormal", std::numeric_limits<float>::denorm_min()},
        {"float-max", FLT_MAX},
        {"nan", std::nanf("")},
        {"infinity", INFINITY},
        {"minus-infinity", -INFINITY},
        {"empty", std::string()},
        {"unicode", std::string("h\xc3\xa9llo \xe2\x9c\x93")},
        {"escapes", std::string("quote \" back\\slash\nnew line")},
        {"looks like json", std::string(R"({"type": "int", "value": 1})")},
    };
    PlayerPrefs::Load(m_File);
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
        if (const float* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
        if (const std::string* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
    }
    PlayerPrefs::Save();
    PlayerPrefs::Reset();
    // Shows that the memory is really empty, so the values checked below can only have come from
    // the file.
    EXPECT_FALSE(PlayerPrefs::HasKey("zero"));

    // Starts after the save, so it records just the second load, which must have nothing to
    // complain about.
    LogCapture capture;
    PlayerPrefs::Load(m_File);
    EXPECT_TRUE(capture.entries().empty());
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        if (const int* i = std::get_if<int>(&value)) {
            // The default 7 is not among the stored values, so a missing entry cannot pass for a
            // correct one.
            EXPECT_EQ(PlayerPrefs::GetInt(key, 7), *i);
            // Asking for the wrong type gives the default; a stored int is not converted to a
            // float.
            EXPECT_EQ(PlayerPrefs::GetFloat(key, 7.f), 7.f);
        }
        if (const float* f = std::get_if<float>(&value)) {
            EXPECT_TRUE(SameBits(PlayerPrefs::GetFloat(key, 7.f), *f)) << PlayerPrefs::GetFloat(key, 7.f);
            EXPECT_EQ(PlayerPrefs::GetInt(key, 7), 7);
        }
        if (const std::string* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(PlayerPrefs::GetString(key, "default"), *s);
            EXPECT_EQ(PlayerPrefs::GetInt(key, 7), 7);
        }
    }

    // Reads the file without the store, to fix the format on disk and not just the round trip.
    const json file = json::parse(ReadFile(m_File));
    EXPECT_EQ(file["int-max"], json({{"type", "int"}, {"value", INT_MAX}}));
    // The float is widened to double before it is written, so the file holds about 0.100000001 and
    // not 0.1. Narrowing it again gives the same float.
    EXPECT_EQ(file["tenth"], json({{"type", "float"}, {"value", double(0.1f)}}));
    EXPECT_EQ(file["unicode"]["type"], "string");
}

// A key holds one value of one type. Setting it again replaces both, and the getters of the other
// types then act as if the key were missing.
TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValueAndGettersOfOtherTypesGiveTheirDefault) {
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    // Without an explicit default the getters fall back to 0, 0 and an empty string.
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 3), 3);

    PlayerPrefs::SetInt("k", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("k", 3), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");

    PlayerPrefs::SetFloat("k", 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("k", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 1.5f);

    PlayerPrefs::SetString("k", "text");
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "text");
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));

    PlayerPrefs::SetInt("other", 1);
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
    // Deleting one key must leave the others alone; DeleteAll below then removes the rest.
    EXPECT_TRUE(PlayerPrefs::HasKey("other"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
}

// Saving goes through a temporary file beside the real one, so an interrupted save can leave a
// half-written copy there but not damage the last good file.
TEST_F(PrefsTest, TemporaryFileLeftByACrashIsIgnoredAndOverwritten) {
    PlayerPrefs::Load(m_File);
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::Save();
    // The process died after writing the next temporary file and before renaming it.
    fs::path temporary = m_File;
    // += appends to the file name itself, giving prefs.json.tmp, where / would have named
    // something inside a folder.
    temporary += ".tmp";
    WriteFile(temporary, "{\"level\": {\"type\": \"int\", \"va");

    LogCapture capture;
    PlayerPrefs::Load(m_File);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    // The leftover is not even reported, since it says nothing about the state of the real file.
    EXPECT_TRUE(capture.entries().empty());

    PlayerPrefs::SetInt("level", 13);
    PlayerPrefs::Save();
    // The new save reuses the same temporary name and renames it over the real file, so the
    // leftover disappears with it.
    EXPECT_FALSE(fs::exists(temporary));
    PlayerPrefs::Load(m_File);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 13);
}

// For each kind of damage: one error with the path and reason, the original bytes kept under a new
// name, the good entries loaded, and saving still possible afterwards.
TEST_F(PrefsTest, CorruptFileIsSetAsideLoggedAndItsUsableEntriesAreKept) {
    struct Case {
        const char* what;
        const char* content;
        const char* reason;
    };
    // No row has a usable "volume"; where "music" occurs it is a good int of 1. 4294967296 is 2 to
    // the 32nd and would become 0 if it were cut to 32 bits, and 1e300 is far above the largest
    // float, about 3.4e38.
    const Case cases[] = {
        {"not JSON", R"({"volume": {"type": )", "it is not valid JSON"},
        {"an empty file", "", "it is not valid JSON"},
        {"an array", "[1, 2]", "the top level is not an object"},
        {"an entry that is not an object after a good one", R"({"music": {"type": "int", "value": 1}, "volume": 3})",
         "entry \"volume\" is not an object"},
        {"an unknown type", R"({"volume": {"type": "bool", "value": true}})",
         "entry \"volume\" has the unknown type \"bool\""},
        {"a missing type", R"({"volume": {"value": 1}})", "entry \"volume\" has no \"type\" string"},
        {"a missing value", R"({"volume": {"type": "int"}})", "entry \"volume\" has no \"value\""},
        {"an int written as text", R"({"volume": {"type": "int", "value": "loud"}})", "is not a 32-bit integer"},
        {"an int with a fraction", R"({"volume": {"type": "int", "value": 1.5}})", "is not a 32-bit integer"},
        {"an int written as text beside a good one",
         R"({"volume": {"type": "int", "value": "360"}, "music": {"type": "int", "value": 1}})",
         "is not a 32-bit integer"},
        {"an int beyond 32 bits", R"({"volume": {"type": "int", "value": 4294967296}})", "is not a 32-bit integer"},
        {"a float beyond float range", R"({"volume": {"type": "float", "value": 1e300}})", "is not a float"},
        {"a string that is a number", R"({"volume": {"type": "string", "value": 3}})", "is not a string"},
    };
    const std::regex asideName(R"(prefs\.json\.corrupt-\d{8}-\d{6})");
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each row, so that exactly one file set aside can be expected in it.
        const fs::path folder = m_Root / std::to_string(row++);
        const fs::path file = folder / "prefs.json";
        fs::create_directories(folder);
        WriteFile(file, c.content);

        LogCapture capture;
        PlayerPrefs::Load(file);
        EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
        // Derived from the content: the rows that mention "music" are the ones with an entry to
        // rescue.
        const bool keepsMusic = std::string(c.content).find("music") != std::string::npos;
        EXPECT_EQ(PlayerPrefs::GetInt("music", 0), keepsMusic ? 1 : 0);
        // Fatal on purpose, because the next line reads the first entry and must not run on an
        // empty list.
        ASSERT_EQ(capture.Count(LogLevel::Error), 1);
        const std::string& message = capture.entries()[0].message;
        EXPECT_NE(message.find("preferences file " + file.string() + " is corrupt"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;

        // What was kept is saved at the next chance; the damaged file itself is never overwritten.
        EXPECT_EQ(fs::exists(file), false);
        PlayerPrefs::SaveIfDirty();
        // Rescued entries count as unsaved changes, so a new file appears at once. With nothing
        // rescued there is nothing to write, and the file stays absent.
        EXPECT_EQ(fs::exists(file), keepsMusic);
        const std::vector<std::string> aside = OtherFiles(folder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(aside[0], asideName)) << aside[0];
        EXPECT_NE(message.find("set aside as " + (folder / aside[0]).string()), std::string::npos) << message;
        // The copy set aside is byte for byte what was found, so it can still be repaired by hand.
        EXPECT_EQ(ReadFile(folder / aside[0]), c.content);

        PlayerPrefs::SetInt("volume", 4);
        PlayerPrefs::SaveIfDirty();
        PlayerPrefs::Load(file);
        EXPECT_EQ(PlayerPrefs::GetInt("volume"), 4);
        // The file written after the damage loads cleanly: the list of files set aside has not
        // grown.
        EXPECT_EQ(OtherFiles(folder), aside);
    }
}

// Three damaged files in quick succession must all survive, even if the names chosen for them
// would clash.
TEST_F(PrefsTest, LaterCorruptFilesNeverOverwriteEarlierOnes) {
    LogCapture capture;
    for (const char* content : {"first", "second", "third"}) {
        WriteFile(m_File, content);
        PlayerPrefs::Load(m_File);
    }
    std::vector<std::string> contents;
    for (const std::string& name : OtherFiles(m_Root)) contents.push_back(ReadFile(m_Root / name));
    // Contents are sorted and compared instead of names, so it does not matter how the names are
    // made distinct or in which order they sort.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(capture.Count(LogLevel::Error, "is corrupt"), 3);
}

// A first start has no file yet, which is a normal state and must not be logged.
TEST_F(PrefsTest, MissingFileIsEmptyPreferencesWithoutAnError) {
    // Neither parent folder exists, so the save further down has to create both.
    const fs::path file = m_Root / "not" / "yet" / "prefs.json";
    LogCapture capture;
    PlayerPrefs::Load(file);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetInt("level", 2);
    PlayerPrefs::SaveIfDirty();
    EXPECT_TRUE(capture.entries().empty());
    PlayerPrefs::Load(file);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
}

// The file is deleted after each save, so its reappearance tells whether the store wrote again.
TEST_F(PrefsTest, SaveIfDirtyWritesOnlyAfterAChange) {
    struct Case {
        const char* what;
        std::function<void()> action;
        bool writes;
    };
    // A change means a different value or type: setting the same int again does not count, but
    // storing 1 as a float does. Deleting counts only when the key was there.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"the same int again", [] { PlayerPrefs::SetInt("level", 1); }, false},
        {"a missing key deleted", [] { PlayerPrefs::DeleteKey("missing"); }, false},
        {"a new int value", [] { PlayerPrefs::SetInt("level", 2); }, true},
        {"the same number as a float", [] { PlayerPrefs::SetFloat("level", 1.f); }, true},
        {"a new key", [] { PlayerPrefs::SetString("name", "Tumble"); }, true},
        {"a key deleted", [] { PlayerPrefs::DeleteKey("level"); }, true},
        {"everything deleted", [] { PlayerPrefs::DeleteAll(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the values of the previous row. The file is gone by then, since each row removes
        // what it wrote.
        PlayerPrefs::Load(m_File);
        PlayerPrefs::SetInt("level", 1);
        PlayerPrefs::SaveIfDirty();
        // Also proves that the baseline save happened, because remove returns false when there is
        // no file.
        ASSERT_TRUE(fs::remove(m_File));
        c.action();
        PlayerPrefs::SaveIfDirty();
        EXPECT_EQ(fs::exists(m_File), c.writes);
        PlayerPrefs::SaveIfDirty();
        if (c.writes) {
            ASSERT_TRUE(fs::remove(m_File));
            // The first save cleared the pending change. The store goes by that and not by whether
            // the file exists, so it must not bring the deleted file back.
            PlayerPrefs::SaveIfDirty();
            EXPECT_FALSE(fs::exists(m_File)) << "a second frame without changes writes again";
        }
    }
}

// Follows one failure through its life: logged once, retried at growing intervals, reported as
// recovered, and logged afresh when it returns.
TEST_F(PrefsTest, WriteFailureIsLoggedOnceAndKeepsTheValues) {
    // A regular file where a folder is needed makes the write fail for every user, whereas removed
    // permissions would not stop root.
    const fs::path blocker = m_Root / "blocker";
    const fs::path file = blocker / "prefs.json";
    WriteFile(blocker, "a regular file where the folder should be");
    LogCapture capture;
    PlayerPrefs::Load(file);
    PlayerPrefs::SetInt("coins", 30);
    for (int frame = 0; frame < 2000; ++frame) PlayerPrefs::SaveIfDirty();
    // An explicit Save tries again and fails the same way, but this is still the same failure and
    // adds no second error.
    PlayerPrefs::Save();
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "cannot write " + file.string()), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 30);

    // The unsaved change is still pending, so a later frame after the folder is fixed writes it: the retries back
    // off, but never further than ten seconds of frames.
    fs::remove(blocker);
    fs::create_directories(blocker);
    // Counts the calls until the retry comes. The limit of 601 is ten seconds at 60 frames per
    // second, plus one.
    int frames = 0;
    while (!fs::exists(file) && frames < 601) {
        PlayerPrefs::SaveIfDirty();
        ++frames;
    }
    EXPECT_TRUE(fs::exists(file)) << "no retry within " << frames << " frames";
    // The first call after the repair must still be waiting; a count of 1 would mean that each
    // frame hits the disk.
    EXPECT_GT(frames, 1) << "a failing disk is not tried again every frame";
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(capture.Count(LogLevel::Info, "preferences saved again"), 1);
    PlayerPrefs::Load(file);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 30);

    // After a success the same failure is news again.
    fs::remove_all(blocker);
    WriteFile(blocker, "blocked again");
    // A new value is needed to make the store dirty again. The success has also ended the waiting,
    // so the single SaveIfDirty below tries at once and fails.
    PlayerPrefs::SetInt("coins", 31);
    PlayerPrefs::SaveIfDirty();
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

// The parser gives 12.0 and -3e2 as floating-point numbers, but both are whole and fit 32 bits, so
// they load as 12 and -300. A fraction such as 1.5 is refused as corrupt.
TEST_F(PrefsTest, WholeNumbersWrittenAsFloatsLoadAsInts) {
    WriteFile(m_File, R"({"Level": {"type": "int", "value": 12.0}, "coins": {"type": "int", "value": -3e2}})");
    LogCapture capture;
    PlayerPrefs::Load(m_File);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), -300);
    EXPECT_TRUE(capture.entries().empty());
}

// A file that exists but cannot be read may hold good data, so it is neither moved aside nor
// replaced.
TEST_F(PrefsTest, UnreadableFileIsNeverSavedOver) {
    const std::string content = R"({"Level": {"type": "int", "value": 40}})";
    // Root reads a file without permissions, but nobody reads a folder as a file.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot)
        fs::create_directories(m_File);
    else
        WriteFile(m_File, content);
    ::chmod(m_File.c_str(), 0);
    LogCapture capture;
    PlayerPrefs::Load(m_File);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "nothing is saved over it"), 1);
    // Nothing could be read, so the getter gives its default of 1 and not the 40 in the file.
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 1);
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::SaveIfDirty();
    PlayerPrefs::Save();
    // The store has let go of the path, so neither of the two saves above had a file to write to.
    EXPECT_TRUE(PlayerPrefs::File().empty());
    ::chmod(m_File.c_str(), 0755);
    // The permissions are restored first, since the comparison has to read the file. The content
    // must still be the original 40 and not the 2 set meanwhile.
    if (asRoot)
        EXPECT_TRUE(fs::is_directory(m_File));
    else
        EXPECT_EQ(ReadFile(m_File), content);
    // Unlike a corrupt file, this one gets no copy set aside, and no temporary file is left behind
    // either.
    EXPECT_EQ(OtherFiles(m_Root), std::vector<std::string>{});
}

// Handling such depth recursively could exhaust the stack, so a limit has to stop it early.
TEST_F(PrefsTest, NestingBeyondTheLimitIsOneErrorAndTheFileIsSetAside) {
    // The brackets balance and the text is valid JSON, so depth is the only reason to refuse it.
    WriteFile(m_File, R"({"deep": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    LogCapture capture;
    PlayerPrefs::Load(m_File);
    // One error for the whole file, not one for each level beyond the limit.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "nested deeper than 128 levels"), 1);
    EXPECT_EQ(OtherFiles(m_Root).size(), 1u);
}
