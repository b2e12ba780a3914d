/*
 * Checks how the roster spawns a race's field, ranks it and settles what the human racer earns.
 * Build makes a fresh engine with its managers for a cohort, and Setup then spawns the racers that
 * the game mode asks for. The tests move bodies along Z and let a frame or UpdateRanks sort them,
 * since nothing drives the racers here. Finishers enter through RegisterFinishedPlayer,
 * ResolveFinalRanking closes the order and parks the reward, and PayParkedReward releases it as an
 * event read back from the publisher's file. The last two tests do without the fixture, for the
 * name picker and for objects that follow the human racer.
 */
#include "game/flow/PlayerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShippedAssets.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/NicknamePicker.h"
#include "game/racers/FollowPlayer.h"
#include "game/racers/HumanPlayerController.h"
#include "game/racers/PlayerColorData.h"
#include "game/world/VictoryLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
/// A roster over bare racers (a controller and a body child, nothing that moves), with a game mode manager,
/// a phase machine and a local publisher writing into a temporary folder.
class PlayerManagerTest : public ::testing::Test {
protected:
    // The computer racer count override is static and outlives the fixture, so it goes back to -1
    // here; otherwise the 4 set by one test would carry over into the tests after it.
    void TearDown() override {
        m_Engine.reset();
        GameModeManager::s_AICountOverride = -1;
    }

    // Can run several times in one test, once per case. The publisher backend that carries the
    // cohort is installed before the engine and the managers exist, so none of them can see the
    // previous case's cohort.
    void Build(std::optional<std::string> cohort = std::nullopt) {
        PlayerPrefs::Reset();
        UseShippedAssets();
        LocalPublisherSettings settings;
        settings.cohort = std::move(cohort);
        settings.dataFolder = m_Data.path();
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
        m_Engine = std::make_unique<Engine>();
        m_Fsm = GameObject::Create("FSMManager")->AddComponent<FSMManager>();
        GameObject::Create("GameModeManager")->AddComponent<GameModeManager>()->Init();
        m_Roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        m_Roster->m_DefaultHumanPrefab = m_HumanTemplate->GetComponent<PlayerController>();
        m_Roster->m_AIPrefab = m_AITemplate->GetComponent<PlayerController>();
        m_Roster->m_StartPosition = {0, 1, 2};
        m_Roster->m_PosOffset = {-7, 0, 0};
        m_Roster->m_Colors = {m_ColorA.get(), m_ColorB.get()};
        m_Roster->m_PseudoPool = {"Bolt", "Pip", "Ziggy", "Mochi"};
        // Three entries for a field of four, so the last position lies past the table's end and
        // the tests can check that it gets the last entry.
        m_Roster->m_RewardsPerPosition = {100, 50, 20};
        m_Engine->RunFrames(1);
    }

    /// Puts the racer's body at that Z.
    static void PlaceAt(PlayerController* racer, float z) {
        // Keeps X, so the racer stays in its lane, and sets Y to 1; Z is what the ranking tests
        // vary.
        racer->m_Body->SetPosition({racer->m_Body->position().x, 1, z});
    }

    // Reads the analytics file as one JSON record per line and keeps the currency gains in written
    // order. A file that can't be opened gives an empty list, and a record without a name is
    // skipped.
    std::vector<nlohmann::json> CurrencyGains() const {
        std::vector<nlohmann::json> events;
        std::ifstream in(m_Data.path() / LocalPublisherBackend::c_AnalyticsFileName);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json record = nlohmann::json::parse(line);
            if (record.value("name", "") == "Currency gain") events.push_back(record);
        }
        return events;
    }

    // Builds a racer outside any engine, so it can serve as a template or as a finisher from
    // outside the roster. The body's transform is taken before the move, because `body` is null
    // afterwards; the object itself stays where it is, so m_Body remains valid.
    template <class T> static std::unique_ptr<GameObject> Racer(const char* name) {
        auto racer = GameObject::CreateDetached(name);
        auto* controller = racer->AddComponent<T>();
        auto body = GameObject::CreateDetached("Body");
        controller->m_Body = body->transform();
        Engine::Attach(std::move(body), racer.get());
        return racer;
    }

    TempFolder m_Data;
    // The templates and colours belong to the fixture, not to an engine: they are made before the
    // first Build, are shared by all its cases, and, declared ahead of m_Engine, are destroyed
    // after it.
    std::unique_ptr<GameObject> m_HumanTemplate = Racer<HumanPlayerController>("HumanRacer");
    std::unique_ptr<GameObject> m_AITemplate = Racer<PlayerController>("ComputerRacer");
    std::unique_ptr<PlayerColorData> m_ColorA = std::make_unique<PlayerColorData>();
    std::unique_ptr<PlayerColorData> m_ColorB = std::make_unique<PlayerColorData>();
    std::unique_ptr<Engine> m_Engine;
    FSMManager* m_Fsm = nullptr;
    PlayerManager* m_Roster = nullptr;
};

