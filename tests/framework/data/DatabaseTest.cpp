/*
 * Checks how the data store loads, repairs, binds and saves its JSON lists, and how the JSON
 * helper reads arrays. A test writes config and progress files, starts the store, and lets
 * FillProgressData match progress records to configs. It then looks at the amounts, the log, the
 * files on disk and the id counter. Each started store must be disposed before its files are
 * replaced, and the progress results follow the order of the configs, not of the file.
 */
#include <gtest/gtest.h>

#include "framework/collectible/CollectibleConfigs.h"
#include "framework/data/JsonHelper.h"
#include "framework/data/ParsingMasks.h"
#include "framework/data/StoreFolders.h"
#include "platform/core/Log.h"

using namespace QuilloPackages::Tool::Collectible;
using QuilloPackages::Tool::Data::Database;
using QuilloPackages::Tool::Data::DataList;
using QuilloPackages::Tool::Data::ParsingMasks;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
const std::string c_Plain = PlainProgress::FullName();
const std::string c_Configs = CollectibleConfig::FullName();

// Record ids run from 50 upwards in list order and start again at 50 on each call, so they say
// nothing about the config a record belongs to.
json Records(std::initializer_list<std::pair<int, double>> configAndAmount) {
    json records = json::array();
    int id = 50;
    for (const auto& [configId, amount] : configAndAmount)
        records.push_back({{"id", id++}, {"configId", configId}, {"amount", amount}});
    return {{"data", records}};
}

std::vector<double> Amounts(const nlohmann::ordered_json& file) {
    std::vector<double> amounts;
    for (const auto& record : file["data"]) amounts.push_back(record["amount"]);
    return amounts;
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without progress these configs yield the amounts 5, 0 and 0, which is how a test
        // recognises records made anew.
        m_Store.WriteConfigs(c_Configs, json::array({{{"id", 1}, {"name", "Coins"}, {"baseAmount", 5}},
                                                     {{"id", 2}, {"name", "Gems"}},
                                                     {{"id", 3}, {"name", "Keys"}, {"maxAmount", 10}}}));
    }
    // Binding is part of the result: records without a valid config are dropped, and configs
    // without a record get a new one.
    std::vector<double> BoundAmounts() {
        std::vector<double> amounts;
        const auto records = Database::FillProgressData<PlainProgress>();
        for (const auto& record : *records) amounts.push_back(record->amount);
        return amounts;
    }
    StoreFolders m_Store;
};

TEST_F(DatabaseTest, ReadsTheTemporaryVersionFirstAndWritesForGoodUnderReleaseOnly) {
    // The two versions differ by 1 in each amount, so the values read show which file was used.
    m_Store.WriteProgress(c_Plain, Records({{1, 10}, {2, 20}, {3, 3}}).dump(), "Release/");
    m_Store.WriteProgress(c_Plain, Records({{1, 11}, {2, 21}, {3, 4}}).dump(), "Temp/");
    m_Store.Start();
    EXPECT_EQ(BoundAmounts(), (std::vector<double>{11, 21, 4}));

    Database::Write(ParsingMasks::Force | ParsingMasks::JsonNBin);
    // Writing for good leaves a single version: the temporary file is gone and the release file
    // holds its amounts.
    EXPECT_FALSE(fs::exists(m_Store.ProgressFile(c_Plain, "Temp/")));
    EXPECT_EQ(Amounts(m_Store.ReadProgress(c_Plain)), (std::vector<double>{11, 21, 4}));
    // The record's fields come in declaration order, base class first.
    EXPECT_EQ(m_Store.ReadProgress(c_Plain)["data"][0].begin().key(), "id");
}

