#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

/// `tumbleleg balance`: the designer's table of how each level plays at each bot skill. Every race is its own
/// headless game from its own seed, at the level it measures (a win does not move it on), so a level's figures
/// are that level's alone.
struct BalanceOptions {
    std::vector<int> levels;
    std::vector<float> skills;
    int perLevel = 10;
    std::filesystem::path out;
    /// Passed on to every race as they stand.
    std::optional<std::string> cohort;
    std::optional<std::string> assetsDir;
    /// The first race's seed; the others count on from it.
    int seed = 1;
};

/// Parses a list of levels such as "1,5,10", "1-30" or "1-5,10" (ascending order, duplicates dropped); an empty
/// result and `error` set on a malformed list.
std::vector<int> ParseLevelList(std::string_view text, std::string& error);
/// Parses a list of bot skills such as "1,0.5", each from 0 to 1, in the order given.
std::vector<float> ParseSkillList(std::string_view text, std::string& error);

/// One race to run: the command line after the program's name.
using RaceArguments = std::vector<std::string>;
/// Runs one race and returns what it printed on stdout (its race line and its summary line).
using RaceRunner = std::function<std::string(const RaceArguments&)>;

/// The figures of one level at one skill, from the race lines of `sim`.
struct BalanceLine {
    int level = 0;
    float skill = 0;
    int races = 0;
    int wins = 0;
    int deaths = 0;
    int timeouts = 0;
    int feverRaces = 0;
    int errors = 0;
    std::vector<double> raceSeconds;
    std::vector<int> coins;
    std::map<std::string, int> chunks;

    /// Adds what one race printed; false when it printed no race line (the race did not run).
    bool Add(std::string_view raceOutput);
    /// Shares of the races, 0 to 1.
    double WinRate() const;
    double FeverRate() const;
    double MedianRaceSeconds() const;
    int MedianCoins() const;
    nlohmann::json ToJson() const;
};

/// Runs every race of the plan (`workers` at a time; 1 runs them in this thread, in order), reporting progress on
/// stderr, and returns one line per level and skill, by level and then in the skills' order.
std::vector<BalanceLine> MeasureBalance(const BalanceOptions& options, const RaceRunner& runner, int workers);

/// Runs a race as a child process of this program.
std::string RunRaceProcess(const RaceArguments& arguments);

/// The whole command: measures, writes `balance.jsonl` and the charts into the out folder and prints a summary
/// line. Returns the exit code (1 when the folder cannot be written or a race did not run).
int RunBalance(const BalanceOptions& options, const RaceRunner& runner, int workers);
