#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "app/Bot.h"
#include "app/MetaScreens.h"
#include "app/Scenes.h"
#include "framework/shop/ShopView.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/StartManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/racers/PlayerController.h"
#include "game/racers/SkinInfo.h"
#include "game/ui/IncrementalMainMenuView.h"
#include "game/ui/MainMenuView.h"
#include "game/ui/SuccessView.h"
#include "game/world/FinishZoneCurrency.h"
#include "game/world/VictoryLine.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Watched.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
/// A whole seeded bot race, summed up in one line per racer, in the roster's ranking when the human racer
/// crosses the finish line. Speed work must never change what a race does: the summary of a known race is
/// kept below as it was before any of it, and a race with nobody looking must be the race a window shows.
constexpr int c_MaxRaceFrames = 100 * 60;

/// Each line: the racer's name, the fixed step it crossed the line on (−1: not yet) and where its body is, to
/// the millimetre. Watched, the race runs as under a window, with every picture-only step.
std::string RaceSummary(int seed, int level, bool watched) {
    PlayerPrefs::SetInt("Level", level);
    Random::InitRunState(seed);
    Engine engine;
    std::optional<Watched> window;
    if (watched) window.emplace(engine);
    engine.System<Bot>();
    RegisterGameScenes(engine);
    engine.LoadSceneNow(c_LauncherScene);
    std::map<const PlayerController*, long> crossedOn;
    for (int frame = 0; frame < c_MaxRaceFrames && engine.System<Bot>().raceTime() < 0; ++frame) {
        engine.RunFrames(1);
        if (PlayerManager* roster = PlayerManager::Instance())
            for (const Ref<PlayerController>& racer : roster->Players())
                if (racer && racer->HasCrossedFinishLine && !crossedOn.contains(racer))
                    crossedOn[racer] = std::lround(Time::fixedTime() / Time::fixedDeltaTime());
    }
    PlayerManager* roster = PlayerManager::Instance();
    if (!roster) return "no roster";
    std::ostringstream summary;
    summary.setf(std::ios::fixed);
    summary.precision(3);
    for (const Ref<PlayerController>& racer : roster->Players()) {
        if (!racer) continue;
        const auto crossed = crossedOn.find(racer);
        const Vector3 p = racer->m_Body ? racer->m_Body->position() : racer->transform()->position();
        summary << racer->Pseudo << " " << (crossed == crossedOn.end() ? -1 : crossed->second) << " " << p.x << " "
                << p.y << " " << p.z << "\n";
    }
    return summary.str();
}

/// The shipped launcher and game scenes, run headless from a seed.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetCurrent(m_Data.path());
        Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    }

    struct Run {
        std::string phase;
        std::string course;  // chunk names in laying order
        std::size_t stateHash = 0;
        int errors = 0;
        bool humanRacer = false;
        float raceTime = -1;
    };

    /// Starts the game from the launcher, runs it for that many frames and sums up where it got.
    /// With the bot, the run ends early once the bot has crossed the finish line, or, with untilRaceEnd, once
    /// the race has been decided. A cohort, when given, comes from a local publisher as a player in it would have;
    /// none means no publisher.
    Run Play(int seed, int frames, bool bot = false, bool untilRaceEnd = false,
             std::optional<std::string> cohort = std::nullopt) {
        LogCapture capture;
        PublisherSdk::SetBackend(nullptr);
        if (cohort) {
            LocalPublisherSettings settings;
            settings.cohort = std::move(cohort);
            settings.dataFolder = m_Data.path();
            PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
        }
        Random::InitRunState(seed);
        Engine engine;
        if (bot) engine.System<Bot>();
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        auto done = [&] {
            if (!bot) return false;
            if (!untilRaceEnd) return engine.System<Bot>().raceTime() >= 0;
            const FSMManager* fsm = FSMManager::Instance();
            const GamePhase phase = fsm ? fsm->CurrentPhase() : GamePhase::MAIN_MENU;
            return phase == GamePhase::SUCCESS || phase == GamePhase::FAILURE;
        };
        for (int frame = 0; frame < frames && !done(); ++frame) engine.RunFrames(1);
        Run run;
        if (FSMManager* fsm = FSMManager::Instance())
            run.phase = EnumNames<GamePhase>::names[size_t(fsm->CurrentPhase())];
        if (PlayerManager* roster = PlayerManager::Instance()) run.humanRacer = roster->HumanPlayer() != nullptr;
        if (WorldGenerator* world = WorldGenerator::Instance())
            for (const WorldChunk* chunk : world->SpawnedChunks()) run.course += chunk->gameObject()->name() + ";";
        engine.ForEachObject([&](GameObject& object) {
            const Vector3 p = object.transform()->position();
            std::uint32_t bits[3];
            std::memcpy(bits, &p, sizeof bits);
            for (std::uint32_t word : bits) run.stateHash = run.stateHash * 1000003u ^ std::hash<std::uint32_t>{}(word);
        });
        run.errors = capture.Count(LogLevel::Error);
        if (bot) run.raceTime = engine.System<Bot>().raceTime();
        return run;
    }

    /// The shipped game from a fixed seed, one frame into its first race; returns the human racer.
    static PlayerController* StartRace(Engine& engine) {
        Random::InitState(3);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(c_LauncherScene);
        engine.RunFrames(30);
        FSMManager::Instance()->ChangePhase(GamePhase::GAME);
        engine.RunFrames(1);
        return PlayerManager::Instance()->HumanPlayer();
    }

    TempFolder m_Data;
};