TEST_F(DatabaseTest, DamagedFilesNeverCostTheOtherVersionAndAreSetAside) {
    struct Case {
        const char* name;
        const char* temp;  // null: no such file
        const char* release;
        std::vector<double> amounts;  // after binding to the three configs
        // Errors expected in the log while loading; a file that is whole must log none.
        int errors;
        bool setAside;
    };
    const std::string good = Records({{1, 40}, {2, 41}, {3, 2}}).dump();
    // Half of a valid text ends in the middle of the JSON, as a write cut short would.
    const std::string truncated = good.substr(0, good.size() / 2);
    // A bad field costs only itself: with the amount "lots", config 1 falls back to its base of 5
    // while the 9 of config 2 is kept. The id 4294967297 is 2^32 + 1, which a 32-bit int cannot
    // hold; cut down it would turn into 1, a config's id. The record still keeps its amount of 3.
    // A number such as 7.0 is whole and no error.
    const Case cases[] = {
        {"truncated temporary version", truncated.c_str(), good.c_str(), {40, 41, 2}, 1, true},
        {"damaged release version alone", nullptr, truncated.c_str(), {5, 0, 0}, 1, true},
        {"killed before the move: whole temporary version", good.c_str(), nullptr, {40, 41, 2}, 0, false},
        {"wrong field type",
         nullptr,
         R"({"data":[{"id":7,"configId":1,"amount":"lots"},{"id":8,"configId":2,"amount":9}]})",
         {5, 9, 0},
         1,
         true},
        {"a temporary version with a wrong field type loses to a whole release version",
         R"({"data":[{"id":7,"configId":1,"amount":"lots"}]})",
         good.c_str(),
         {40, 41, 2},
         1,
         true},
        {"whole numbers written with a fraction part of zero",
         nullptr,
         R"({"data":[{"id":7.0,"configId":1,"amount":3},{"id":8,"configId":2.0,"amount":9}]})",
         {3, 9, 0},
         0,
         false},
        {"an id beyond the range of int",
         nullptr,
         R"({"data":[{"id":4294967297,"configId":1,"amount":3},{"id":8,"configId":2,"amount":9}]})",
         {3, 9, 0},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Disposed without writing, so that the previous case's lists are not saved into the
        // folder that is removed next.
        Database::Dispose(false);
        fs::remove_all(m_Store.data() / "Database");
        if (c.temp) m_Store.WriteProgress(c_Plain, c.temp, "Temp/");
        if (c.release) m_Store.WriteProgress(c_Plain, c.release, "Release/");
        // A temporary file of the atomic write left by a kill is no version of the list.
        std::ofstream(m_Store.ProgressFile(c_Plain, "Release/").string() + ".tmp") << "{";
        // Set up before the start, because damage is reported while the lists load.
        LogCapture log;
        m_Store.Start();
        EXPECT_EQ(BoundAmounts(), c.amounts);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        // The same count with the list's name as a filter: equal numbers mean that no message
        // leaves the file out.
        EXPECT_EQ(log.Count(LogLevel::Error, c_Plain), c.errors) << "each message names the file";
        bool setAside = false;
        // A damaged file is renamed, not deleted, so the search covers the whole data folder for
        // the marker in a name.
        for (const auto& entry : fs::recursive_directory_iterator(m_Store.data()))
            setAside |= entry.path().string().find(".corrupt-") != std::string::npos;
        EXPECT_EQ(setAside, c.setAside);
    }
}

TEST_F(DatabaseTest, ProgressFollowsItsConfigIdAndOrphansAreDropped) {
    // Five records: config 3's, config 1's, one of a config that was removed, config 2's and a second of config 1.
    m_Store.WriteProgress(c_Plain, Records({{3, 7}, {1, 30}, {9, 99}, {2, 20}, {1, 31}}).dump());
    LogCapture log;
    m_Store.Start();
    // The result follows the configs 1, 2, 3 and not the file. Of the two records for config 1 the
    // first one, 30, wins.
    EXPECT_EQ(BoundAmounts(), (std::vector<double>{30, 20, 7}));
    EXPECT_EQ(Database::GetProgressInfo<PlainProgress>()->Count(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error, c_Plain + ".json: /data/2: its config 9 no longer exists"), 1);
    // The second record of config 1 is reported in the same words as a true orphan, because its
    // config has already been given away.
    EXPECT_EQ(log.Count(LogLevel::Error, "/data/4: its config 1 no longer exists"), 1);

    // A fresh install makes one record per config, at its base amount, each with a new id.
    Database::Dispose(false);
    fs::remove_all(m_Store.data() / "Database");
    m_Store.Start();
    const auto fresh = *Database::FillProgressData<PlainProgress>();
    ASSERT_EQ(fresh.size(), 3u);
    EXPECT_EQ(fresh[0]->amount, 5);
    EXPECT_NE(fresh[0]->id, fresh[1]->id);
    // The newest record holds the last id handed out, which is what the counter stores.
    EXPECT_EQ(fresh[2]->id, Database::IdCounter());
}

TEST_F(DatabaseTest, HandsOutCopiesOfItsLists) {
    m_Store.Start();
    auto configs = *Database::GetData<CollectibleConfig>();
    // Adds to the caller's copy; the store's own list must keep its three records.
    configs.push_back(std::make_shared<CollectibleConfig>());
    EXPECT_EQ(Database::GetData<CollectibleConfig>()->size(), 3u);
    // With inheritance, every config list of the registry that holds collectible configs.
    m_Store.WriteConfigs(PackConfig::FullName(), json::array({{{"id", 4}}}));
    m_Store.Restart();
    // Three plain configs and one pack config, which counts because it derives from the
    // collectible config.
    EXPECT_EQ(Database::GetData<CollectibleConfig>(true)->size(), 4u);
}

TEST_F(DatabaseTest, DuplicateClonesEveryRecordWithTheId) {
    DataList<CollectibleConfig> list;
    for (int id : {5, 6, 5}) list.CreateInstance(id);
    // Both records with id 5 are cloned, and the clones go to the end in order, after the three
    // originals.
    list.Duplicate(5, 9);
    std::vector<int> ids;
    for (const auto& record : list.data) ids.push_back(record->id);
    EXPECT_EQ(ids, (std::vector<int>{5, 6, 5, 9, 9}));
    // The list holds pointers, so a clone has to be a new object; otherwise an edit to one would
    // change the other.
    EXPECT_NE(list.data[3], list.data[0]);
}

TEST_F(DatabaseTest, IdCounterSurvivesARestartAndNeverFallsBehindTheRecords) {
    m_Store.Start();
    EXPECT_EQ(Database::IdCounter(), 3);  // the configs' ids are taken
    // Makes three progress records, which take the ids 4, 5 and 6 after the configs' 1 to 3.
    Database::FillProgressData<PlainProgress>();
    m_Store.Restart();
    EXPECT_EQ(Database::IdCounter(), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("databaseId"), 6);

    // A crash after the lists were written but before the counter was: the records' ids still count.
    PlayerPrefs::SetInt("databaseId", 1);
    m_Store.Restart();
    // The stored counter says 1, but a record already holds id 6, so the next free id is 7.
    // Trusting the counter alone would hand out ids twice.
    EXPECT_EQ(Database::UniqueId(), 7);
}

TEST_F(DatabaseTest, ListOfAnUnknownTypeIsOutDatedAndSkipped) {
    // The registry names a type that no code registers. It costs one warning, and the other lists
    // still load.
    m_Store.WriteInfo({c_Configs, "QuilloPackages.Tool.Collectible.RetiredConfig"}, {c_Plain});
    LogCapture log;
    m_Store.Start();
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Data type QuilloPackages.Tool.Collectible.RetiredConfig is out dated and the "
                        "deserialization of this is type now impossible"),
              1);
    EXPECT_EQ(Database::GetData<CollectibleConfig>()->size(), 3u);
}
}  // namespace