TEST_F(PlayerManagerTest, SetupSpawnsTheHumanAndTheModesComputerRacersWithCycledColoursAndDistinctNames) {
    Build();
    std::vector<PlayerController*> announced;
    // This event is static, so it isn't tied to one roster. The handler writes to a local by
    // reference and must not run once that local is gone.
    Subscription token =
        PlayerManager::OnPlayersInstantiated.Subscribe([&](const std::vector<Ref<PlayerController>>& players) {
            for (PlayerController* racer : players) announced.push_back(racer);
        });
    int humans = 0;
    Subscription countHumans = m_Roster->onHumanPlayerInstantiated.Subscribe([&](PlayerController*) { ++humans; });
    m_Roster->Setup();
    token.Reset();

    const auto& players = m_Roster->Players();
    ASSERT_EQ(players.size(), 4u);
    EXPECT_EQ(announced.size(), 4u);
    EXPECT_EQ(humans, 1);
    EXPECT_EQ(PlayerController::s_MovementType, PlayerController::EMovementType::GLIDE_LIGHT);
    PlayerController* human = m_Roster->HumanPlayer();
    EXPECT_EQ(players[0].get(), human);
    EXPECT_TRUE(human->IsHuman());
    EXPECT_EQ(human->ID, 0);
    EXPECT_EQ(human->Pseudo, "You");
    // Colours are dealt to the computer racers alone, by ID - 1 modulo the number of colours: with
    // two colours, IDs 1, 2 and 3 get A, B and A.
    const PlayerColorData* expectedColors[] = {m_ColorA.get(), m_ColorB.get(), m_ColorA.get()};
    std::set<std::string> names;
    for (int i = 1; i < 4; ++i) {
        PlayerController* racer = players[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_FALSE(racer->IsHuman());
        EXPECT_EQ(racer->ID, i);
        EXPECT_EQ(racer->PlayerColor.get(), expectedColors[i - 1]);
        EXPECT_NE(std::find(m_Roster->m_PseudoPool.begin(), m_Roster->m_PseudoPool.end(), racer->Pseudo),
                  m_Roster->m_PseudoPool.end());
        names.insert(racer->Pseudo);
        // Each slot is m_StartPosition plus the slot number times m_PosOffset; ID 3 stands at X =
        // -7 × 3 = -21.
        EXPECT_EQ(racer->transform()->position(), (Vector3{-7.f * float(i), 1, 2}));
    }
    EXPECT_EQ(names.size(), 3u);

    m_Roster->Clear();
    // A frame passes before the objects are counted, so racers whose removal finishes only with
    // the frame are gone by then.
    m_Engine->RunFrames(1);
    EXPECT_EQ(m_Roster->HumanPlayer(), nullptr);
    EXPECT_TRUE(m_Roster->Players().empty());
    EXPECT_EQ(FindObjectsOfType<PlayerController>().size(), 0u);
}

TEST_F(PlayerManagerTest, OneLaneCohortsStartOnTheAdditionalSpawnsOrTwoMetresApartAlongZ) {
    Build("3AIOnOneLane");
    GameObject* spawnA = GameObject::Create("SpawnA");
    spawnA->transform()->SetPosition({1, 0, 10});
    GameObject* spawnB = GameObject::Create("SpawnB");
    spawnB->transform()->SetPosition({2, 0, 20});
    m_Roster->m_AdditionalSpawns = {spawnA->transform(), spawnB->transform()};
    m_Roster->Setup();
    EXPECT_TRUE(m_Roster->AdditionalSpawnsEnabled);
    // Two spawn points for four racers: the slots wrap around, and the human racer in slot 0 takes
    // the first one.
    const Vector3 expected[] = {{1, 0, 10}, {2, 0, 20}, {1, 0, 10}, {2, 0, 20}};
    ASSERT_EQ(m_Roster->Players().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(m_Roster->Players()[i]->transform()->position(), expected[i]) << i;

    m_Roster->Clear();
    // Without additional spawns the same cohort falls back to a single file from m_StartPosition:
    // Z is 2, 4, 6 and 8 while X stays 0, so m_PosOffset plays no part.
    m_Roster->m_AdditionalSpawns.clear();
    m_Roster->Setup();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(m_Roster->Players()[i]->transform()->position(), (Vector3{0, 1, 2 + 2.f * float(i)})) << i;
}

TEST_F(PlayerManagerTest, SoloRunSpawnsTheHumanAlone) {
    Build("SoloMode");
    m_Roster->Setup();
    ASSERT_EQ(m_Roster->Players().size(), 1u);
    EXPECT_EQ(m_Roster->Players()[0].get(), m_Roster->HumanPlayer());
}

TEST_F(PlayerManagerTest, AMeasuringRunsComputerRacerCountReplacesTheModesButNotTheSoloRun) {
    struct Case {
        std::optional<std::string> cohort;
        size_t racers;  // human included
    };
    // The override counts computer racers, so the simple race has 4 + 1 = 5 racers, while the solo
    // run keeps its single one.
    GameModeManager::s_AICountOverride = 4;
    for (const Case& c : {Case{std::nullopt, 5}, Case{"SoloMode", 1}}) {
        SCOPED_TRACE(c.cohort.value_or("simple"));
        Build(c.cohort);
        m_Roster->Setup();
        EXPECT_EQ(m_Roster->Players().size(), c.racers);
        // Build's assignment constructs the new engine before the pointer lets go of the old one,
        // so without this reset two engines would exist at the same time.
        m_Engine.reset();
    }
}

TEST_F(PlayerManagerTest, RankingRunsEveryFrameOfTheRaceAndKeepsFinishersAhead) {
    Build();
    GameObject::Create("VictoryLine")->AddComponent<VictoryLine>()->PlaceAt({0, 0, 100});
    m_Roster->Setup();
    // A copy, because ranking reorders the roster's own list; the indexes used below keep meaning
    // spawn order.
    const auto players = m_Roster->Players();
    PlayerController* human = m_Roster->HumanPlayer();
    PlaceAt(human, 50);
    PlaceAt(players[1], 80);
    PlaceAt(players[2], 20);
    PlaceAt(players[3], -10);
    m_Fsm->ChangePhase(GamePhase::GAME);
    m_Engine->RunFrames(1);

    EXPECT_EQ(players[1]->Rank, 1);
    EXPECT_EQ(human->Rank, 2);
    EXPECT_EQ(players[2]->Rank, 3);
    EXPECT_EQ(players[3]->Rank, 4);
    EXPECT_EQ(m_Roster->GetRankedPlayer(1), players[1].get());
    EXPECT_EQ(m_Roster->GetRankedPlayer(5), nullptr);
    EXPECT_FLOAT_EQ(human->DistanceFromFinish, 50);
    // The course counts as 100 long, the line's Z. Measured from the spawn at Z 2, the value would
    // be 48 / 98, about 0.49.
    EXPECT_FLOAT_EQ(human->RacePercentage, 0.5f);
    EXPECT_FLOAT_EQ(players[3]->RacePercentage, 0);  // behind the start: never below 0
    // Expected while the human racer is second; once it has dropped to last, below, the multiplier
    // rises to 1.35.
    EXPECT_FLOAT_EQ(m_Roster->GameSpeedMultiplier, 0.75f);

    // The leader crosses the line; the others overtake it but stay behind it.
    players[1]->HasCrossedFinishLine = true;
    // Registration is what holds the leader's place: it stays at Z 80, behind all the others, yet
    // keeps rank 1, and the rest share ranks 2 to 4 by Z (99, 95, 90).
    m_Roster->RegisterFinishedPlayer(players[1]);
    PlaceAt(human, 90);
    PlaceAt(players[2], 95);
    PlaceAt(players[3], 99);
    m_Engine->RunFrames(1);
    EXPECT_EQ(players[1]->Rank, 1);
    EXPECT_EQ(players[3]->Rank, 2);
    EXPECT_EQ(players[2]->Rank, 3);
    EXPECT_EQ(human->Rank, 4);
    EXPECT_FLOAT_EQ(m_Roster->GameSpeedMultiplier, 1.35f);

    // Outside GAME the frame no longer ranks: the human racer at Z 120 would come ahead of the
    // unfinished racers, but its rank and the multiplier keep their last race values.
    m_Fsm->ChangePhase(GamePhase::SUCCESS);
    PlaceAt(human, 120);
    m_Engine->RunFrames(1);
    EXPECT_EQ(human->Rank, 4);
    EXPECT_FLOAT_EQ(m_Roster->GameSpeedMultiplier, 1.35f);
}

// The solo cohort leaves the human racer alone in the roster, so the racers registered ahead of it
// set its position freely, even to sixth, beyond the reward table.
TEST_F(PlayerManagerTest, FinalRankingParksTheRewardOfTheHumansPositionUntilItIsPaid) {
    struct Case {
        int finishersAhead;
        int endZoneCoins;
        int multiplier;
        int coins;
    };
    // Third with a coin zone: zone coins plus reward, no multiplier; third without one: reward × multiplier;
    // first; and a position past the table's end gets the last entry.
    const Case cases[] = {{2, 50, 3, 70}, {2, -1, 3, 60}, {0, -1, 2, 200}, {5, -1, 1, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finishersAhead);
        Build("SoloMode");
        m_Roster->Setup();
        // Owns the outside finishers, which the end ranking refers to. It is declared inside the
        // loop and so outlives the engine reset at the end of the case.
        std::vector<std::unique_ptr<GameObject>> ahead;
        for (int i = 0; i < c.finishersAhead; ++i) {
            ahead.push_back(Racer<PlayerController>("Ahead"));
            m_Roster->RegisterFinishedPlayer(ahead.back()->GetComponent<PlayerController>());
        }
        // A null racer, or one already registered, must leave the ranking unchanged; the size
        // check below would show an extra entry.
        m_Roster->RegisterFinishedPlayer(ahead.empty() ? nullptr : ahead[0]->GetComponent<PlayerController>());
        PlayerController* human = m_Roster->HumanPlayer();
        human->EndZoneCoins = c.endZoneCoins;
        // Worked through: 20 + 50 = 70 with the multiplier of 3 ignored, 20 × 3 = 60, 100 × 2 =
        // 200, and 20 × 1 = 20 from the last entry. EndZoneCoins of -1 means no coin zone, unlike
        // 0.
        EXPECT_EQ(m_Roster->ResolveFinalRanking(c.multiplier), c.coins);
        ASSERT_EQ(int(m_Roster->EndRanking().size()), c.finishersAhead + 1);
        // The human racer was never registered as a finisher; resolving the ranking appends it.
        EXPECT_EQ(m_Roster->EndRanking().back().get(), human);
        // The cases share one data folder, so earlier events may still be in the file. Only the
        // difference counts: paying must add exactly one.
        const size_t earlier = CurrencyGains().size();  // parked until the race's real end
        m_Roster->PayParkedReward();
        EXPECT_EQ(m_Roster->PaidReward(), c.coins);
        const auto gains = CurrencyGains();
        ASSERT_EQ(gains.size(), earlier + 1);
        EXPECT_EQ(gains.back()["props"]["Amount"], c.coins);
        m_Engine.reset();
    }
}

TEST_F(PlayerManagerTest, FinalRankingAppendsTheRestInTheLastRankingOrder) {
    Build();
    GameObject::Create("VictoryLine")->AddComponent<VictoryLine>()->PlaceAt({0, 0, 100});
    m_Roster->Setup();
    const auto players = m_Roster->Players();
    PlaceAt(players[0], 10);
    PlaceAt(players[1], 30);
    PlaceAt(players[2], 60);
    PlaceAt(players[3], 20);
    // Called directly, as no race is running. It has to come before the resolve, which takes the
    // unfinished racers in this order: by Z 60, 30, 20, 10, that is racers 2, 1, 3, 0.
    m_Roster->UpdateRanks();
    m_Roster->RegisterFinishedPlayer(players[3]);
    m_Roster->ResolveFinalRanking(1);
    // Racer 3 was third by Z but has finished, so it moves to the front; the others keep their
    // relative order.
    const std::vector<PlayerController*> expected = {players[3], players[2], players[1], players[0]};
    std::vector<PlayerController*> actual;
    for (PlayerController* racer : m_Roster->EndRanking()) actual.push_back(racer);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(m_Roster->GetRewardByPosition(3), 20);
}

TEST_F(PlayerManagerTest, RacersCrossingInOneStepAreRankedByWhenWithinTheStepTheyCrossed) {
    Build();
    GameObject::Create("VictoryLine")->AddComponent<VictoryLine>()->PlaceAt({0, 0, 100});
    m_Roster->Setup();
    const auto players = m_Roster->Players();
    // The bodies stand at Z 100 to 103, so sorting by Z would give 3, 2, 1, 0 and sorting by
    // registration 0, 1, 2, 3. Neither matches the expected order, so only the crossing times can
    // produce it.
    for (size_t i = 0; i < players.size(); ++i) PlaceAt(players[i], 100 + float(i));
    // Reported in spawn order, as the trigger happens to; each says how long ago within the step it crossed.
    const float secondsAgo[] = {0.002f, 0.018f, 0.0f, 0.01f};
    for (size_t i = 0; i < players.size(); ++i) {
        players[i]->HasCrossedFinishLine = true;
        m_Roster->RegisterFinishedPlayer(players[i], secondsAgo[i]);
    }
    m_Roster->ResolveFinalRanking(1);
    // The longer ago a racer crossed, the better its place: 0.018, 0.01, 0.002 and 0 seconds give
    // racers 1, 3, 0, 2.
    const std::vector<PlayerController*> expected = {players[1], players[3], players[0], players[2]};
    std::vector<PlayerController*> actual;
    for (PlayerController* racer : m_Roster->EndRanking()) actual.push_back(racer);
    EXPECT_EQ(actual, expected);
    // No frame runs after Setup, so the finish itself has to bring each Rank in line with the
    // final order, without waiting for a ranking update.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i]->Rank, int(i) + 1);
}

TEST_F(PlayerManagerTest, AnEmptyRewardTableIsReportedAndPaysNothing) {
    Build();
    m_Roster->m_RewardsPerPosition.clear();
    LogCapture capture;
    // An empty table has no last entry to fall back on, so even the first position gives 0, with
    // one error that names the field.
    EXPECT_EQ(m_Roster->GetRewardByPosition(0), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error, "m_RewardsPerPosition"), 1);
}

TEST_F(PlayerManagerTest, ASkinChangeReplacesTheHumanWhereverTheRankingPutItAndKeepsTheComputerRacers) {
    struct Case {
        const char* name;
        float humanZ;
        size_t place;  // of the human racer in Players
    };
    // Behind the field, the ranking sorts the human racer last: slot 0 is then a computer racer.
    for (const Case& c : {Case{"at spawn", 30, 0}, Case{"ranked last", -30, 3}}) {
        SCOPED_TRACE(c.name);
        Build();
        m_Roster->Setup();
        PlayerController* oldHuman = m_Roster->HumanPlayer();
        // The other racers' bodies are still at the spawn's Z of 2, so 30 puts the human racer
        // first and -30 puts it last.
        PlaceAt(oldHuman, c.humanZ);
        m_Roster->UpdateRanks();
        // Copied before the skin change, so the computer racers can be compared by address: they
        // must be the same objects, not new spawns.
        const auto before = m_Roster->Players();
        ASSERT_EQ(before[c.place].get(), oldHuman);
        std::vector<PlayerController*> announced;
        auto announcement =
            m_Roster->onHumanPlayerInstantiated.Subscribe([&](PlayerController* human) { announced.push_back(human); });
        m_Roster->RefreshPlayerSkin();
        m_Engine->RunFrames(1);

        PlayerController* newHuman = m_Roster->HumanPlayer();
        ASSERT_NE(newHuman, nullptr);
        EXPECT_NE(newHuman, oldHuman);
        EXPECT_EQ(announced, std::vector<PlayerController*>{newHuman});
        ASSERT_EQ(m_Roster->Players().size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(m_Roster->Players()[i].get(), i == c.place ? newHuman : before[i].get()) << i;
        // The list index must not choose the spawn point: ranked last, at index 3, the human racer
        // would otherwise appear at X -21.
        EXPECT_EQ(newHuman->transform()->position(), (Vector3{0, 1, 2}));  // slot 0's spawn point
        EXPECT_EQ(newHuman->Pseudo, "You");
        EXPECT_EQ(FindObjectsOfType<HumanPlayerController>().size(), 1u);
        EXPECT_EQ(FindObjectsOfType<PlayerController>().size(), 4u);
        // The event is reached through the roster, which goes with the engine, so the subscription
        // is released first.
        announcement.Reset();
        m_Engine.reset();
    }
}

TEST_F(PlayerManagerTest, MissingTemplatesAreReportedOnce) {
    Build();
    m_Roster->m_DefaultHumanPrefab = nullptr;
    m_Roster->m_AIPrefab = nullptr;
    LogCapture capture;
    m_Roster->Setup();
    // The mode wants three computer racers, but the missing template is reported once for the
    // whole Setup, not once per racer.
    EXPECT_EQ(capture.Count(LogLevel::Error, "no human racer template"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "no computer racer template"), 1);
    EXPECT_TRUE(m_Roster->Players().empty());
}

TEST_F(PlayerManagerTest, TheGameModeJudgesTheHumansRankByMode) {
    struct Case {
        std::optional<std::string> cohort;
        int rank;
        bool dead;
        GamePhase phase;
    };
    const Case cases[] = {
        {std::nullopt, 1, true, GamePhase::SUCCESS},  // the simple race looks at the rank alone
        {std::nullopt, 2, false, GamePhase::FAILURE},
        {"SoloMode", 1, false, GamePhase::SUCCESS},
        {"SoloMode", 1, true, GamePhase::FAILURE},
        {"EliminationRace", 3, false, GamePhase::SUCCESS},  // four racers in the first round: only last loses
        {"EliminationRace", 4, false, GamePhase::FAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cohort.value_or("simple") + " " + std::to_string(c.rank));
        Build(c.cohort);
        m_Roster->Setup();
        m_Fsm->ChangePhase(GamePhase::GAME);
        PlayerController* human = m_Roster->HumanPlayer();
        human->IsDead = c.dead;
        m_Roster->ResolveFinalRanking(1);
        // The rank is handed in directly and doesn't have to match the racer's place in the end
        // ranking, so each case tests the mode's verdict alone. The resolve above is still needed
        // to fill that ranking.
        GameModeManager::Instance()->GameMode()->ReceiveHumanRank(c.rank, m_Roster->EndRanking());
        EXPECT_EQ(m_Fsm->CurrentPhase(), c.phase);
        m_Engine.reset();
    }
}

TEST(NicknamePickerTest, PicksDistinctNonEmptyNamesAndNumbersTheShortfall) {
    // Only three names are usable: the empty one and the second "Bolt" don't count. "Racer 1" is
    // there to collide with the numbered names that fill a shortfall.
    const std::vector<std::string> pool = {"Bolt", "", "Pip", "Bolt", "Racer 1"};
    const std::vector<std::string> some = NicknamePicker::Pick(pool, 2);
    ASSERT_EQ(some.size(), 2u);
    EXPECT_NE(some[0], some[1]);
    for (const std::string& name : some) EXPECT_FALSE(name.empty());

    LogCapture capture;
    std::vector<std::string> all = NicknamePicker::Pick(pool, 5);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "NicknamePicker"), 1);
    // Sorted so that the check doesn't depend on the order of picking. Five names from three leave
    // two to number, and since "Racer 1" is taken they become "Racer 2" and "Racer 3".
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"Bolt", "Pip", "Racer 1", "Racer 2", "Racer 3"}));
    EXPECT_TRUE(NicknamePicker::Pick(pool, 0).empty());
}

