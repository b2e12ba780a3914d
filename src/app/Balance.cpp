/*
 * Measures how the bot fares at each level and skill, and writes one JSON line per pair plus
 * charts. RunBalance drives it: MeasureBalance lays out the races as jobs, worker threads pass
 * each job's arguments to the runner and store its text output, and BalanceLine::Add then parses
 * the outputs in job order, so thread timing does not affect the order of the results.
 * RunRaceProcess is a runner that starts this same program as a child for one race. It returns an
 * empty string when it cannot start one, which ends up in the count of races not run and in the
 * exit code.
 */
#include "app/Balance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/BalanceCharts.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
// Races of one level share their seeds across the skills, so that skills are compared on the same courses.
constexpr int c_SeedsPerLevel = 1000;
// Progress lines on a log that is not a terminal: one per this share of the races.
constexpr int c_ProgressSteps = 10;

// The whole text must be a number: "12x", an empty string, a leading space and a value too large
// for int all give nullopt.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The views point into text, which must outlive them. Empty items are kept, because the loop also
// runs when start equals the size: "1," gives "1" and "", and the list parsers then reject the
// empty one.
std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> items;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

// Takes a copy because it sorts. An even count averages the middle two, and for int the half is
// cut off: 3 and 4 give 3. No values give 0.
template <class T> T Median(std::vector<T> values) {
    if (values.empty()) return T(0);
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : T((values[middle - 1] + values[middle]) / 2);
}

struct Job {
    int level;
    size_t skillIndex;
    int seed;
};

// The seed, level, cohort and assets options go before the "sim" command, and the race's own
// options after it. The stream writes a skill in short form, 0.5 rather than 0.500000.
RaceArguments ArgumentsOf(const BalanceOptions& options, const Job& job) {
    RaceArguments arguments{"--seed", std::to_string(job.seed), "--level", std::to_string(job.level)};
    if (options.cohort) arguments.insert(arguments.end(), {"--cohort", *options.cohort});
    if (options.assetsDir) arguments.insert(arguments.end(), {"--assets", *options.assetsDir});
    std::ostringstream skill;
    skill << options.skills[job.skillIndex];
    arguments.insert(arguments.end(), {"sim", "--races", "1", "--bot", "--bot-skill", skill.str()});
    return arguments;
}

/// Progress on stderr: a line rewritten in place on a terminal, a few lines otherwise.
class Progress {
public:
    explicit Progress(size_t total) : m_Total(total), m_Terminal(isatty(STDERR_FILENO)) {}

    // Called from several workers, hence the lock. Off a terminal it prints only when the tenth
    // changes: of 40 races, the third gives 30 / 40 = 0 and stays silent, the fourth gives 1 and
    // prints. The last race always ends the line.
    void RaceDone() {
        const std::lock_guard lock(m_Mutex);
        ++m_Done;
        const size_t step = m_Done * c_ProgressSteps / std::max<size_t>(1, m_Total);
        if (!m_Terminal && step == m_LastStep && m_Done != m_Total) return;
        m_LastStep = step;
        std::cerr << (m_Terminal ? "\r" : "") << "balance: " << m_Done << "/" << m_Total << " races"
                  << (m_Terminal && m_Done != m_Total ? "" : "\n") << std::flush;
    }

private:
    std::mutex m_Mutex;
    size_t m_Total;
    size_t m_Done = 0;
    size_t m_LastStep = 0;
    bool m_Terminal;
};
}  // namespace

