/*
 * Boots the game headless to its main menu, edits or runs developer options through their entries,
 * and checks what each one changed in the managers, preferences, materials or files. A test looks
 * an entry up by name, passes it to Apply with an input, then reads the game state directly rather
 * than through the option. Settings such as the forced theme are statics and the managers are
 * singletons, so the options and the checks meet in shared state. Several options only store a
 * value that a later action uses: ThemeIndex needs LoadTheme, MoneyToAdd needs AddMoney, and
 * ForceSkyChunks needs a ResetLevel.
 */
#include "debug/DebugOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/Scenes.h"
#include "framework/persistence/BinaryPrefs.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/IncrementalManager.h"
#include "game/meta/SkinManager.h"
#include "game/obstacles/ATriggerElement.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/ThemeManager.h"
#include "game/presentation/ZoningManager.h"
#include "game/racers/HumanPlayerController.h"
#include "game/racers/SkinInfo.h"
#include "game/ui/StartView.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Material.h"
#include "platform/ui/EventTrigger.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {
using Movement = PlayerController::EMovementType;
/// What a row writes into an option; none presses an action.
using Input = std::variant<std::monostate, bool, int, float, Color>;

/// Writes the input through the entry, as the panel does when the developer edits it or presses it.
void Apply(const DebugEntry& entry, const Input& input) {
    // The body's type, not the input's, decides which alternative is read. A row whose input holds
    // another type makes std::get throw std::bad_variant_access, which fails the test.
    std::visit(
        [&](const auto& body) {
            using Body = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<Body, DebugAction>) {
                // The input is ignored here, so callers pass {} for an action, which yields the
                // monostate.
                body.run();
            } else if constexpr (std::is_same_v<Body, DebugChoice>) {
                // A choice is written as an integer, which is why the movement row casts its enum
                // value to int first.
                body.value.set(std::get<int>(input));
            } else if constexpr (!std::is_same_v<Body, DebugNote>) {
                using Value = std::invoke_result_t<decltype(body.get)>;
                // The getter's return type names the alternative to take, so a float option needs
                // 2.f; a plain 2 would be held as an int and throw. Notes have no setter and fall
                // through without effect.
                body.set(std::get<Value>(input));
            }
        },
        entry.body);
}

/// The shipped game scene at its first main menu, headless, on a data folder of its own.
class DebugOptionsTest : public ::testing::Test {
public:
    // The data folder, asset root and publisher backend are put in place before the scene loads,
    // so the booting game finds them instead of whatever was set earlier.
    void SetUp() override {
        DataFolder::SetCurrent(m_Data.path());
        Resources::SetRoot(fs::path(TUMBLELEG_SOURCE_DIR) / "assets");
        auto backend = std::make_unique<LocalPublisherBackend>(LocalPublisherSettings{});
        // What the game asks the backend to present ends up in m_Shown, where the ShowCohortDebug
        // row counts it.
        backend->SetPresenter(std::make_unique<RecordingPresenter>(m_Shown));
        PublisherSdk::SetBackend(std::move(backend));
        // A fixed seed makes random choices during boot repeat from run to run.
        Random::InitState(3);
        RegisterGameScenes(m_Engine);
        m_Engine.LoadSceneNow(c_LauncherScene);
        // The launcher scene needs some frames to bring up the game scene. The assertion after
        // this stops the test before its body if the scene is still not assembled, since the
        // singletons used later would be absent.
        m_Engine.RunFrames(30);
        ASSERT_TRUE(IsGameSceneAssembled());
        // Subscribed only after the boot, so the phases passed while loading never enter
        // m_PhasesSeen.
        m_Phases = FSMManager::onGamePhaseChanged.Subscribe(
            [this](GamePhase, GamePhase next) { m_PhasesSeen.push_back(next); });
    }

