#include <string>
#include <vector>

#include "game/flow/EliminationRaceMode.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/IModeViews.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/flow/SoloMode.h"
#include "game/presentation/ZoningManager.h"
#include "game/racers/HumanPlayerController.h"
#include "game/racers/RacerScene.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"

namespace {
/// End screens that answer every rewarded-video offer at once, as the player chose.
class AnsweringViews : public IModeViews {
public:
    bool watch = false;
    /// Keeps the offer's outcomes instead of answering, as a screen still counting down does.
    bool hold = false;
    int offers = 0;
    std::vector<EView> shown;
    std::function<void()> heldWatched, heldSkip;

    void Show(EView view) override { shown.push_back(view); }
    void Hide(EView) override {}
    void OfferRewardedVideo(std::function<void()> onWatched, std::function<void()> onSkip, float) override {
        ++offers;
        if (hold) {
            heldWatched = std::move(onWatched);
            heldSkip = std::move(onSkip);
            return;
        }
        watch ? onWatched() : onSkip();
    }
};

/// The game mode manager over the shipped racers, a composed course and the zoning progression.
class GameModeTest : public RacerScene {
protected:
    void SetUp() override {
        RacerScene::SetUp();
        m_Modes = GameObject::Create("GameModeManager")->AddComponent<GameModeManager>();
        m_Modes->SetViews(&m_Views);
        GameObject::Create("ZoningManager")->AddComponent<ZoningManager>();
        m_Roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        m_Roster->m_DefaultHumanPrefab =
            Resources::Load<GameObject>("Racers/HumanRacer")->GetComponent<PlayerController>();
        m_Roster->m_AIPrefab = Resources::Load<GameObject>("Racers/ComputerRacer")->GetComponent<PlayerController>();
        m_Roster->m_PseudoPool = {"A", "B", "C", "D"};
        m_World = Instantiate(Resources::Load<GameObject>("World/WorldGenerator"))->GetComponent<WorldGenerator>();
        Step();
    }
    void TearDown() override {
        m_Modes->SetViews(nullptr);
        RacerScene::TearDown();
    }

    /// A fresh field for the mode, on a course, and the race started with the roster's ranking off.
    void StartRace(EGameMode mode) {
        if (!m_Modes->GameMode()) m_Modes->SetGameMode(mode);
        m_Roster->Setup();
        m_World->Generate(m_Modes->GameMode()->GetAICount() > 0 ? 3 : 0);
        Step();
        m_Roster->SetEnabled(false);
        for (const Ref<PlayerController>& racer : m_Roster->Players()) Rb(racer.get()).SetIsKinematic(true);
        Race();
    }
    /// The race's RESET and the set-up of the next MAIN_MENU's world, as the general manager does it.
    void Reset() {
        m_Fsm->ChangePhase(GamePhase::RESET);
        m_World->Clear();
        m_Roster->Clear();
        Step();
    }
    HumanPlayerController* Human() const { return static_cast<HumanPlayerController*>(m_Roster->HumanPlayer()); }
    /// The human racer's end of race with the field standing in that order (ranks by spawn index, the human
    /// racer first), through the roster and the mode, as its end check does it.
    void End(const std::vector<int>& ranks) {
        const auto field = m_Roster->Players();
        for (size_t i = 0; i < field.size() && i < ranks.size(); ++i) {
            const Vector3 at = field[i]->m_Body->position();
            field[i]->m_Body->SetPosition({at.x, at.y, float(field.size() - size_t(ranks[i]))});
        }
        m_Roster->ResolveFinalRanking(1);
        m_Modes->GameMode()->ReceiveHumanRank(Human()->Rank, m_Roster->EndRanking());
    }
    /// As End, with the human racer at that rank and the others in spawn order around it.
    void End(int rank) {
        std::vector<int> ranks{rank};
        for (int next = 1; int(ranks.size()) < int(m_Roster->Players().size()); ++next)
            if (next != rank) ranks.push_back(next);
        End(ranks);
    }
    int Gains() const { return int(CustomEvents("Currency gain").size()); }

    AnsweringViews m_Views;
    GameModeManager* m_Modes = nullptr;
    PlayerManager* m_Roster = nullptr;
    WorldGenerator* m_World = nullptr;
};

TEST_F(GameModeTest, ASimpleRaceIsWonInFirstPlaceOnlyAndChecksTheZoningEitherWay) {
    struct Case {
        int rank;
        GamePhase phase;
        int level;       // after the race, from 4
        int themeIndex;  // the saved wins already reach the threshold: the check unlocks on a loss too
    };
    for (const Case& c : {Case{1, GamePhase::SUCCESS, 5, 1}, Case{2, GamePhase::FAILURE, 4, 1}}) {
        SCOPED_TRACE(c.rank);
        PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, 4);
        PlayerPrefs::SetInt(ZoningManager::c_WinAmountKey, 10);
        PlayerPrefs::SetInt(ZoningManager::c_NextUnlockAmountKey, 10);
        PlayerPrefs::SetInt(ZoningManager::c_CurrentZoningKey, 0);
        StartRace(EGameMode::SIMPLE_RACE);
        End(c.rank);
        EXPECT_EQ(m_Fsm->CurrentPhase(), c.phase);
        EXPECT_EQ(SaveManager::GetLevel(), c.level);
        EXPECT_EQ(ZoningManager::Instance()->CurrentZoningIndex(), c.themeIndex);
        EXPECT_TRUE(m_Modes->GameMode()->IsOver());
        Reset();
        EXPECT_EQ(m_Modes->GameMode(), nullptr);  // over, so dropped at RESET
    }
}