TEST_F(GameSceneTest, StartsIntoTheMainMenuWithACourseAndARacerAndNoErrors) {
    const Run run = Play(7, 120);
    EXPECT_EQ(run.phase, "MAIN_MENU");
    EXPECT_FALSE(run.course.empty());
    EXPECT_TRUE(run.humanRacer);
    EXPECT_EQ(run.errors, 0);
}

TEST_F(GameSceneTest, TheSameSeedGivesTheSameCourseAndTheSameStateBitForBit) {
    struct Case {
        const char* what;
        int frames;
        bool bot;
        std::optional<std::string> cohort;
    };
    // The solo cohort re-seeds the generator after composing each level: the run's seed must carry through.
    const Case cases[] = {{"the main menu", 180, false, std::nullopt},
                          {"a whole bot race", 100 * 60, true, std::nullopt},
                          {"a bot race of the solo cohort", 100 * 60, true, "SoloMode"}};
    // Each run starts from the same save: a won race levels up, and the next run would play another level.
    auto fromLevel4 = [&](const Case& c) {
        PlayerPrefs::Reset();
        PlayerPrefs::SetInt("Level", 4);
        return Play(11, c.frames, c.bot, c.bot, c.cohort);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run first = fromLevel4(c);
        const Run second = fromLevel4(c);
        EXPECT_FALSE(first.course.empty());
        EXPECT_EQ(first.course, second.course);
        EXPECT_EQ(first.stateHash, second.stateHash);
        EXPECT_EQ(first.raceTime, second.raceTime);
        EXPECT_EQ(first.phase, second.phase);
    }
    EXPECT_NE(Play(12, 180).course, Play(11, 180).course) << "another seed, another course";
}
TEST_F(GameSceneTest, PlayStartsTheRaceAndAfterItTheEndScreensContinueBringsTheNextMainMenu) {
    Random::InitState(5);
    Engine engine;
    RegisterGameScenes(engine);
    engine.LoadSceneNow(c_LauncherScene);
    engine.RunFrames(30);
    Input& input = engine.System<Input>();
    auto tap = [&](Vector2 point) {
        input.FeedPointer(true, point.x, point.y);
        engine.RunFrames(1);
        input.FeedPointer(false, point.x, point.y);
        engine.RunFrames(1);
    };
    auto centre = [&](const GameObject* object) {
        std::array<Vector2, 4> corners;
        EXPECT_TRUE(engine.System<CanvasSystem>().GetScreenCorners(*object->GetComponent<RectTransform>(), corners));
        return (corners[0] + corners[2]) * 0.5f;
    };
    const Vector2 middle{270, 480};
    tap(middle);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU) << "only play starts the race";
    tap(centre(MainMenuView::Instance()->m_PlayBtn));
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME);
    tap(middle);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME) << "taps in the race steer the racer";
    FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS);
    engine.RunFrames(3 * 60);
    tap(middle);
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::SUCCESS) << "only Continue leaves the end screen";
    tap(centre(SuccessView::Instance()->m_ContinueButton));
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU);
}