    // Returns the first entry with that name. An unknown name marks the test as failed but still
    // has to return a reference, so the caller goes on with the first entry; this relies on the
    // list not being empty.
    const DebugEntry& Entry(std::string_view name) {
        for (const DebugEntry& entry : m_Entries)
            if (entry.name == name) return entry;
        ADD_FAILURE() << "no entry " << name;
        return m_Entries.front();
    }

    // The base theme's materials are where the colour options land, so tests read colours from
    // here. Valid only once the scene is loaded.
    static const WorldThemeData& Base() { return *ThemeManager::Instance()->m_BaseData; }
    // Looked up afresh on each call, because changing the skin replaces the human racer and would
    // leave a stored reference behind.
    static PlayerController& Human() { return *PlayerManager::Instance()->HumanPlayer(); }

    TempFolder m_Data;
    std::vector<std::string> m_Shown;
    Engine m_Engine;
    DebugOptions m_Options;
    // Must stay below m_Options, from which it is initialised. The entries are built before SetUp
    // loads a scene, so they have to look the managers up when used, not when built.
    std::vector<DebugEntry> m_Entries = m_Options.Entries();
    std::vector<GamePhase> m_PhasesSeen;
    // Declared last so that it is destroyed first: the handler pushes into m_PhasesSeen and must
    // be gone before that vector is.
    Subscription m_Phases;
};