TEST_F(GameModeTest, ASoloDeathPastTheFirstChunkIsRetriedOnceAndPaysOnceAtTheRealEnd) {
    struct Case {
        const char* name;
        bool passChunk;
        bool watch;
        int offers;
        GamePhase afterFirstDeath;
    };
    const Case cases[] = {
        {"dead before the first chunk start", false, true, 0, GamePhase::FAILURE},
        {"retry declined", true, false, 1, GamePhase::FAILURE},
        {"retry watched", true, true, 1, GamePhase::GAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Views = AnsweringViews{};
        m_Views.watch = c.watch;
        StartRace(EGameMode::SOLO);
        ASSERT_EQ(m_Roster->Players().size(), 1u);
        HumanPlayerController* human = Human();
        if (c.passChunk) {
            human->m_Body->SetPosition(m_World->SpawnedChunks()[1]->m_StartPoint->position() + Vector3(0, 1, 1));
            Step();
            ASSERT_EQ(human->PassedChunkCount(), 1);
        }
        const int gains = Gains();
        human->IsDead = true;
        Step();
        EXPECT_EQ(m_Views.offers, c.offers);
        EXPECT_EQ(m_Fsm->CurrentPhase(), c.afterFirstDeath);
        if (c.afterFirstDeath == GamePhase::GAME) {
            EXPECT_FALSE(human->IsDead);
            EXPECT_EQ(Gains(), gains);  // the death's reward waits: the race goes on
            human->IsDead = true;       // a second death in the same race
            Step();
            EXPECT_EQ(m_Views.offers, 1);
            EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::FAILURE);
        }
        EXPECT_EQ(Gains(), gains + 1);
        Reset();
    }
}

TEST_F(GameModeTest, EliminationRoundsDropTheLastAndALostRoundIsRacedAgainAfterAVideo) {
    StartRace(EGameMode::ELIMINATION_RACE);
    auto* mode = static_cast<EliminationRaceMode*>(m_Modes->GameMode());
    const auto field = m_Roster->Players();
    ASSERT_EQ(field.size(), 4u);
    // Round 1: the human racer third of four; the racer ranked fourth (ID 2) is out.
    End({3, 1, 4, 2});
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::SUCCESS);
    EXPECT_EQ(mode->CurrentStep(), 1);
    EXPECT_EQ(mode->EliminatedIDs(), std::vector<int>{2});
    EXPECT_EQ(mode->LastEliminatedID(), 2);
    EXPECT_EQ(mode->Attempt(), 1);
    EXPECT_FALSE(mode->IsOver());
    Reset();
    ASSERT_EQ(m_Modes->GameMode(), mode);  // kept across RESET

    // Round 2 at step 2 (one more won): the human racer second of two loses; the video brings the round back.
    SaveManager::SetGameStep(2);
    StartRace(EGameMode::ELIMINATION_RACE);
    EXPECT_FALSE(m_Roster->Players()[2]->gameObject()->activeSelf());
    m_Views.watch = true;
    const int gains = Gains();
    End(2);
    EXPECT_EQ(m_Views.offers, 1);
    EXPECT_EQ(mode->CurrentStep(), 2);
    EXPECT_EQ(mode->Attempt(), 2);  // a new try at the round, re-seeded for it
    EXPECT_EQ(mode->LastEliminatedID(), 0);
    EXPECT_EQ(mode->GetResult(), EGameModeResult::NONE);
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::MAIN_MENU);  // RESET, then the next menu
    EXPECT_EQ(Gains(), gains);                               // the lost round's reward is not paid
    EXPECT_EQ(m_Modes->GameMode(), mode);
}

TEST_F(GameModeTest, AnOfferAnsweredAfterItsModeWasDroppedReachesNothing) {
    StartRace(EGameMode::ELIMINATION_RACE);
    m_Views.hold = true;
    End(4);  // last of four: the round is lost and the retry offered
    ASSERT_EQ(m_Views.offers, 1);
    Reset();  // a reset while the offer is up (the debug panel's): the lost race is over and its mode goes
    ASSERT_EQ(m_Modes->GameMode(), nullptr);
    const int gains = Gains();
    m_Views.heldWatched();
    m_Views.heldSkip();
    EXPECT_EQ(SaveManager::GetGameStep(), 0);
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::MAIN_MENU);
    EXPECT_EQ(Gains(), gains);
    EXPECT_TRUE(m_Views.shown.empty() || m_Views.shown.back() != IModeViews::EView::ELIMINATION_FAILURE);
}

TEST_F(GameModeTest, ARestartRebuildsTheEliminationsFromTheSavedStep) {
    struct Case {
        int savedStep;
        std::vector<bool> active;  // by ID
        int step;                  // after Init
    };
    const Case cases[] = {
        {2, {true, false, false, true}, 2},  // IDs 2 and 1 out
        {3, {true, true, true, true}, 0},    // closed on the final win: a new elimination race
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedStep);
        SaveManager::SetGameStep(c.savedStep);
        m_Modes->SetGameMode(EGameMode::ELIMINATION_RACE);
        StartRace(EGameMode::ELIMINATION_RACE);
        EXPECT_EQ(SaveManager::GetGameStep(), c.step);
        std::vector<bool> active;
        for (const Ref<PlayerController>& racer : m_Roster->Players())
            active.push_back(racer->gameObject()->activeSelf());
        EXPECT_EQ(active, c.active);
        Reset();
    }
}
}  // namespace
