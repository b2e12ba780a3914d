#include "app/Cli.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Balance.h"
#include "app/Bot.h"
#include "app/Courses.h"
#include "app/DatabaseCheck.h"
#include "app/PlayLog.h"
#include "app/RaceRuns.h"
#include "app/Scenes.h"
#include "app/ScreenGallery.h"
#include "app/Session.h"
#include "app/WindowFlags.h"
#include "debug/DebugOptions.h"
#include "framework/localization/LocalizationCheck.h"
#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/RacePause.h"
#include "game/sound/SoundBoard.h"
#include "game/world/ComposerNeeds.h"
#include "game/world/SkyChunksDebug.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldChunkData.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldThemeData.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/debugui/DebugPanel.h"
#include "platform/debugui/DebugUi.h"
#include "platform/prefs/PrefsAutosave.h"
#include "platform/ui/Label.h"
#include "platform/window/View.h"
#include "platform/window/Window.h"

namespace {
constexpr int c_DefaultHeadlessFrames = 600;
// Far beyond what a player reaches in a long while; the composer holds its last tuning beyond the curve.
constexpr int c_ValidatedLevels = 200;
// Computer racers a measuring run may ask for: a hundred still race at several times real time headless, and the
// names, lanes and spawn rows are tuned for a few dozen.
constexpr int c_MaxAICount = 100;
// Enough for the launcher to load the game scene and its first main menu to build its screens.
constexpr int c_ValidatedSceneFrames = 10;
// Where the localisation tables lie under the assets folder.
constexpr const char* c_LocalizationFolder = "Localization";

/// A whole number from 1 up, as levels and frame counts are; says which of the two a bad value fails.
CLI::Validator CountFromOne() {
    // CLI11 takes an empty string from the function as acceptance and any other text as the error
    // to show.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Wider than int, so that 3000000000 still parses and gets the range message. "12x"
            // stops before the end of the text and counts as no number, as does a value too large
            // even for long long.
            long long value = 0;
            const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (fault != std::errc() || end != text.data() + text.size()) return "'" + text + "' is not a number";
            if (value < 1 || value > std::numeric_limits<int>::max())
                return "'" + text + "' is not in range 1 to " + std::to_string(std::numeric_limits<int>::max());
            return "";
        },
        "NUMBER >= 1");
}

/// Refuses a name outside `known`, listing the known ones; `normal` makes the part of the text that is compared.
CLI::Validator KnownName(const std::string& what, std::vector<std::string> known,
                         std::string (*normal)(const std::string&) = nullptr) {
    return CLI::Validator(
        [what, known, normal](std::string& text) -> std::string {
            const std::string name = normal ? normal(text) : text;
            if (std::find(known.begin(), known.end(), name) != known.end()) return "";
            std::string list;
            for (const std::string& each : known) list += (list.empty() ? "" : ", ") + each;
            return "'" + text + "' is not a known " + what + " (known: " + list + ")";
        },
        "NAME");
}

std::vector<std::string> KnownCohorts() { return {Constants::AbTest::c_All.begin(), Constants::AbTest::c_All.end()}; }

/// "fr" of "fr_FR.UTF-8", as the game reads a language.
std::string LanguagePart(const std::string& text) {
    std::string part = text.substr(0, text.find_first_of("_-."));
    for (char& c : part) c = char(std::tolower(static_cast<unsigned char>(c)));
    return part;
}

/// The languages the assets' localisation tables give, in file order.
std::vector<std::string> KnownLanguages(const std::filesystem::path& assets) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets / c_LocalizationFolder, ec))
        if (entry.path().string().ends_with(".asset.json")) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> languages;
    for (const std::filesystem::path& file : files) {
        const nlohmann::json table = nlohmann::json::parse(std::ifstream(file), nullptr, false);
        if (table.is_object() && table.value("m_Language", nlohmann::json()).is_string())
            languages.push_back(table["m_Language"].get<std::string>());
    }
    return languages;
}

