/*
 * Exercises the two save stores and the variable built on one of them. SaveManager keeps keys and
 * values as text inside a single player preference, and PersistentVariable reads and writes
 * through it; BinaryPrefs caches typed values and writes one file per key into the data folder.
 * Both stores are static, so the fixture resets them around each test and points the data folder
 * at a temporary one. Resetting a store or saving it also stands in for a restart, since the next
 * read has to come from what was stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "framework/persistence/BinaryPrefs.h"
#include "framework/persistence/PersistentVariable.h"
#include "framework/persistence/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"

using namespace QuilloPackages::Tech;
namespace fs = std::filesystem;

namespace {
// Stored as a class value through the two free functions below, which the JSON library finds by
// argument-dependent lookup; they must stay in the same namespace as the struct.
struct Score {
    int best = 0;
    std::string holder;
};
void to_json(nlohmann::json& json, const Score& score) { json = {{"best", score.best}, {"holder", score.holder}}; }
// at() throws when a member is absent, so a partial object is an error and not a half-filled
// Score.
void from_json(const nlohmann::json& json, Score& score) {
    json.at("best").get_to(score.best);
    json.at("holder").get_to(score.holder);
}
// Has no to_json or from_json on purpose: it is the type SetClass has to refuse.
struct Unserializable {
    int value = 0;
};

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveManager::ResetInstance();
        BinaryPrefs::Reset();
        DataFolder::SetCurrent(m_Folder.path());
    }
    // m_Folder is destroyed only after TearDown, so both stores are dropped while their folder
    // still exists.
    void TearDown() override {
        BinaryPrefs::Reset();
        SaveManager::ResetInstance();
    }
    // Directory iteration has no set order, so the names are sorted for tests that compare the
    // list or pick an entry by position. Temporary and set-aside files are listed too.
    std::vector<std::string> SaveFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_Folder.path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    TempFolder m_Folder;
};

TEST_F(PersistenceTest, KeyedStoreKeepsEntriesAsParallelArraysInOnePreference) {
    EXPECT_EQ(SaveManager::Instance().Get<int>("k", 7), 7);
    SaveManager::Instance().Set<int>("k", 3);
    // The values array holds text whatever the type, so the integer 3 is saved as "3" and turned
    // back into a number by Get.
    const auto saved = nlohmann::json::parse(PlayerPrefs::GetString(Application::productName() + "_SAVE_"));
    EXPECT_EQ(saved, (nlohmann::json{{"m_Keys", {"k"}}, {"m_Values", {"3"}}}));
    EXPECT_EQ(SaveManager::Instance().Get<int>("k", 7), 3);

    // A fresh process reads the same entries back, whatever their type.
    SaveManager::Instance().Set<bool>("on", true);
    SaveManager::Instance().Set<float>("ratio", 0.25f);
    SaveManager::ResetInstance();
    EXPECT_TRUE(SaveManager::Instance().Get<bool>("on", false));
    EXPECT_EQ(SaveManager::Instance().Get<float>("ratio", 0.f), 0.25f);
    // Text that is no number answers the default.
    SaveManager::Instance().SetKey("k", "three");
    EXPECT_EQ(SaveManager::Instance().Get<int>("k", 7), 7);
}

TEST_F(PersistenceTest, DictionaryWithUnequalArraysIsRefused) {
    PlayerPrefs::SetString(Application::productName() + "_SAVE_", R"({"m_Keys":["a","b"],"m_Values":["1"]})");
    LogCapture log;
    // "a" does have a matching value, "1", yet the answer is the default 5: unequal arrays discard
    // the whole dictionary, not just the unmatched key.
    EXPECT_EQ(SaveManager::Instance().Get<int>("a", 5), 5);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "there are 2 keys and 1 values after deserialization. Make sure that both "
                        "key and value types are serializable."),
              1);
}

// The first Value() call settles on 3 and keeps it, so a later write of 9 straight to the store
// goes unseen. SetValue goes the other way too: its 4 replaces the 9 in the store.
TEST_F(PersistenceTest, PersistentVariableKeepsItsFirstReading) {
    PersistentVariable<int> lives("lives", 3);
    EXPECT_EQ(lives.Value(), 3);
    SaveManager::Instance().Set<int>("lives", 9);
    EXPECT_EQ(lives.Value(), 3);
    lives.SetValue(4);
    EXPECT_EQ(SaveManager::Instance().Get<int>("lives", 0), 4);
}

TEST_F(PersistenceTest, BinaryPrefsWriteOnlyOnSaveAndReadBackTheirTypes) {
    BinaryPrefs::SetInt("coins", 12);
    BinaryPrefs::SetDouble("day", 46015.0);
    BinaryPrefs::SetString("name", "Pip");
    BinaryPrefs::SetClass("score", Score{40, "Pip"});
    // The second argument picks where to look: false accepts a value still in memory, true asks
    // for one on disk.
    EXPECT_TRUE(BinaryPrefs::HasKey("coins", false));
    EXPECT_FALSE(BinaryPrefs::HasKey("coins", true));  // nothing on disk before a save

    // Losing focus is a save point, as the application may not get another chance to write.
    BinaryPrefs::OnFocusChanged(false);
    EXPECT_TRUE(BinaryPrefs::HasKey("coins", true));
    EXPECT_EQ(SaveFiles(),
              (std::vector<std::string>{"coins.quillosave", "day.quillosave", "name.quillosave", "score.quillosave"}));
    // The cache was dropped: everything below comes back from the files.
    EXPECT_EQ(BinaryPrefs::GetInt("coins", 0), 12);
    EXPECT_EQ(BinaryPrefs::GetDouble("day", 0), 46015.0);
    EXPECT_EQ(BinaryPrefs::GetString("name", ""), "Pip");
    // Asserted before the next line dereferences the result, which is empty when the key or its
    // type does not fit.
    ASSERT_TRUE(BinaryPrefs::GetClass<Score>("score"));
    EXPECT_EQ(BinaryPrefs::GetClass<Score>("score")->best, 40);
}

// A float read as an int and an int read as a class each log one error, hence the count of 2.
// Nothing is converted: 2.5 does not become 2.
TEST_F(PersistenceTest, BinaryPrefsAnswerTheDefaultForAnotherType) {
    BinaryPrefs::SetFloat("speed", 2.5f);
    BinaryPrefs::SetInt("count", 2);
    LogCapture log;
    EXPECT_EQ(BinaryPrefs::GetInt("speed", 7), 7);
    EXPECT_FALSE(BinaryPrefs::GetClass<Score>("count"));
    EXPECT_EQ(log.Count(LogLevel::Error, "The type saved on this key doesn't match."), 2);
    EXPECT_EQ(BinaryPrefs::GetInt("missing", 5), 5);

    BinaryPrefs::SetClass("odd", Unserializable{});
    EXPECT_EQ(log.Count(LogLevel::Error, "You're class must be serializable to be saved"), 1);
    // The refused class leaves no entry behind, not even in memory.
    EXPECT_FALSE(BinaryPrefs::HasKey("odd", false));
}

TEST_F(PersistenceTest, BinaryPrefsSurviveACrashDuringASaveAndDeleteAll) {
    BinaryPrefs::SetInt("sessions", 4);
    BinaryPrefs::ForceSave();
    // A crash between writing the temporary file and renaming it leaves the old value in place.
    std::ofstream(m_Folder.path() / "sessions.quillosave.tmp") << R"({"type":"int","val)";
    std::ofstream(m_Folder.path() / "broken.quillosave") << "not json";
    LogCapture log;
    // This read loads the whole folder and not just the key asked for, which is why the broken
    // file is reported here. The .tmp file is not taken as a value, so the 4 saved before it
    // stands.
    EXPECT_EQ(BinaryPrefs::GetInt("sessions", 0), 4);
    EXPECT_EQ(log.Count(LogLevel::Error, "broken.quillosave"), 1);

    BinaryPrefs::DeleteAll();
    EXPECT_FALSE(BinaryPrefs::HasKey("sessions", false));
    EXPECT_EQ(log.Count(LogLevel::Info, "Binary Prefs deleted"), 1);
    // Only names ending in .quillosave count as stored values; files with another ending may
    // remain.
    for (const std::string& name : SaveFiles()) EXPECT_FALSE(name.ends_with(".quillosave")) << name;
}
// A damaged file is kept aside before the key is saved again over it; the other keys load.
TEST_F(PersistenceTest, DamagedBinaryPrefsFilesAreSetAsideBeforeTheKeyIsSavedAgain) {
    struct Case {
        const char* what;
        std::string content;
        const char* says;
    };
    // Three ways for a file to be unusable: it does not parse, it parses but its value does not
    // fit its type, or it is nested past the limit of 128 levels. Each must be reported with its
    // own reason.
    const Case cases[] = {
        {"not JSON", "{\"type\":", "it is not valid JSON"},
        {"a wrong type", R"({"type":"int","value":"3"})", "not a stored value"},
        {"nested 150,000 deep",
         R"({"type":"class","class":"X","value":)" + std::string(150000, '[') + std::string(150000, ']') + "}",
         "it is nested deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cache is dropped before the folder is emptied, so no value of the previous round can
        // answer for this one.
        BinaryPrefs::Reset();
        fs::remove_all(m_Folder.path());
        fs::create_directories(m_Folder.path());
        std::ofstream(m_Folder.path() / "good.quillosave") << R"({"type":"int","value":7})";
        std::ofstream(m_Folder.path() / "days.quillosave") << c.content;
        LogCapture log;
        EXPECT_EQ(BinaryPrefs::GetInt("good", 0), 7);
        // One error in total and one with the expected words: the damaged file is reported once
        // and the intact one not at all.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("days.quillosave: ") + c.says), 1);
        BinaryPrefs::SetInt("days", 1);
        BinaryPrefs::ForceSave();
        const std::vector<std::string> files = SaveFiles();
        ASSERT_EQ(files.size(), 3u);
        // Sorted, the three files are days.quillosave, its .corrupt- copy and good.quillosave, so
        // the copy is at index 1.
        EXPECT_TRUE(files[1].starts_with("days.quillosave.corrupt-")) << files[1];
        std::ifstream aside(m_Folder.path() / files[1]);
        // The copy has to match the damaged content in full, so nothing is lost when the key is
        // written again.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.content);
    }
}
}  // namespace