TEST(PlayerManagerFollowTest, FollowersFollowTheSpawnedHuman) {
    Engine engine;
    auto humanTemplate = GameObject::CreateDetached("HumanRacer");
    auto* templateController = humanTemplate->AddComponent<HumanPlayerController>();
    auto body = GameObject::CreateDetached("Body");
    templateController->m_Body = body->transform();
    Engine::Attach(std::move(body), humanTemplate.get());

    auto* roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    roster->m_DefaultHumanPrefab = templateController;
    roster->m_StartPosition = {0, 1, 2};
    GameObject* backdrop = GameObject::Create("Backdrop");
    backdrop->transform()->SetPosition({0, 5, 12});
    // The follower exists before there is a human racer, so it has to pick up its target when
    // Setup spawns one.
    backdrop->AddComponent<FollowPlayer>();
    roster->Setup();
    // Moved before any frame runs. The offset must still be the one from the spawn point, (0, 5,
    // 12) - (0, 1, 2); taken from Z 30 instead, it would leave the backdrop at Z 12.
    roster->HumanPlayer()->m_Body->SetPosition({0, 1, 30});
    engine.RunFrames(3);
    EXPECT_EQ(backdrop->transform()->position(), (Vector3{0, 5, 40}));  // kept its offset of (0, 4, 10)
}
}  // namespace