// Returns sorted levels without duplicates: "5,1-3,2" gives 1, 2, 3, 5. One bad item empties the
// whole result and sets error. "-5" is refused too, since the text before its dash is empty.
std::vector<int> ParseLevelList(std::string_view text, std::string& error) {
    std::vector<int> levels;
    for (std::string_view item : SplitCommas(text)) {
        const size_t dash = item.find('-');
        const std::optional<int> first = ParseInt(item.substr(0, dash));
        const std::optional<int> last = dash == std::string_view::npos ? first : ParseInt(item.substr(dash + 1));
        if (!first || !last || *first < 1 || *last < 1) {
            error = fmt::format("'{}' is not a level or a range of levels such as 1-30", item);
            return {};
        }
        if (*last < *first) {
            error = fmt::format("'{}' runs backwards", item);
            return {};
        }
        for (int level = *first; level <= *last; ++level) levels.push_back(level);
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

std::vector<float> ParseSkillList(std::string_view text, std::string& error) {
    std::vector<float> skills;
    for (std::string_view item : SplitCommas(text)) {
        float skill = -1;
        const auto [end, fault] = std::from_chars(item.data(), item.data() + item.size(), skill);
        // The range test is written as a negation so that NaN, which from_chars accepts, fails it.
        if (fault != std::errc() || end != item.data() + item.size() || !(skill >= 0 && skill <= 1)) {
            error = fmt::format("'{}' is not a bot skill from 0 to 1", item);
            return {};
        }
        // Duplicates must go: with "0.5,0.5" MeasureBalance would put both sets of races on one
        // line, and the count of missing races would go wrong. The order given is kept.
        if (std::find(skills.begin(), skills.end(), skill) == skills.end()) skills.push_back(skill);
    }
    return skills;
}

// Adds one race's output to the totals and tells whether it held a race. Text that is not JSON
// parses to a discarded value instead of throwing, and is skipped like any other line that is not
// an object. The summary line adds only its errors.
bool BalanceLine::Add(std::string_view raceOutput) {
    bool raced = false;
    std::istringstream lines{std::string(raceOutput)};
    for (std::string text; std::getline(lines, text);) {
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) continue;
        if (line.value("summary", false)) {
            errors += line.value("errors", 0);
            continue;
        }
        if (!line.contains("race")) continue;
        raced = true;
        ++races;
        const std::string result = line.value("result", "");
        wins += result == "victory";
        timeouts += result == "timeout";
        deaths += line.value("deaths", 0);
        // Counts races with at least one activation, so three in one race still add 1 and
        // FeverRate stays within 0 to 1.
        feverRaces += line.value("fever_activations", 0) > 0;
        raceSeconds.push_back(line.value("race_seconds", 0.0));
        coins.push_back(line.value("coins_earned", 0));
        for (const nlohmann::json& chunk : line.value("chunks", nlohmann::json::array()))
            if (chunk.is_string()) ++chunks[chunk.get<std::string>()];
    }
    return raced;
}

double BalanceLine::WinRate() const { return races ? double(wins) / races : 0.0; }
double BalanceLine::FeverRate() const { return races ? double(feverRaces) / races : 0.0; }
double BalanceLine::MedianRaceSeconds() const { return Median(raceSeconds); }
int BalanceLine::MedianCoins() const { return Median(coins); }

nlohmann::json BalanceLine::ToJson() const {
    return {{"level", level},
            {"skill", skill},
            {"races", races},
            {"win_rate", WinRate()},
            {"race_seconds", MedianRaceSeconds()},
            {"coins", MedianCoins()},
            {"deaths", deaths},
            {"fever_rate", FeverRate()},
            {"timeouts", timeouts},
            {"errors", errors},
            {"chunks", chunks}};
}

std::vector<BalanceLine> MeasureBalance(const BalanceOptions& options, const RaceRunner& runner, int workers) {
    std::vector<Job> jobs;
    // Jobs of one level and skill lie next to each other, which the grouping below relies on. With
    // seed 2, race 3 of level 5 gets 2 + 5 * 1000 + 3 = 5005 at each skill; up to 1000 races per
    // level keep the seeds of different levels apart.
    for (int level : options.levels)
        for (size_t skill = 0; skill < options.skills.size(); ++skill)
            for (int race = 0; race < options.perLevel; ++race)
                jobs.push_back({level, skill, options.seed + level * c_SeedsPerLevel + race});

    // Sized once before the threads start. Each worker writes only the slot it claimed, so no lock
    // is needed.
    std::vector<std::string> outputs(jobs.size());
    Progress progress(jobs.size());
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        // The atomic increment hands each index to one worker, and a worker stops when its index
        // is past the end.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            outputs[i] = runner(ArgumentsOf(options, jobs[i]));
            progress.RaceDone();
        }
    };
    if (workers <= 1) {
        work();
    } else {
        // A jthread joins in its destructor, so leaving this block waits for all races before the
        // outputs are read.
        std::vector<std::jthread> pool;
        for (int i = 0; i < workers; ++i) pool.emplace_back(work);
    }

    std::vector<BalanceLine> lines;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const float skill = options.skills[jobs[i].skillIndex];
        if (lines.empty() || lines.back().level != jobs[i].level || lines.back().skill != skill) {
            lines.emplace_back();
            lines.back().level = jobs[i].level;
            lines.back().skill = skill;
        }
        // A race without output leaves races unchanged, and RunBalance finds the gap by comparing
        // it with perLevel.
        lines.back().Add(outputs[i]);
    }
    return lines;
}

std::string RunRaceProcess(const RaceArguments& arguments) {
    std::error_code ec;
    const std::string program = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) return "";
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into argvText, so it must not change from here until the child is
    // spawned.
    for (std::string& argument : argvText) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps children started by other workers from inheriting this pipe. A write end
    // held by one of them would delay the end of file here. The copy that dup2 puts on the child's
    // stdout stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // A race's own log lines would bury the progress; its errors are counted in its summary line.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or the read below would never see the end of
    // file.
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[4096];
        // Reads to the end before waiting for the child: one that fills the pipe blocks until
        // someone reads, so waiting first could hang both.
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            output.append(buffer, size_t(n));
        }
        int status = 0;
        // Reaps the child so that it does not stay a zombie. The exit status is not used; only the
        // output counts.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(pipeEnds[0]);
    return output;
}

int RunBalance(const BalanceOptions& options, const RaceRunner& runner, int workers) {
    std::error_code ec;
    fs::create_directories(options.out, ec);
    const fs::path table = options.out / "balance.jsonl";
    // Opened before the races, so that a folder that cannot be written fails at once and not after
    // a long run.
    std::ofstream file(table);
    if (ec || !file) {
        std::cerr << "balance: cannot write " << table.string() << "\n";
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<BalanceLine> lines = MeasureBalance(options, runner, workers);
    int races = 0, missing = 0, wins = 0, timeouts = 0, errors = 0;
    for (const BalanceLine& line : lines) {
        file << line.ToJson().dump() << "\n";
        races += line.races;
        // With 20 races per level, a line that holds 18 adds 2.
        missing += options.perLevel - line.races;
        wins += line.wins;
        timeouts += line.timeouts;
        errors += line.errors;
    }
    // Closing flushes the buffer, so a late write error shows in file.fail() at the return.
    // Timeouts and race errors are reported but do not change the exit code.
    file.close();
    const std::vector<fs::path> charts = WriteBalanceCharts(lines, options.out);
    std::cout << nlohmann::json{{"summary", true},
                                {"lines", lines.size()},
                                {"races", races},
                                {"wins", wins},
                                {"timeouts", timeouts},
                                {"errors", errors},
                                {"not_run", missing},
                                {"charts", charts.size()},
                                {"out", options.out.string()},
                                {"wall_seconds",
                                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()}}
                     .dump()
              << std::endl;
    if (missing) std::cerr << "balance: " << missing << " race(s) did not run\n";
    return file.fail() || missing ? 1 : 0;
}
