/*
 * Drives the whole command line in this process and judges it by exit code, standard output and
 * standard error. Run builds an argv and captures both streams, and ShippedAssetsWith prepares a
 * damaged copy of the assets that a test then names with --assets. Across these cases refused
 * arguments exit with 2, and assets a command cannot work with exit with 1. Several tests walk a
 * table of cases, with the case at hand traced into the failure message.
 */
#include "app/Cli.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {
/// The command line run in this process, as a player would type it; what it printed and its exit code.
class CliTest : public ::testing::Test {
protected:
    struct Result {
        int code;
        std::string out, err;
    };
    static Result Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "tumbleleg");
        // The pointers lead into the strings of arguments, so the program name goes in first:
        // inserting it later could move the strings and leave the pointers dangling.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = RunCommandLine(int(argv.size()), argv.data());
        Result result{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
        return result;
    }

    /// A copy of the shipped assets, with the one file at `path` (relative, with its suffix) replaced by `text`,
    /// or removed when `text` is null.
    fs::path ShippedAssetsWith(const std::string& path, const char* text) {
        const fs::path root = m_Folder.path() / "assets";
        // A plain recursive copy throws when a file already exists at the target, so a test that
        // calls this again must remove the earlier copy first.
        fs::copy(fs::path(TUMBLELEG_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
        if (text)
            std::ofstream(root / path) << text;
        else
            fs::remove(root / path);
        return root;
    }

    TempFolder m_Folder;
};

TEST_F(CliTest, AMissingOrIncompleteAssetsFolderFailsAtStartInOneLine) {
    const fs::path empty = m_Folder.path() / "empty";
    fs::create_directories(empty);
    const Result fromOption = Run({"--assets", empty.string(), "sim", "--frames", "1"});
    EXPECT_EQ(fromOption.code, 1);
    EXPECT_NE(fromOption.err.find("lacks Scene/Sun"), std::string::npos) << fromOption.err;
    EXPECT_NE(fromOption.err.find("World/ThemeManager"), std::string::npos) << fromOption.err;
    // The first newline is also the last character, which holds for exactly one terminated line.
    EXPECT_EQ(fromOption.err.find('\n'), fromOption.err.size() - 1) << "one line: " << fromOption.err;
    EXPECT_EQ(fromOption.out, "");

    ::setenv("TUMBLELEG_ASSETS", (m_Folder.path() / "none").c_str(), 1);
    // Without --assets the folder comes from the environment variable. It is unset straight after
    // the run, since it would otherwise reach later tests in this process.
    const Result fromEnvironment = Run({"sim", "--frames", "1"});
    ::unsetenv("TUMBLELEG_ASSETS");
    EXPECT_EQ(fromEnvironment.code, 1);
    EXPECT_NE(fromEnvironment.err.find("no assets folder at"), std::string::npos) << fromEnvironment.err;
}

TEST_F(CliTest, ValidateNamesEveryMissingPrefabTheGameLoadsByPathAndEveryValueOutOfRange) {
    // Four prefabs go missing and one value goes out of range in the same copy, so the run must
    // report each of them rather than stop at the first.
    const fs::path assets = ShippedAssetsWith("World/ThemeManager.prefab.json", nullptr);
    fs::remove(assets / "Scene/Sun.prefab.json");
    fs::remove(assets / "Chunks/ClimbAssist.prefab.json");
    fs::remove(assets / "Themes/Decor/TorchPylon.prefab.json");
    // 1e30 fits a float and is ordinary JSON, so it takes the range check to catch it.
    std::ofstream(assets / "FinishZonePlacements/CoinsFirst.asset.json")
        << R"({"type": "FinishZonePlacementData", "m_StartDistance": 1e30, "m_Effectors": []})";
    const Result result = Run({"--assets", assets.string(), "validate"});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("missing: World/ThemeManager"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("missing: Scene/Sun"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("ClimbAssist/m_Prefab: missing chunk template 'Chunks/ClimbAssist'"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("05_Lava/m_PylonPrefab: missing decor template 'Themes/Decor/TorchPylon'"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("/m_StartDistance: 1e+30 is outside the range 0 to 1000"), std::string::npos)
        << result.err;
}

TEST_F(CliTest, SimCountsItsErrorLinesAndFailsWhenTheSceneCannotBeAssembled) {
    struct Case {
        const char* broken;  // a shipped file made malformed
        int code;            // 1: no human racer, so no race
    };
    const Case cases[] = {
        // A broken colour leaves its racer without that colour, not the race without racers.
        {"Racers/Colors/Orange.asset.json", 0},
        {"Racers/HumanRacer.prefab.json", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        const fs::path assets = ShippedAssetsWith(c.broken, "{ not json");
        const Result result = Run({"--assets", assets.string(), "sim", "--frames", "90"});
        EXPECT_EQ(result.code, c.code) << result.err;
        // Standard output must be a single JSON document even when the run fails, or parse throws.
        // The error count and the exit code are separate: the Orange case has errors yet exits
        // with 0.
        const nlohmann::json summary = nlohmann::json::parse(result.out);
        EXPECT_GE(summary["errors"].get<int>(), 1);
        EXPECT_EQ(summary["phase"], "MAIN_MENU");
        // Clears the way for the next case's copy, which goes to the same path.
        fs::remove_all(assets);
    }
}

TEST_F(CliTest, NumberArgumentsSayWhetherTheyAreNotNumbersOrOutOfRange) {
    struct Case {
        std::vector<std::string> arguments;
        int code;
        const char* says;
    };
    // The levels case starts and ends at the largest int, where stepping a counter past the last
    // level would overflow; 2147483648 is one more and is refused as out of range, not as
    // something other than a number.
    const Case cases[] = {
        {{"--level", "abc", "sim"}, 2, "'abc' is not a number"},
        {{"--level", "12x", "sim"}, 2, "'12x' is not a number"},
        {{"--level", "0", "sim"}, 2, "'0' is not in range 1 to 2147483647"},
        {{"--level", "2147483648", "sim"}, 2, "not in range"},
        {{"levels", "--from", "2147483647", "--to", "2147483647"}, 0, ""},
        {{"sim", "--bot-skill", "nan"}, 2, "--bot-skill: Value nan not in range [0 - 1]"},
        {{"sim", "--bot-skill", "1.5"}, 2, "not in range"},
        {{"sim", "--ai", "101"}, 2, "--ai: Value 101 not in range 0 to 100"},
        {{"sim", "--bot", "--hold-level"}, 2, "--hold-level needs --level"},
        {{"--level", "3", "sim", "--frames", "5", "--hold-level"}, 2, "--hold-level needs --races"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        const Result result = Run(c.arguments);
        EXPECT_EQ(result.code, c.code) << result.err;
        // An empty text is found at position 0 of any string, so accepted cases are in effect
        // checked by exit code alone.
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

TEST_F(CliTest, CohortAndLanguageRefuseNamesTheyDoNotKnowListingTheKnownOnes) {
    struct Case {
        std::vector<std::string> arguments;
        int code;
        const char* says;
    };
    // Both fr_FR.UTF-8 and JA are accepted, so region, encoding and letter case do not count
    // against a known language, while de is refused with the known ones listed.
    const Case cases[] = {
        {{"--cohort", "NoSuchCohort", "levels"}, 2, "'NoSuchCohort' is not a known cohort (known: LD_1,"},
        {{"--cohort", "SoloMode", "levels"}, 0, ""},
        {{"--lang", "de", "levels"}, 2, "--lang: 'de' is not a known language (known: en, fr, ja)"},
        {{"--lang", "fr_FR.UTF-8", "levels"}, 0, ""},
        {{"--lang", "JA", "levels"}, 0, ""},
        {{"--ads", "some", "levels"}, 2, "--ads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        const Result result = Run(c.arguments);
        EXPECT_EQ(result.code, c.code) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        if (c.code == 2) {
            EXPECT_TRUE(result.out.empty()) << "refused before anything ran";
        }
    }
}

TEST_F(CliTest, VersionNamesTheGame) {
    const Result result = Run({"--version"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, std::string("tumbleleg ") + TUMBLELEG_VERSION + "\n");
}

}  // namespace