/// Says in one line what the assets folder lacks for the game to start, if anything.
bool HasGameAssets() {
    const std::filesystem::path& root = Resources::Root();
    std::string fault;
    // The error_code overload keeps a file system error from throwing; a root that cannot be
    // examined is reported like an absent one.
    if (std::error_code ec; !std::filesystem::is_directory(root, ec)) {
        fault = "no assets folder at " + root.string();
    } else {
        // Collects every missing asset before reporting, so one run names them all in a single
        // line.
        const std::vector<std::string> missing = MissingGameAssets();
        if (missing.empty()) return true;
        fault = "the assets folder " + root.string() + " lacks ";
        for (size_t i = 0; i < missing.size(); ++i) fault += (i ? ", " : "") + missing[i];
    }
    std::cerr << "tumbleleg: " << fault << " (point --assets or TUMBLELEG_ASSETS at the game's assets folder)\n";
    // The session is already running here, and InEngine returns at once on false, so it has to be
    // ended at this point.
    EndSession();
    return false;
}

/// Starts the session, runs `body` in a fresh engine with the named empty scene (or the game's scenes when
/// the name is empty) and ends the session once the engine is gone. Returns body's exit code, or 1 when
/// the session cannot start.
int InEngine(const SessionOptions& session, bool headless, const char* emptyScene,
             const std::function<int(Engine&)>& body) {
    // The order matters: the assets are looked at only after the session has started.
    // HasGameAssets ends the session itself when it fails, so neither failure needs an EndSession
    // here.
    if (!StartSession(session, headless) || !HasGameAssets()) return 1;
    int code = 0;
    {
        // The inner block destroys the engine, with its systems and scenes, before EndSession
        // runs. Without it the engine would live until the return and outlast the session.
        Engine engine;
        engine.System<PrefsAutosave>();
        // Reads the first character, so emptyScene must not be null. The empty scene is loaded
        // here, while the game's scenes are only registered: Play and Sim load the launcher
        // themselves once their bot and panel are set up.
        if (*emptyScene) {
            engine.RegisterScene(0, emptyScene, [] {});
            engine.LoadSceneNow(0);
        } else {
            RegisterGameScenes(engine);
        }
        code = body(engine);
    }
    EndSession();
    return code;
}

int Play(const SessionOptions& session, const WindowOptions& window, bool bot, bool spend, bool debug, bool debugPanel,
         const std::string& audioOut) {
    StartPlayLog(PlayLogFolder());
    WindowOptions playWindow = window;
    playWindow.icon = FindWindowIcon().string();
    return InEngine(session, window.offscreen, "", [&](Engine& engine) {
        if (bot) {
            engine.System<Bot>().SetSpending(spend);
            // The bot needs no focus to play: a window in the background races on.
            RacePause::s_PauseOnFocusLoss = false;
        }
        // The panel's cheats (a save deleted in one click) are a developer's tools, not a player's.
        std::optional<DebugPanel> panel;
        if (debug) panel.emplace("Debug options", DebugOptions::Current().Entries());
        DebugUi::SetEnabled(debug);
        DebugUi::SetVisible(debugPanel);
        // Offscreen runs are for pictures and captures: nobody is there to hear them.
        if (!Audio::Start({.device = !window.offscreen, .captureFile = audioOut})) return 1;
        engine.LoadSceneNow(c_LauncherScene);
        const int code = RunWindow(playWindow);
        Audio::Shutdown();
        DebugUi::SetEnabled(false);
        return code;
    });
}

int View(const SessionOptions& session, const std::string& prefab, const WindowOptions& window) {
    // The session is headless whatever the window options say, and the engine gets only an empty
    // scene, so no launcher runs. An empty prefab path selects the course view.
    return InEngine(session, true, "View",
                    [&](Engine&) { return prefab.empty() ? RunCourseView(window) : RunView(prefab, window); });
}

