/*
 * Checks the balance measurement from its list arguments to its written table. A runner takes the
 * arguments of a race and returns what that race printed; MeasureBalance groups this output into a
 * line for each level and skill, and RunBalance also writes the table and charts and yields an
 * exit code. Two tests pass runners with made-up output, so medians, shares and failures can be
 * worked out by hand, while the last plays real races in this process through RunCommandLine.
 */
#include "app/Balance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Cli.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {
TEST(BalanceListTest, LevelListsTakeSingleLevelsAndRanges) {
    struct Case {
        const char* text;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {"1,5,10", {1, 5, 10}},
        {"1-4", {1, 2, 3, 4}},
        {"10,1-3,2", {1, 2, 3, 10}},  // sorted, each level once
        {"7", {7}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ParseLevelList(c.text, error), c.levels) << c.text;
        EXPECT_EQ(error, "") << c.text;
    }
    // A refused list is empty and leaves a message, so a caller can tell it from a good one. Here
    // 3-1 runs backwards, 0 is below the first level, and 1,,2 has an empty entry in the middle.
    for (const char* bad : {"", "a", "3-1", "0", "1,,2", "-5", "1-", "2.5"}) {
        std::string error;
        EXPECT_TRUE(ParseLevelList(bad, error).empty()) << bad;
        EXPECT_NE(error, "") << bad;
    }
}

TEST(BalanceListTest, SkillListsKeepTheirOrderWithinZeroToOne) {
    std::string error;
    EXPECT_EQ(ParseSkillList("1,0.5,0", error), (std::vector<float>{1, 0.5f, 0}));
    for (const char* bad : {"1.5", "-0.1", "x", "nan", "0.5,"}) {
        // The string is shared by the whole loop; a message left from the previous entry would let
        // the check below pass for one that set none.
        error.clear();
        EXPECT_TRUE(ParseSkillList(bad, error).empty()) << bad;
        EXPECT_NE(error, "") << bad;
    }
}

/// What a race prints, reduced to the fields the table reads.
std::string RaceOutput(const char* result, float seconds, int coins, int fever, int deaths, const char* chunk) {
    // The chunks value becomes a JSON array, not an object, because its two strings are not
    // themselves key and value pairs.
    nlohmann::json race{{"race", 1},
                        {"result", result},
                        {"race_seconds", seconds},
                        {"coins_earned", coins},
                        {"fever_activations", fever},
                        {"deaths", deaths},
                        {"chunks", {chunk, "RollGentle"}}};
    return race.dump() + "\n" + nlohmann::json{{"summary", true}, {"errors", 0}}.dump() + "\n";
}

TEST(BalanceTableTest, EachLevelAndSkillTakesItsOwnRacesMediansAndShares) {
    BalanceOptions options;
    options.levels = {1, 30};
    options.skills = {1, 0.5f};
    options.perLevel = 2;
    std::vector<RaceArguments> asked;
    const RaceRunner runner = [&](const RaceArguments& arguments) {
        asked.push_back(arguments);
        // The arguments are read by position: the seed at 1, the level at 3 and the skill last. A
        // change in their order breaks this runner and the seed checks below.
        const bool best = arguments.back() == "1";
        const bool late = arguments[3] == "30";
        return RaceOutput(best ? "victory" : "defeat", late ? 80.0f : 40.0f + float(asked.size()), best ? 150 : 90,
                          best, late, late ? "PeaceGap" : "PeaceFlat");
    };
    const std::vector<BalanceLine> lines = MeasureBalance(options, runner, 1);

    ASSERT_EQ(lines.size(), 4u);
    // Two levels by two skills by two races make 8 calls, ordered by level, then skill, then race:
    // 0 and 1 are level 1 at skill 1, 2 and 3 are level 1 at skill 0.5, and 4 opens level 30.
    ASSERT_EQ(asked.size(), 8u);
    // Skills race the same seeds at a level; levels do not share seeds.
    EXPECT_EQ(asked[0][1], asked[2][1]);
    EXPECT_NE(asked[0][1], asked[1][1]);
    EXPECT_NE(asked[0][1], asked[4][1]);
    EXPECT_EQ(asked[0][3], "1");

    const nlohmann::json first = lines[0].ToJson(), last = lines[3].ToJson();
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["skill"], 1.0);
    EXPECT_EQ(first["races"], 2);
    EXPECT_EQ(first["win_rate"], 1.0);
    EXPECT_EQ(first["race_seconds"], 41.5);  // of 41 and 42: an even count's median is the mean of the middle two
    EXPECT_EQ(first["coins"], 150);
    EXPECT_EQ(first["fever_rate"], 1.0);
    EXPECT_EQ(first["chunks"]["PeaceFlat"], 2);
    EXPECT_EQ(first["chunks"]["RollGentle"], 2);
    EXPECT_EQ(last["level"], 30);
    EXPECT_EQ(last["skill"], 0.5);
    EXPECT_EQ(last["win_rate"], 0.0);
    EXPECT_EQ(last["fever_rate"], 0.0);
    // Each race at level 30 reports one death and deaths are summed, so two races give 2, whereas
    // wins and fever are shares.
    EXPECT_EQ(last["deaths"], 2);
    EXPECT_EQ(last["timeouts"], 0);
    EXPECT_EQ(last["chunks"]["PeaceGap"], 2);
}