TEST_F(GameSceneTest, TheBotPassesTheEndScreenThroughItsContinueIntoTheNextRace) {
    Random::InitState(3);
    Engine engine;
    engine.System<Bot>();
    RegisterGameScenes(engine);
    std::vector<GamePhase> phases;
    Subscription recorder =
        FSMManager::onGamePhaseChanged.Subscribe([&](GamePhase, GamePhase next) { phases.push_back(next); });
    engine.LoadSceneNow(c_LauncherScene);
    auto races = [&] { return std::count(phases.begin(), phases.end(), GamePhase::GAME); };
    for (int frame = 0; frame < 120 * 60 && races() < 2; ++frame) engine.RunFrames(1);
    ASSERT_EQ(races(), 2);
    const auto reset = std::find(phases.begin(), phases.end(), GamePhase::RESET);
    ASSERT_NE(reset, phases.begin());
    const GamePhase ended = *(reset - 1);
    EXPECT_TRUE(ended == GamePhase::SUCCESS || ended == GamePhase::FAILURE);
}

TEST_F(GameSceneTest, APinballStartLaunchesTheRaceFromTheStartScreenAndTheRaceEnds) {
    LocalPublisherSettings settings;
    settings.cohort = "PinballStart";
    settings.dataFolder = m_Data.path();
    PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
    LogCapture capture;
    Random::InitState(2);
    Engine engine;
    engine.System<Bot>();
    RegisterGameScenes(engine);
    std::vector<GamePhase> phases;
    Subscription recorder =
        FSMManager::onGamePhaseChanged.Subscribe([&](GamePhase, GamePhase next) { phases.push_back(next); });
    engine.LoadSceneNow(c_LauncherScene);
    auto ended = [&] {
        return std::count(phases.begin(), phases.end(), GamePhase::SUCCESS) +
               std::count(phases.begin(), phases.end(), GamePhase::FAILURE);
    };
    for (int frame = 0; frame < 100 * 60 && ended() == 0; ++frame) engine.RunFrames(1);
    const std::vector<GamePhase> start{GamePhase::MAIN_MENU, GamePhase::START, GamePhase::GAME};
    ASSERT_GE(phases.size(), 4u);
    EXPECT_EQ(std::vector<GamePhase>(phases.begin(), phases.begin() + 3), start);
    EXPECT_EQ(ended(), 1);
    EXPECT_EQ(StartManager::Instance()->SpawnedPinballs().size(), PlayerManager::Instance()->Players().size());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(GameSceneTest, TheBotRacesTheShippedLevelsInTheirIntendedTimes) {
    struct Case {
        int level;
        float shortest, longest;  // game seconds from the start to the finish line
    };
    for (const Case& c : {Case{1, 30, 45}, Case{30, 60, 80}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        PlayerPrefs::SetInt("Level", c.level);
        const Run run = Play(1, 100 * 60, true);
        EXPECT_GE(run.raceTime, c.shortest);
        EXPECT_LE(run.raceTime, c.longest);
        EXPECT_EQ(run.errors, 0);
    }
}
TEST_F(GameSceneTest, ASeededRaceFinishesAsItAlwaysHas) {
    // Recorded from the game before its look-ups, transforms and headless shortcuts were made faster, and
    // taken again when the bot came to press the main menu's play button, which starts its race two frames later,
    // when the season was tuned (the field's skill, the fever's threshold, new chunks forced in where they open, the
    // sky lift), and when rays into boxes and spheres and sphere-on-box contacts became exact: the floor a probe finds
    // moved by up to a tenth of a millimetre, which a race of bouncing spheres carries on; and once more when the
    // finish ranking by crossing time, the lowered gates and the resting ball pools came together.
    // Re-record only for a deliberate change of what a race does (tuning, rules, courses, physics answers).
    const char* const expected =
        "Bumble 2359 -21.000 -28.403 489.094\n"
        "You 2419 0.000 -26.073 473.006\n"
        "Bolt -1 -7.000 -23.347 458.525\n"
        "Ziggy -1 -14.000 -24.320 458.043\n";
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "headless");
        PlayerPrefs::Reset();
        EXPECT_EQ(RaceSummary(2, 5, watched), expected);
    }
}