int Levels(const SessionOptions& session, int fromLevel, int toLevel, bool json, EGameMode mode, StartMode start) {
    if (toLevel < fromLevel) {
        std::cerr << "levels: --to " << toLevel << " is before --from " << fromLevel << "\n";
        return 2;
    }
    return InEngine(session, true, "Levels",
                    [&](Engine&) { return RunLevelsReport(fromLevel, toLevel, json, mode, start); });
}

/// Runs the launcher scene, and the game scene it loads, headless for a number of frames, and prints a
/// JSON line (or, with races, one line per race): frames, wall time, the phase reached, the error lines logged and,
/// with the bot playing, its race time. Exits 1 when the game scene could not be assembled. computerRacers replaces the
/// simple race's number. With races, the bot plays that many races instead. size is the picture the cameras frame.
int Sim(const SessionOptions& session, int frames, bool bot, bool spend, float botSkill, int races,
        std::optional<int> computerRacers, bool holdLevel, Vector2Int size) {
    GameModeManager::s_AICountOverride = computerRacers.value_or(-1);
    // The cameras see what a window of that size would show, so the race lines' framing is the player's.
    Screen::SetSize(size);
    return InEngine(session, true, "", [&](Engine& engine) {
        if (bot) {
            engine.System<Bot>().SetSkill(botSkill, unsigned(session.seed.value_or(0)));
            engine.System<Bot>().SetSpending(spend);
        }
        if (races > 0) return RunRaces(engine, races, holdLevel ? session.level : std::nullopt);
        const auto start = std::chrono::steady_clock::now();
        engine.LoadSceneNow(c_LauncherScene);
        engine.RunFrames(frames);
        const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const FSMManager* fsm = FSMManager::Instance();
        nlohmann::json summary{{"frames", frames},
                               {"wall_seconds", wallSeconds},
                               {"phase", fsm ? EnumNames<GamePhase>::names[size_t(fsm->CurrentPhase())] : "none"}};
        // −1 when the bot did not get to the finish line.
        if (bot) summary["race_seconds"] = engine.System<Bot>().raceTime();
        // The end screen parks a race's coins until the wallet's next refresh; they are the player's all the same.
        summary["coins"] = WalletBalance();
        summary["upgrades"] = SavedUpgrades();
        summary["errors"] = Debug::ErrorCount();
        std::cout << summary.dump() << "\n";
        return IsGameSceneAssembled() ? 0 : 1;
    });
}

/// One run of the game scene per cohort the gallery needs, each in a fresh engine.
int Screens(const SessionOptions& session, const GalleryOptions& gallery) {
    std::error_code ec;
    std::filesystem::create_directories(gallery.outFolder, ec);
    if (ec) {
        std::cerr << "screens: --out " << gallery.outFolder << ": " << ec.message() << "\n";
        return 1;
    }
    int code = 0;
    for (size_t stage = 0; stage < GalleryCohorts().size(); ++stage) {
        SessionOptions stageSession = session;
        stageSession.cohort = GalleryCohorts()[stage];
        code = std::max(code, InEngine(stageSession, true, "",
                                       [&](Engine& engine) { return RunGalleryStage(engine, stage, gallery); }));
    }
    return code;
}

/// Every text the game scene's screens are built with that no key of the English table gives (texts the
/// screens set later, from the table, are checked by `screens`).
std::vector<std::string> TextsWithoutKey() {
    std::vector<std::string> faults;
    const auto* english = Resources::Load<QuilloPackages::Tool::LocalizationTable>("Localization/English");
    if (!english) return {"missing: Localization/English"};
    const QuilloPackages::Tool::TableTexts known(*english, {});
    Engine engine;
    RegisterGameScenes(engine);
    engine.LoadSceneNow(c_LauncherScene);
    engine.RunFrames(c_ValidatedSceneFrames);
    for (const Label* label : FindObjectsOfType<Label>(true))
        if (!known.Covers(label->text()))
            faults.push_back("text shown without a key: \"" + label->text() + "\" (" + label->gameObject()->name() +
                             ")");
    return faults;
}