TEST(BalanceTableTest, ARaceThatDidNotRunFailsTheCommandButTheTableIsWritten) {
    TempFolder folder;
    BalanceOptions options;
    options.levels = {1};
    options.skills = {1};
    options.perLevel = 2;
    options.out = folder.path() / "out";
    int calls = 0;
    const RaceRunner runner = [&](const RaceArguments&) {
        // The second race prints nothing, which marks it as not run: it is left out of races, so
        // the row shows 1 of the 2 asked for.
        return ++calls == 1 ? RaceOutput("timeout", 300, 0, 0, 0, "PeaceFlat") : std::string();
    };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunBalance(options, runner, 1), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("1 race(s) did not run"), std::string::npos) << err;
    EXPECT_NE(out.find("\"not_run\":1"), std::string::npos) << out;

    std::ifstream table(options.out / "balance.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(table, line));
    const nlohmann::json row = nlohmann::json::parse(line);
    EXPECT_EQ(row["races"], 1);
    EXPECT_EQ(row["timeouts"], 1);
    for (const char* chart : {"win_rate.png", "race_seconds.png", "coins.png", "chunk_mix.png"})
        EXPECT_TRUE(fs::exists(options.out / chart)) << chart;
}

TEST(BalanceTableTest, ATinyRunOfTheRealGameHoldsEachRaceAtItsLevel) {
    BalanceOptions options;
    options.levels = {1, 12};
    options.skills = {1};
    options.perLevel = 1;
    // The races run in this process, one after the other, as the command line would run them in children.
    const RaceRunner inProcess = [](RaceArguments arguments) {
        arguments.insert(arguments.begin(), "tumbleleg");
        // The pointers lead into the strings of arguments, so that vector must be complete before
        // they are taken and must outlive the call.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        testing::internal::CaptureStdout();
        RunCommandLine(int(argv.size()), argv.data());
        return testing::internal::GetCapturedStdout();
    };
    // Standard error is captured around the whole measurement and dropped, while the runner
    // captures standard output once a race; GoogleTest allows one capture of a stream at a time.
    testing::internal::CaptureStderr();
    const std::vector<BalanceLine> lines = MeasureBalance(options, inProcess, 1);
    testing::internal::GetCapturedStderr();

    ASSERT_EQ(lines.size(), 2u);
    for (const BalanceLine& line : lines) {
        EXPECT_EQ(line.races, 1) << line.level;
        EXPECT_EQ(line.errors, 0) << line.level;
        EXPECT_EQ(line.timeouts, 0) << line.level;
        EXPECT_GT(line.MedianRaceSeconds(), 10) << line.level;
        EXPECT_FALSE(line.chunks.empty()) << line.level;
    }
    // Level 12's course is longer than level 1's: each race was held at its own level.
    int laid1 = 0, laid12 = 0;
    for (const auto& [chunk, count] : lines[0].chunks) laid1 += count;
    for (const auto& [chunk, count] : lines[1].chunks) laid12 += count;
    EXPECT_GT(laid12, laid1);
}
}  // namespace
