/*
 * Checks the order of phase broadcasts, the phase visible during them, and the analytics written
 * when a race ends. The tests build on FlowScene, whose own subscriber logs each broadcast as
 * "old>new" before handlers added later in a test are called. ChangePhase is synchronous, so its
 * whole effect on the log can be read as soon as it returns.
 */
#include "game/flow/FSMManager.h"

#include "game/flow/FlowScene.h"
#include "game/racers/PlayerController.h"
#include "platform/prefs/PlayerPrefs.h"

using nlohmann::json;

namespace {

using FSMManagerTest = FlowScene;

TEST_F(FSMManagerTest, StartBroadcastsMainMenuOnceBeforeTheBanner) {
    Start();
    m_Engine->RunFrames(3);
    // The first broadcast names the same phase twice, and the further frames add no second one.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"MAIN_MENU>MAIN_MENU", "banner"}));
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::MAIN_MENU);
    ASSERT_NE(PlayerManager::Instance()->HumanPlayer(), nullptr) << "the main menu sets up a race";
}

TEST_F(FSMManagerTest, ResetFallsThroughToMainMenuWithAFreshRace) {
    Start();
    Fsm().ChangePhase(GamePhase::GAME);
    Ref<PlayerController> oldRacer = PlayerManager::Instance()->HumanPlayer();
    m_Log.clear();

    Fsm().ChangePhase(GamePhase::RESET);

    EXPECT_EQ(m_Log, (std::vector<std::string>{"GAME>RESET", "RESET>MAIN_MENU"}));
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::MAIN_MENU);
    // The old racer is gone only after a frame has run, which is when the Ref reads null.
    m_Engine->RunFrames(1);
    EXPECT_EQ(oldRacer.get(), nullptr) << "the reset clears the racers";
    EXPECT_NE(PlayerManager::Instance()->HumanPlayer(), nullptr) << "the main menu spawns new ones";
}

TEST_F(FSMManagerTest, CurrentPhaseReadsThePreviousPhaseDuringABroadcast) {
    Start();
    std::vector<std::pair<GamePhase, GamePhase>> seen;  // (previous phase, CurrentPhase during the broadcast)
    Subscription token = FSMManager::onGamePhaseChanged.Subscribe(
        [&](GamePhase oldPhase, GamePhase) { seen.emplace_back(oldPhase, Fsm().CurrentPhase()); });
    for (GamePhase phase : {GamePhase::START, GamePhase::GAME, GamePhase::FAILURE, GamePhase::RESET})
        Fsm().ChangePhase(phase);
    token.Reset();

    // Four changes give five broadcasts, because RESET goes on to MAIN_MENU by itself. In each,
    // CurrentPhase still returns the old phase, so a handler has to use its newPhase argument.
    ASSERT_EQ(seen.size(), 5u);
    for (const auto& [previous, current] : seen) EXPECT_EQ(current, previous);
}

TEST_F(FSMManagerTest, ANestedChangeCompletesInsideTheOuterOne) {
    Start();
    m_Log.clear();
    Subscription failOnGame = FSMManager::onGamePhaseChanged.Subscribe([&](GamePhase, GamePhase newPhase) {
        // Runs while GAME is still being announced and not yet stored, so the nested change also
        // starts from MAIN_MENU. Its broadcast reaches all handlers before the outer one goes on,
        // so "later" hears of FAILURE first and GAME second.
        if (newPhase == GamePhase::GAME) Fsm().ChangePhase(GamePhase::FAILURE);
    });
    Subscription later = FSMManager::onGamePhaseChanged.Subscribe([&](GamePhase oldPhase, GamePhase newPhase) {
        m_Log.push_back("later " + Name(oldPhase) + ">" + Name(newPhase));
    });

    Fsm().ChangePhase(GamePhase::GAME);
    failOnGame.Reset();
    later.Reset();

    EXPECT_EQ(m_Log, (std::vector<std::string>{"MAIN_MENU>GAME", "MAIN_MENU>FAILURE", "later MAIN_MENU>FAILURE",
                                               "later MAIN_MENU>GAME"}));
    // The phase announced last is the one kept, not the outer change's.
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::FAILURE);
}

struct FinishCase {
    bool win;
    int rank;
    float score;
    const char* designEvent;
    int levelAfter;  // the simple race levels up on a win, and so does the test's handler
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << (c.win ? "a win" : "a loss") << " at rank " << c.rank; }

class FSMManagerFinishTest : public FlowScene, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FSMManagerFinishTest, ReportsTheLevelPlayedEvenWhenAHandlerLevelsUp) {
    const FinishCase& c = GetParam();
    // Stored before the scene is built, so the race is played at level 7, written as "007" in the
    // records.
    PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, 7);
    Start();
    PlayerController* human = PlayerManager::Instance()->HumanPlayer();
    human->Rank = c.rank;
    Subscription levelUp = FSMManager::onGamePhaseChanged.Subscribe([](GamePhase, GamePhase newPhase) {
        // Raises the level in the middle of the broadcast. A win goes from 7 to 9, one step from
        // the race and one from here; a loss goes to 8 from here alone. The finish records must
        // still say "007".
        if (newPhase == GamePhase::SUCCESS || newPhase == GamePhase::FAILURE) SaveManager::LevelUp();
    });

    Fsm().ChangePhase(GamePhase::GAME);
    Fsm().ChangePhase(c.win ? GamePhase::SUCCESS : GamePhase::FAILURE);
    levelUp.Reset();

    std::vector<json> records = Analytics();
    // Stops the test on a mismatch, since the lines below index up to records[5].
    ASSERT_EQ(records.size(), 6u);  // the last one is the race's reward
    EXPECT_EQ(records[0]["kind"], "game_started");
    EXPECT_EQ(records[0]["level"], "007");
    EXPECT_EQ(records[1]["kind"], "design");
    EXPECT_EQ(records[1]["name"], "level007_start");
    EXPECT_EQ(records[2]["kind"], "custom");
    EXPECT_EQ(records[2]["name"], "GameStart");
    EXPECT_EQ(records[2]["props"],
              (json{{"SkinName", human->gameObject()->name()}, {"SkinID", -1}, {"UnlockedSkins", -1}}));
    EXPECT_EQ(records[3]["kind"], "game_finished");
    EXPECT_EQ(records[3]["win"], c.win);
    EXPECT_EQ(records[3]["score"], c.score);
    EXPECT_EQ(records[3]["level"], "007");
    EXPECT_EQ(records[3]["props"], (json{{"EndZoneCoins", -1}, {"FinishZonePlacement", ""}, {"FeverActivations", 0}}));
    EXPECT_EQ(records[4]["kind"], "design");
    EXPECT_EQ(records[4]["name"], c.designEvent);
    EXPECT_EQ(records[5]["name"], "Currency gain");
    EXPECT_EQ(SaveManager::GetLevel(), c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(WinAndLoss, FSMManagerFinishTest,
                         ::testing::Values(FinishCase{true, 2, 1.f, "level007_success", 9},
                                           FinishCase{false, 3, 3.f, "level007_failure", 8}),
                         [](const auto& info) { return std::string(info.param.win ? "Win" : "Loss"); });

}  // namespace