int Validate(const SessionOptions& session) {
    if (!StartSession(session, true)) return 1;
    const size_t assetCount = Resources::AssetPaths("").size();
    std::vector<std::string> errors = Resources::LoadEverything();
    for (const std::string& missing : MissingGameAssets()) errors.push_back("missing: " + missing);
    // Chunk templates and theme decor load only when a course lays them, so a wrong path would not show until then.
    for (const WorldChunkData* chunk : Resources::LoadAll<WorldChunkData>(""))
        if (!Resources::Load<WorldChunk>(chunk->m_Prefab.path))
            errors.push_back(chunk->name() + "/m_Prefab: missing chunk template '" + chunk->m_Prefab.path + "'");
    for (const WorldThemeData* theme : Resources::LoadAll<WorldThemeData>(""))
        for (const auto& [field, decor] : {std::pair{"m_PylonPrefab", &theme->m_PylonPrefab},
                                           {"m_FloorPrefab", &theme->m_FloorPrefab},
                                           {"m_BackgroundElementPrefab", &theme->m_BackgroundElementPrefab}})
            if (!decor->path.empty() && !Resources::Load<Transform>(decor->path))
                errors.push_back(theme->name() + "/" + field + ": missing decor template '" + decor->path + "'");
    if (auto* prefab = Resources::Load<GameObject>(c_WorldGeneratorPrefab))
        if (auto* generator = prefab->GetComponent<WorldGenerator>())
            for (std::string& shortfall : CheckComposerNeeds(*generator, 1, c_ValidatedLevels))
                errors.push_back(std::string(c_WorldGeneratorPrefab) + ": " + shortfall);
    for (std::string& fault : CheckShippedDatabase()) errors.push_back(std::move(fault));
    std::vector<const QuilloPackages::Tool::LocalizationTable*> tables;
    for (const auto* table : Resources::LoadAll<QuilloPackages::Tool::LocalizationTable>("Localization"))
        tables.push_back(table);
    for (std::string& fault : QuilloPackages::Tool::MissingKeys(tables)) errors.push_back(std::move(fault));
    if (MissingGameAssets().empty())
        for (std::string& fault : TextsWithoutKey()) errors.push_back(std::move(fault));
    for (std::string& fault : CheckAudioRecipes(SoundBoard::c_Folder)) errors.push_back(std::move(fault));
    for (const std::string& error : errors) std::cerr << error << "\n";
    EndSession();
    if (!errors.empty()) {
        std::cerr << errors.size() << " error(s) in " << assetCount << " assets\n";
        return 1;
    }
    std::cout << assetCount << " assets, no errors; the level data serves levels 1 to " << c_ValidatedLevels << "\n";
    return 0;
}
}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Tumbleleg: a racing game of small bodies on stepping legs.", "tumbleleg"};
    app.set_version_flag("--version", std::string("tumbleleg ") + TUMBLELEG_VERSION);
    app.fallthrough();
    app.require_subcommand(0, 1);

    SessionOptions session;
    app.add_option("--data-dir", session.dataDir, "Folder for saves, preferences and the analytics log");
    app.add_option("--assets", session.assetsDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    app.add_option("--seed", session.seed, "Seed of the shared random generator");
    app.add_option("--cohort", session.cohort, "A/B-test cohort of the player")
        ->check(KnownName("cohort", KnownCohorts()));
    app.add_option("--level", session.level, "Saved level to start on")->check(CountFromOne());
    app.add_option("--lang", session.language, "Language code, e.g. en or fr");
    app.add_option("--rewarded", session.rewarded, "Whether rewarded videos can be watched")
        ->check(CLI::IsMember({"available", "unavailable", "fail"}));
    app.add_option("--consent", session.consent, "Whether consent settings apply to the player")
        ->check(CLI::IsMember({"applies", "none"}));
    app.add_option("--ads", session.ads, "What the ad network shows: none (a desktop player's game) or placeholder")
        ->check(CLI::IsMember({"none", "placeholder"}));
    bool verbose = false;
    bool quiet = false;
    CLI::Option* verboseFlag = app.add_flag("--verbose", verbose, "Also print the log's info lines on stderr");
    app.add_flag("--quiet", quiet, "Print only errors on stderr (the play log keeps every line)")
        ->excludes(verboseFlag);

    WindowOptions window;
    CLI::App* play = app.add_subcommand("play", "Play the game (the default)");
    AddWindowOptions(*play, window);
    bool bot = false;
    play->add_flag("--bot", bot, "A bot starts the race and plays the human racer");
    bool spend = false;
    play->add_flag("--spend", spend, "Between races the bot spends its coins in the upgrade panel and the skin shop");
    bool debug = false;
    play->add_flag("--debug", debug, "Developer's run: F1 shows and hides the debug options panel");
    bool debugPanel = false;
    play->add_flag("--debug-panel", debugPanel, "Open the debug options panel at start (implies --debug)");
    std::string audioOut;
    play->add_option("--audio-out", audioOut, "Write everything the mixer plays to this WAV file");
    std::string prefab;
    CLI::App* view = app.add_subcommand(
        "view", "Look at a prefab, or without one at the saved level's course, with an orbit camera");
    view->add_option("PREFAB", prefab, "Resource path of the prefab, e.g. Chunks/ClimbRamp");
    AddWindowOptions(*view, window);
    view->add_flag("--sky-guide", SkyChunksDebug::s_ShowGuides, "Outline the space each sky-run chunk needs");
    int fromLevel = 1, toLevel = 1;
    bool json = false;
    CLI::App* levels = app.add_subcommand("levels", "Compose the courses of a range of levels and list them");
    levels->add_option("--from", fromLevel, "First level")->check(CountFromOne());
    levels->add_option("--to", toLevel, "Last level")->check(CountFromOne());
    levels->add_flag("--json", json, "One JSON object per course, in a JSON array");
    EGameMode levelsMode = EGameMode::SIMPLE_RACE;
    levels->add_option("--mode", levelsMode, "Game mode the courses are composed for")
        ->transform(
            CLI::CheckedTransformer(std::map<std::string, EGameMode>{{"simple", EGameMode::SIMPLE_RACE},
                                                                     {"elimination", EGameMode::ELIMINATION_RACE},
                                                                     {"solo", EGameMode::SOLO}}));
    StartMode levelsStart = StartMode::None;
    levels->add_option("--start", levelsStart, "Race start the courses open with")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, StartMode>{{"none", StartMode::None}, {"pinball", StartMode::Pinball}}));
    int frames = c_DefaultHeadlessFrames;
    CLI::App* sim = app.add_subcommand("sim", "Run the game headless and print a JSON summary");
    sim->add_flag("--bot", bot, "A bot starts the race and plays the human racer");
    sim->add_flag("--spend", spend, "Between races the bot spends its coins in the upgrade panel and the skin shop");
    CLI::Option* framesOption = sim->add_option("--frames", frames, "Frames to run")->check(CountFromOne());
    int races = 0;
    sim->add_option("--races", races, "Races to play one after the other, one JSON line each (needs --bot)")
        ->check(CountFromOne())
        ->excludes(framesOption);
    float botSkill = 1;
    sim->add_option("--bot-skill", botSkill, "How well the bot plays, from 0 (slow, error-prone) to 1 (the best)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // A range check alone lets "nan" through: it compares false both ways.
                const float skill = std::strtof(text.c_str(), nullptr);
                return skill >= 0 && skill <= 1 ? std::string() : "Value " + text + " not in range [0 - 1]";
            },
            "FLOAT in [0 - 1]"));
    std::optional<int> computerRacers;
    WindowOptions simWindow;
    AddSizeOption(*sim, simWindow.size);
    sim->add_option("--ai", computerRacers,
                    fmt::format("Computer racers of the simple race, for measuring runs (at most {})", c_MaxAICount))
        ->check(CLI::Range(0, c_MaxAICount));
    bool holdLevel = false;
    sim->add_flag("--hold-level", holdLevel, "Race every race at the level given by --level, for measuring one level");
    CLI::App* validate = app.add_subcommand("validate", "Load every asset and report each error");
    BalanceOptions balance;
    std::string balanceLevels, balanceSkills = "1";
    CLI::App* balanceCommand =
        app.add_subcommand("balance", "Race every level of a list at each bot skill and chart how they play");
    balanceCommand->add_option("--levels", balanceLevels, "Levels to measure, e.g. 1,5,10 or 1-30")->required();
    balanceCommand->add_option("--per-level", balance.perLevel, "Races at each level and skill")->check(CountFromOne());
    balanceCommand->add_option("--skills", balanceSkills, "Bot skills to measure, e.g. 1,0.5");
    balanceCommand->add_option("--out", balance.out, "Folder for balance.jsonl and the charts")->required();
    GalleryOptions gallery;
    CLI::App* screens = app.add_subcommand(
        "screens", "Play into every screen offscreen, write DIR/NAME.png of each and print what each shows");
    screens->add_option("--out", gallery.outFolder, "Folder for the pictures")->required();
    AddSizeOption(*screens, gallery.size);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }
    // Checked once the assets folder is known: its tables say which languages there are.
    if (session.language) {
        const std::string fault =
            KnownName("language", KnownLanguages(FindAssetsFolder(session.assetsDir)), LanguagePart)(*session.language);
        if (!fault.empty()) {
            std::cerr << "--lang: " << fault << "\n";
            return 2;
        }
    }

    Debug::SetConsoleLevel(quiet ? LogLevel::Error : verbose ? LogLevel::Info : LogLevel::Warning);
    if (sim->parsed()) {
        if (races > 0 && !bot) {
            std::cerr << "sim: --races needs --bot: nobody would play the races\n";
            return 2;
        }
        // A bot with no frame budget plays its race to the end.
        if (bot && races == 0 && framesOption->count() == 0) races = 1;
        if (spend && !bot) {
            std::cerr << "sim: --spend needs --bot: nobody would spend the coins\n";
            return 2;
        }
        if (holdLevel && !session.level) {
            std::cerr << "sim: --hold-level needs --level: there is no level to hold\n";
            return 2;
        }
        if (holdLevel && races == 0) {
            std::cerr << "sim: --hold-level needs --races: a run of frames races no levels to hold\n";
            return 2;
        }
        return Sim(session, frames, bot, spend, botSkill, races, computerRacers, holdLevel, simWindow.size);
    }
    if (validate->parsed()) return Validate(session);
    if (screens->parsed()) return Screens(session, gallery);
    if (balanceCommand->parsed()) {
        std::string error;
        balance.levels = ParseLevelList(balanceLevels, error);
        if (error.empty()) balance.skills = ParseSkillList(balanceSkills, error);
        if (!error.empty()) {
            std::cerr << "balance: " << error << "\n";
            return 2;
        }
        balance.cohort = session.cohort;
        balance.assetsDir = session.assetsDir;
        balance.seed = session.seed.value_or(1);
        return RunBalance(balance, RunRaceProcess, int(std::max(1u, std::thread::hardware_concurrency())));
    }
    if (view->parsed()) return View(session, prefab, window);
    if (levels->parsed()) return Levels(session, fromLevel, toLevel, json, levelsMode, levelsStart);
    if (spend && !bot) {
        std::cerr << "play: --spend needs --bot: nobody would spend the coins\n";
        return 2;
    }
    return Play(session, window, bot, spend, debug || debugPanel, debugPanel, audioOut);
}
