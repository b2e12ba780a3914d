#include "framework/persistence/SaveTransaction.h"

#include <gtest/gtest.h>

#include <utility>

#include "framework/collectible/CollectibleConfigs.h"
#include "framework/data/StoreFolders.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace QuilloPackages::Tool::Collectible;
using QuilloPackages::Tech::SaveTransaction::Commit;
using QuilloPackages::Tool::Data::Database;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
const std::string c_Plain = PlainProgress::FullName();
constexpr const char* c_StepKey = "LegsStep";

/// A purchase spans both stores: an upgrade step in the preferences, its price off the coins in the data store.
class SaveTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Store.WriteConfigs(CollectibleConfig::FullName(), json::array({{{"id", 1}, {"name", "Coins"}}}));
        m_Store.WriteProgress(c_Plain, json{{"data", {{{"id", 50}, {"configId", 1}, {"amount", 100}}}}}.dump());
    }
    /// The process starts: an interrupted commit is completed, then both stores are read.
    void Start() {
        Database::Dispose(false);
        PlayerPrefs::Reset();
        DataFolder::ReplayJournal();
        PlayerPrefs::Load(m_Store.data() / PlayerPrefs::c_FileName);
        m_Store.Start();
    }
    /// The step bought and the coins left.
    std::pair<int, double> State() {
        return {PlayerPrefs::GetInt(c_StepKey), (*Database::FillProgressData<PlainProgress>())[0]->amount};
    }
    void Buy() {
        PlayerPrefs::SetInt(c_StepKey, PlayerPrefs::GetInt(c_StepKey) + 1);
        (*Database::FillProgressData<PlainProgress>())[0]->amount -= 60;
    }
    StoreFolders m_Store;
};

TEST_F(SaveTransactionTest, APurchaseStoppedAtAnyStepOfItsCommitIsWholeOrAbsentAtTheNextStart) {
    const std::pair<int, double> before{0, 100}, after{1, 40};
    // Step 1 puts the journal in place; then the list, its temporary copy and the preferences; then the journal goes.
    for (int stop = 0; stop <= 6; ++stop) {
        SCOPED_TRACE("stopped after step " + std::to_string(stop));
        fs::remove(m_Store.data() / PlayerPrefs::c_FileName);
        m_Store.WriteProgress(c_Plain, json{{"data", {{{"id", 50}, {"configId", 1}, {"amount", 100}}}}}.dump());
        Start();
        ASSERT_EQ(State(), before);
        Buy();
        DataFolder::InjectCommitFault(stop);
        const bool committed = Commit();
        DataFolder::InjectCommitFault(-1);
        // The process dies here, whatever it still had in memory.
        Start();
        EXPECT_EQ(State(), stop == 0 ? before : after);
        EXPECT_EQ(committed, stop >= 5);
        EXPECT_FALSE(fs::exists(m_Store.data() / DataFolder::c_JournalName));
    }
}

TEST_F(SaveTransactionTest, AJournalCutShortIsSetAsideAndNothingOfItApplied) {
    Start();
    const std::string cut = "tumbleleg-commit 1\nwrite 400 prefs.json\n{\"Legs";
    std::ofstream(m_Store.data() / DataFolder::c_JournalName) << cut;
    LogCapture log;
    Start();
    EXPECT_EQ(State(), (std::pair<int, double>{0, 100}));
    EXPECT_EQ(log.Count(LogLevel::Error, "not a whole commit journal; set aside as"), 1);
    EXPECT_FALSE(fs::exists(m_Store.data() / DataFolder::c_JournalName));
    EXPECT_FALSE(fs::exists(m_Store.data() / PlayerPrefs::c_FileName));
}

TEST_F(SaveTransactionTest, AJournalNeverWritesOutsideTheDataFolder) {
    Start();
    std::ofstream(m_Store.data() / DataFolder::c_JournalName) << "tumbleleg-commit 1\nwrite 2 ../escape\nhi\nend\n";
    LogCapture log;
    Start();
    EXPECT_FALSE(fs::exists(m_Store.data().parent_path() / "escape"));
    EXPECT_EQ(log.Count(LogLevel::Error, "not a whole commit journal"), 1);
}
}  // namespace