// The rows run in order on one game, so a row starts from what the earlier ones left. The Level
// row with -3 starts from the 5 stored just before it, and the second ReleaseToStart row undoes
// the first.
TEST_F(DebugOptionsTest, EachEntryChangesTheStateItNames) {
    struct Row {
        const char* entry;
        Input input;
        // Evaluated twice per row: it must be false before the entry is used and true after.
        std::function<bool(DebugOptionsTest&)> changed;
    };
    const Color teal{0.1f, 0.6f, 0.5f, 1};
    const Row rows[] = {
        {"ThemeIndex", 7, [](auto&) { return ZoningManager::s_ThemeIndex == 7; }},
        {"ForceTheme", true, [](auto&) { return ZoningManager::s_ForceTheme; }},
        {"PlayerSize", 2.f, [](auto&) { return Human().transform()->localScale() == Vector3(2, 2, 2); }},
        {"FreezeTheme", true, [](auto&) { return ThemeManager::Instance()->m_FreezeMaterialLoading; }},
        {"BackgroundColor", teal, [&](auto&) { return Base().m_Background->GetColor("_TopColor") == teal; }},
        {"FloorColor", teal,
         [&](auto&) {
             // One option feeds two materials under different property names, so both are checked.
             return Base().m_MainFloor->GetColor("_EmissionColor") == teal &&
                    Base().m_FloorTexture->GetColor("_Color") == teal;
         }},
        {"PlayerMovementType", int(Movement::NORMAL),
         [](auto&) { return PlayerController::s_MovementType == Movement::NORMAL; }},
        {"InvertInput", true, [](auto&) { return HumanPlayerController::s_InvertInput; }},
        {"LegsLevel", 3, [](auto&) { return IncrementalManager::Instance()->StepOf(EIncrementalCategory::LEGS) == 3; }},
        {"ParachuteLevel", 2,
         [](auto&) { return IncrementalManager::Instance()->StepOf(EIncrementalCategory::PARACHUTE) == 2; }},
        {"BoostBumpersMultiplier", 2.5f, [](auto&) { return ATriggerElement::s_Multiplier == 2.5f; }},
        {"ForceSkyChunks", true, [](auto&) { return WorldGenerator::Instance()->ForceSkyChunks; }},
        {"ResetLevel",
         {},
         [](DebugOptionsTest& test) {
             // The exact list is compared, so an extra phase or a changed order fails too. No
             // frame runs in between: both phases must be announced during the action itself.
             return test.m_PhasesSeen == std::vector{GamePhase::RESET, GamePhase::MAIN_MENU};
         }},
        {"ShowCohortDebug",
         {},
         [](DebugOptionsTest& test) { return std::ranges::count(test.m_Shown, "cohort menu") == 1; }},
        {"MoneyToAdd", 250, [](DebugOptionsTest& test) { return test.m_Options.MoneyToAdd == 250; }},
        {"Level", 5, [](auto&) { return SaveManager::GetLevel() == 5; }},
        {"Level", -3, [](auto&) { return PlayerPrefs::GetInt(SaveManager::c_LevelSaveKey, -1) == 0; }},
        {"CameraPointOfView", 1, [](auto&) { return MainCamera::Instance()->CameraPointIndex() == 1; }},
        {"ReleaseToStart", true,
         [](auto&) {
             // Starting on release is done by polling, so the view's press trigger has to go;
             // otherwise the press would still start the run before the finger lifts.
             const StartView* view = StartView::Instance();
             return view->PollInputUp &&
                    view->gameObject()->GetComponentInChildren<EventTrigger>(true)->triggers.empty();
         }},
        {"ReleaseToStart", false,
         [](auto&) {
             // Turning the option off must put back exactly one trigger, for the press. A second
             // one would mean that toggling piles them up.
             const StartView* view = StartView::Instance();
             const auto& entries = view->gameObject()->GetComponentInChildren<EventTrigger>(true)->triggers;
             return !view->PollInputUp && entries.size() == 1 && entries[0].eventID == EventTriggerType::PointerDown;
         }},
        {"TouchGroundToActivateFever", true,
         [](DebugOptionsTest& test) { return test.m_Options.TouchGroundToActivateFever; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        // Cleared per row so that the ResetLevel row sees its own phases only.
        m_PhasesSeen.clear();
        // Without this check, a row whose expected value equals the current one would pass even if
        // its entry did nothing.
        EXPECT_FALSE(row.changed(*this)) << "the state must not hold already";
        Apply(Entry(row.entry), row.input);
        EXPECT_TRUE(row.changed(*this));
    }
}

TEST_F(DebugOptionsTest, OptionsReadTheGameStateBack) {
    Human().transform()->SetLocalScale({2, 2, 2});
    // The option reads the length of the scale vector: a scale of 2 on each axis gives sqrt(4 + 4
    // + 4) = 3.464. Writing 2 through the same option sets each axis to 2, so a value read is not
    // the value written.
    EXPECT_NEAR(std::get<DebugOption<float>>(Entry("PlayerSize").body).get(), 3.464f, 0.001f);
    PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, 9);
    EXPECT_EQ(std::get<DebugOption<int>>(Entry("Level").body).get(), 9);
    ThemeManager::Instance()->m_ForcedValues.m_BackgroundGradientStrenght = 1.5f;
    // An exact comparison is fine here, since 1.5 has an exact binary form and is only stored and
    // read back.
    EXPECT_EQ(std::get<DebugOption<float>>(Entry("BackgroundGradientStrenght").body).get(), 1.5f);
}

TEST_F(DebugOptionsTest, TheGradientStrengthDarkensTheBackgroundsBottom) {
    Apply(Entry("BackgroundColor"), Color{0.8f, 0.4f, 0.2f, 1});
    Apply(Entry("BackgroundGradientStrenght"), 0.5f);
    float h = 0, s = 0, v = 0;
    // The colour (0.8, 0.4, 0.2) has value 0.8 and saturation (0.8 - 0.2) / 0.8 = 0.75. A strength
    // of 0.5 halves both, to 0.4 and 0.375. The top colour is the chosen one unchanged, as the
    // BackgroundColor row checks.
    Color::RGBToHSV(Base().m_Background->GetColor("_BottomColor"), h, s, v);
    EXPECT_NEAR(v, 0.4f, 1e-4f) << "value × strength";
    EXPECT_NEAR(s, 0.375f, 1e-4f) << "saturation × strength";
}

TEST_F(DebugOptionsTest, AddMoneyPutsTheAmountStraightIntoTheWallet) {
    CurrencyManager& wallet = *CurrencyManager::Instance();
    // Compared relative to the starting amount, so the test does not depend on what a new player
    // owns.
    const int before = wallet.CurrencyAmount();
    Apply(Entry("MoneyToAdd"), 300);
    // The action takes its amount from MoneyToAdd, so that option has to be written first.
    Apply(Entry("AddMoney"), {});
    EXPECT_EQ(wallet.CurrencyAmount(), before + 300);
    EXPECT_EQ(wallet.PlayerPrefsCurrencyAmount(), 0) << "nothing parked for a later reveal";
}

TEST_F(DebugOptionsTest, ThemesWrapIntoTheListEvenFromNegativeIndices) {
    const std::vector<WorldThemeData*>& themes = ZoningManager::Instance()->ZoningData();
    const int count = int(themes.size());
    // With fewer than two themes the expected index 1 would lie outside the list.
    ASSERT_GE(count, 2);
    struct Case {
        int index;
        size_t theme;
    };
    // An index of count + 1 wraps to 1 and -1 wraps to count - 1. A plain C++ remainder would
    // leave -1 negative, so the negative case needs its own handling.
    for (const Case c : {Case{count + 1, 1}, Case{-1, size_t(count - 1)}}) {
        SCOPED_TRACE(c.index);
        Apply(Entry("ThemeIndex"), c.index);
        // Writing ThemeIndex keeps the number as given; the wrapping and the storing back happen
        // in this action.
        Apply(Entry("LoadTheme"), {});
        EXPECT_EQ(ThemeManager::Instance()->CurrentData(), themes[c.theme]);
        EXPECT_EQ(ZoningManager::s_ThemeIndex, int(c.theme)) << "the wrapped index is stored back";
    }
    // Forced at the main menu, the theme wraps the same way but leaves the chosen index as it was.
    Apply(Entry("ThemeIndex"), -1);
    Apply(Entry("ForceTheme"), true);
    // Resetting passes through the main menu phase, where a forced theme is applied.
    Apply(Entry("ResetLevel"), {});
    EXPECT_EQ(ThemeManager::Instance()->CurrentData(), themes.back());
    EXPECT_EQ(ZoningManager::s_ThemeIndex, -1);
}

TEST_F(DebugOptionsTest, SkinIndexWrapsIntoTheSkinsAndDressesTheHumanRacerInIt) {
    const std::vector<SkinInfo*>& skins = SkinManager::Instance()->SkinPrefabs();
    const int count = int(skins.size());
    // The case count + 2 expects skin 2, which exists only with three skins or more.
    ASSERT_GE(count, 3);
    std::vector<std::string> notified;
    Subscription token = m_Options.PropertyChanged.Subscribe(
        [&](DebugOptions*, std::string_view property) { notified.emplace_back(property); });
    struct Case {
        int index;
        int skin;
    };
    // Unlike the theme, the skin takes effect on the write itself, with no action to run. An index
    // of count + 2 wraps to 2, and -1 to the last skin.
    for (const Case c : {Case{count + 2, 2}, Case{-1, count - 1}}) {
        SCOPED_TRACE(c.index);
        const PlayerController* before = &Human();
        Apply(Entry("SkinIndex"), c.index);
        EXPECT_EQ(m_Options.SkinIndex(), c.skin);
        EXPECT_EQ(SkinManager::Instance()->GetCurrentPlayerPrefab(), skins[size_t(c.skin)]->m_PlayerController.get());
        EXPECT_NE(&Human(), before) << "a new human racer wears the skin";
        // The replaced racer may stay in the scene until the frame ends, so the count is taken a
        // frame later. The player list and the controllers found in the scene must then agree.
        m_Engine.RunFrames(1);
        EXPECT_EQ(PlayerManager::Instance()->Players().size(), FindObjectsOfType<PlayerController>().size())
            << "the old racer is gone";
    }
    // Each write notifies once, with the property's name; reading the index back notifies nobody.
    EXPECT_EQ(notified, (std::vector<std::string>{"SkinIndex", "SkinIndex"}));
}

TEST_F(DebugOptionsTest, ForcedSkyChunksGiveTheNextCourseASkyRun) {
    // A course with a sky lift and room above the course after it, at a level whose course has no run of its own.
    PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, 10);
    Apply(Entry("ResetLevel"), {});
    // If this course already had a sky run, the check after forcing would prove nothing.
    ASSERT_TRUE(WorldGenerator::Instance()->LastGeneration().sky.empty());
    Apply(Entry("ForceSkyChunks"), true);
    // The option changes only how a course is generated, so a second reset is needed for it to
    // show.
    Apply(Entry("ResetLevel"), {});
    EXPECT_FALSE(WorldGenerator::Instance()->LastGeneration().sky.empty());
}