namespace {
struct Score {
    int best = 0;
    std::string holder;
    // One list of fields serves both reading and writing, so the two cannot drift apart.
    void Visit(QuilloPackages::Tool::Data::RecordArchive& archive) {
        archive.Field("best", best);
        archive.Field("holder", holder);
    }
};

TEST(JsonHelperTest, ArraysRoundTripThroughTheirWrapperAndMissingFilesReadEmpty) {
    namespace JsonHelper = QuilloPackages::Tech::JsonHelper;
    TempFolder folder;
    const fs::path file = folder.path() / "scores.json";
    // A missing file is an ordinary first start: the array reads as empty, and a single object
    // reads as no value.
    EXPECT_TRUE(JsonHelper::LoadArray<Score>(file).empty());
    EXPECT_FALSE(JsonHelper::Load<Score>(file));
    ASSERT_TRUE(JsonHelper::SaveArray(file, std::vector<Score>{{3, "Pip"}, {9, "Bolt"}}, false));
    const std::vector<Score> scores = JsonHelper::LoadArray<Score>(file);
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[1].holder, "Bolt");
    // A bare array is accepted as well as the wrapped form that SaveArray writes. The holder is
    // absent from this text and keeps its default.
    EXPECT_EQ(JsonHelper::FromJsonArray<Score>(R"([{"best": 4}])").at(0).best, 4);

    LogCapture log;
    // A field of the wrong type keeps its default, and its element stays in the array.
    EXPECT_TRUE(JsonHelper::FromJsonArray<Score>(R"([{"best": "four"}])", "scores").at(0).best == 0);
    // The path begins with /array although the text is a bare array, because it is put into the
    // wrapper before it is read.
    EXPECT_EQ(log.Count(LogLevel::Error, "scores: /array/0/best: expected a whole number"), 1);
}
}  // namespace