// Races that once never ended: a roll still pending under a held pointer left the racer a ball against a step
// (the first three), a racer glided past the finish zone's end and fell forever, and one flew over the finish
// line's trigger and walked the zone without ever having finished.
TEST_F(GameSceneTest, TheBotFinishesRacesThatOnceNeverEnded) {
    struct Case {
        int level, seed;
    };
    for (const Case& c : {Case{22, 1511956877}, Case{15, 1610417083}, Case{5, 1}, Case{10, 3}, Case{12, 3}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " seed " << c.seed);
        PlayerPrefs::SetInt("Level", c.level);
        const Run run = Play(c.seed, 150 * 60, true, true);
        EXPECT_TRUE(run.phase == "SUCCESS" || run.phase == "FAILURE") << run.phase;
        EXPECT_GT(run.raceTime, 0);
    }
}

// Nothing under the course catches a racer: whoever leaves it has its race ended the way a fall ends it.
TEST_F(GameSceneTest, ARacerThatLeavesTheCourseHasItsRaceEnded) {
    enum class Where {
        BELOW_THE_COURSE,
        JUST_PAST_THE_LINE,
        BELOW_THE_FINISH_ZONE,
        PAST_THE_ZONE_END,
        AT_THE_END_WALL,
        AT_REST_BEFORE_THE_COIN_ZONES
    };
    struct Case {
        const char* name;
        Where where;
        bool crossed;  // the line's trigger saw it pass
        bool dies;     // else it ends on the first coin zone it passed over, or with no zone coins
    };
    const Case cases[] = {
        {"falls below the course before the finish line", Where::BELOW_THE_COURSE, false, true},
        {"falls out right past the line, before any coin zone", Where::JUST_PAST_THE_LINE, true, false},
        {"falls below the finish zone", Where::BELOW_THE_FINISH_ZONE, true, false},
        {"thrown over the line's trigger, falls below the finish zone", Where::BELOW_THE_FINISH_ZONE, false, false},
        {"glides on past the zone's end", Where::PAST_THE_ZONE_END, true, false},
        {"stops at the end wall without a coin zone", Where::AT_THE_END_WALL, true, false},
        {"comes to rest on the zone short of its coin zones", Where::AT_REST_BEFORE_THE_COIN_ZONES, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        PlayerController* human = StartRace(engine);
        const WorldGenerator* world = WorldGenerator::Instance();
        const FinishZonePlacer* zone = world->CurrentFinishZone();
        ASSERT_TRUE(human && zone);
        const float x = human->m_Body->position().x, lineZ = world->CurrentVictoryLine()->GetZ();
        const Vector3 end = zone->m_Ending->position();
        const Vector3 places[] = {{x, world->FallOutHeight() - 1, lineZ - 30},
                                  {x, world->FallOutHeight() - 1, lineZ + 1},
                                  {x, world->FallOutHeight() - 1, lineZ + 60},
                                  {x, end.y + 10, end.z + 5},
                                  {x, end.y + 1, end.z - 0.6f},
                                  {x, world->CurrentVictoryLine()->transform()->position().y + 1, lineZ + 1}};
        const Vector3 place = places[int(c.where)];
        int passedCoins = 0;  // the first coin zone that begins before the racer's z
        for (const Ref<FinishZoneEffector>& effector : zone->SpawnedEffectors())
            if (const auto* coins = effector->GetComponent<FinishZoneCurrency>()) {
                if (effector->m_TriggerCollider->bounds().min().z <= place.z) passedCoins = coins->m_CoinAmount;
                break;
            }
        human->HasCrossedFinishLine = c.crossed;
        human->m_Body->SetPosition(place);
        // Held in place, as the finishers crowding the first coin zone's entrance hold a late racer.
        if (c.where == Where::AT_REST_BEFORE_THE_COIN_ZONES) human->m_RB->SetIsKinematic(true);
        // At rest, it takes a few seconds to be sure it will not move on.
        engine.RunFrames(c.where == Where::AT_REST_BEFORE_THE_COIN_ZONES ? 4 * 60 : 3);

        EXPECT_EQ(human->IsDead, c.dies);
        EXPECT_TRUE(human->Finished);
        EXPECT_EQ(human->HasCrossedFinishLine, !c.dies);
        EXPECT_EQ(human->EndZoneCoins, c.dies ? -1 : passedCoins);
        if (c.where == Where::JUST_PAST_THE_LINE || c.where == Where::AT_REST_BEFORE_THE_COIN_ZONES) {
            EXPECT_EQ(human->EndZoneCoins, 0) << "no coin zone passed";
        }
        if (c.where == Where::AT_THE_END_WALL) {
            EXPECT_GT(human->EndZoneCoins, 0) << "every layout has a coin zone";
        }
        EXPECT_NE(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME);
    }
}

// A racer launched off the last chunk's lip can pass the line far above its banner; it has still finished.
TEST_F(GameSceneTest, ARacerPassingHighOverTheFinishLineCrossesIt) {
    Engine engine;
    PlayerController* human = StartRace(engine);
    const VictoryLine* line = WorldGenerator::Instance()->CurrentVictoryLine();
    ASSERT_TRUE(human && line);
    const Vector3 body = human->m_Body->position();
    human->m_Body->SetPosition({body.x, line->transform()->position().y + 30, line->GetZ() - 1});
    human->m_RB->SetVelocity({0, 0, 20});
    engine.RunFrames(10);
    EXPECT_TRUE(human->HasCrossedFinishLine);
}
/// The collectible id of the skin the human racer wears now.
int WornSkin() {
    const PlayerManager* roster = PlayerManager::Instance();
    const PlayerController* human = roster ? roster->HumanPlayer() : nullptr;
    const SkinInfo* skin = human ? human->GetComponent<SkinInfo>() : nullptr;
    return skin ? skin->m_CollectibleId : -1;
}

/// The shipped game, 30 frames into its main menu.
void StartToTheMenu(Engine& engine) {
    Random::InitState(9);
    RegisterGameScenes(engine);
    engine.LoadSceneNow(c_LauncherScene);
    engine.RunFrames(30);
}

/// The menu of that cohort opens the shop with its own button; the shop takes the menu's place until it closes.
template <class T> void ExpectTheShopInPlaceOfTheMenu(Engine& engine) {
    T* menu = T::Instance();
    ASSERT_TRUE(menu->Visible());
    ASSERT_TRUE(menu->m_ShopBtn && menu->m_ShopBtn->activeSelf()) << "the menu offers the shop";
    auto* shop = FindObjectOfType<MetaScreens>()->shopView();
    menu->m_ShopBtn->template GetComponent<Button>()->onClick.Invoke();
    engine.RunFrames(30);
    EXPECT_TRUE(shop->gameObject()->activeInHierarchy());
    EXPECT_FALSE(menu->Visible());
    EXPECT_FALSE(MainMenuView::Instance()->Visible()) << "the classic menu stays away from the upgrade cohort too";
    shop->Close();
    engine.RunFrames(30);
    EXPECT_TRUE(menu->Visible());
    EXPECT_FALSE(shop->gameObject()->activeInHierarchy());
}

TEST_F(GameSceneTest, TheMainMenusShopButtonOpensTheShopInItsPlaceAndClosingItBringsTheMenuBack) {
    for (const bool upgrades : {false, true}) {
        SCOPED_TRACE(upgrades ? "Incremental1" : "none");
        if (upgrades) {
            LocalPublisherSettings settings;
            settings.cohort = "Incremental1";
            settings.dataFolder = m_Data.path();
            PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
        }
        Engine engine;
        StartToTheMenu(engine);
        if (upgrades)
            ExpectTheShopInPlaceOfTheMenu<IncrementalMainMenuView>(engine);
        else
            ExpectTheShopInPlaceOfTheMenu<MainMenuView>(engine);
    }
}

TEST_F(GameSceneTest, ASkinBoughtWithCoinsIsWornAgainAfterARestart) {
    LogCapture log;
    int bought = 0;
    {
        Engine engine;
        StartToTheMenu(engine);
        EXPECT_EQ(WornSkin(), 100) << "a new player wears the default skin";
        CurrencyManager::Instance()->AddCurrency(600, false);
        auto* shop = FindObjectOfType<MetaScreens>()->shopView();
        shop->Open();
        engine.RunFrames(30);
        shop->buttonPayment->onClick.Invoke();
        for (int frame = 0; frame < 600 && shop->RouletteRunning(); ++frame) engine.RunFrames(1);
        EXPECT_EQ(CurrencyManager::Instance()->PlayerPrefsCurrencyAmount(), 0);
        shop->Close();
        engine.RunFrames(30);
        bought = WornSkin();
        EXPECT_NE(bought, 100) << "the bought skin is equipped and worn on the menu";
        EXPECT_GT(bought, 100);
    }
    {
        Engine engine;
        StartToTheMenu(engine);
        EXPECT_EQ(WornSkin(), bought);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
}  // namespace