TEST_F(DebugOptionsTest, TheChunkReportsGoToTheLog) {
    for (const char* report : {"PrintCurrentChunkDiscovery", "PrintChunksCountPerLevel"}) {
        SCOPED_TRACE(report);
        // Made anew for each report, so each is counted alone and must come as a single log entry,
        // not one per line.
        LogCapture capture;
        Apply(Entry(report), {});
        EXPECT_EQ(capture.entries().size(), 1u);
    }
}

TEST_F(DebugOptionsTest, DeleteSaveDeletesWhatTheGameWroteAndLeavesForeignFilesAlone) {
    PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, 12);
    QuilloPackages::Tech::BinaryPrefs::SetInt("sessions", 4);
    // Puts the value on disk now, so that there is a file to delete.
    QuilloPackages::Tech::BinaryPrefs::ForceSave();
    // Parent folders are made first because an ofstream does not create them and would fail
    // silently.
    auto write = [&](const fs::path& relative) {
        fs::create_directories((m_Data.path() / relative).parent_path());
        std::ofstream(m_Data.path() / relative) << "{}";
    };
    // These files are planted rather than left to the game, so each kind is present whatever the
    // boot has written so far.
    write(PlayerPrefs::c_FileName);
    write(LocalPublisherBackend::c_AnalyticsFileName);
    write("Database/Progress/Release/Progress.bytes");
    write("holiday.jpg");
    write("notes/todo.txt");
    ASSERT_TRUE(fs::exists(m_Data.path() / "sessions.quillosave"));

    Apply(Entry("DeleteSave"), {});

    // Removing the file is not enough: the values held in memory must go as well, or a later save
    // would bring them back.
    EXPECT_FALSE(PlayerPrefs::HasKey(SaveManager::c_LevelSaveKey));
    for (const char* gone : {"prefs.json", "analytics.jsonl", "sessions.quillosave", "Database"})
        EXPECT_FALSE(fs::exists(m_Data.path() / gone)) << gone;
    for (const char* kept : {"holiday.jpg", "notes/todo.txt"}) EXPECT_TRUE(fs::exists(m_Data.path() / kept)) << kept;
    EXPECT_TRUE(m_Engine.quitRequested());
    // The note is read after the action, when it tells what was deleted. A folder is named with a
    // trailing slash, and files left alone are not mentioned.
    const std::string report = std::get<DebugNote>(Entry("DeleteReport").body).text();
    for (const char* named : {"prefs.json", "analytics.jsonl", "sessions.quillosave", "Database/"})
        EXPECT_NE(report.find(named), std::string::npos) << report;
    EXPECT_EQ(report.find("holiday"), std::string::npos) << report;

    // Quitting writes nothing back: the next start begins from every default.
    m_Engine.SendApplicationQuit();
    m_Engine.RunFrames(1);
    EXPECT_FALSE(fs::exists(m_Data.path() / "Database"));
    EXPECT_FALSE(fs::exists(m_Data.path() / "sessions.quillosave"));
}
}  // namespace
