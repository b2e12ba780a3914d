/*
 * Checks how the human racer answers the pointer, counts the chunks it passes, respawns and ends
 * its race. The first fixture swaps in a recording haptics backend, so a jump is recognised by its
 * medium impact. The second adds a generated course, the game mode manager and the roster, which
 * ranking and rewards need. Touch feeds the pointer and runs one frame, and Race has to come first
 * wherever input is meant to work, since presses outside the race are ignored.
 */
#include "game/racers/HumanPlayerController.h"

#include <algorithm>

#include "game/flow/GameModeManager.h"
#include "game/flow/PlayerManager.h"
#include "game/racers/RacerScene.h"
#include "game/world/WorldChunk.h"
#include "game/world/WorldGenerator.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

namespace {
/// The shipped human racer on a flat floor, steered through the pointer, with haptics recorded.
class HumanPlayerControllerTest : public RacerScene {
protected:
    using Mode = PlayerController::EPlayerMoveMode;

    void SetUp() override {
        RacerScene::SetUp();
        auto haptics = std::make_unique<RecordingHaptics>();
        // The backend takes ownership on the next line, so this plain pointer is the way to read
        // the recording and is good only while that backend stays set.
        m_Haptics = haptics.get();
        Haptics::SetBackend(std::move(haptics));
        AddFloor();
    }
    void TearDown() override {
        // The scene goes first, so that whatever it still plays while closing reaches the recorder
        // and not an empty backend.
        RacerScene::TearDown();
        Haptics::SetBackend(nullptr);
    }

    HumanPlayerController* SpawnHuman() {
        auto* human = static_cast<HumanPlayerController*>(Spawn({0, 0, 0}));
        EXPECT_TRUE(human && human->IsHuman());
        return human;
    }
    /// The pointer goes down or up in the middle of the screen, and one frame runs.
    void Touch(bool down) {
        Engine::Get().System<Input>().FeedPointer(down, 100, 100);
        Step();
    }
    int Played(HapticType type) const {
        return int(std::count_if(m_Haptics->played().begin(), m_Haptics->played().end(), [&](const auto& played) {
            return played.kind == RecordingHaptics::Kind::Pattern && played.type == type;
        }));
    }
    /// Runs until the racer stands on the floor again, not rising.
    void Land(HumanPlayerController* human) {
        // A racer that has just been told to jump may still count as grounded. These steps let it
        // leave the floor, or the wait below could end at once.
        Step(5);
        EXPECT_TRUE(StepUntil([&] { return human->IsGrounded() && Rb(human).velocity().y <= 0; }, 3));
    }

    RecordingHaptics* m_Haptics = nullptr;
};

TEST_F(HumanPlayerControllerTest, PressAndReleaseWalkRollAndJumpOnTheGround) {
    struct Case {
        bool invert;
        Mode pressed;
        Mode released;
        int jumpsOnRelease;
    };
    // Inverted input swaps the two modes and adds a jump on release; the press jumps either way.
    const Case cases[] = {{false, Mode::WALK, Mode::ROLL, 0}, {true, Mode::ROLL, Mode::WALK, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invert);
        // A static switch, not a field of the racer, so each case sets it again before spawning.
        HumanPlayerController::s_InvertInput = c.invert;
        HumanPlayerController* human = SpawnHuman();
        Race();
        Land(human);
        // Cleared once the racer stands, so the counts below belong to the touch alone.
        m_Haptics->Clear();

        Touch(true);
        EXPECT_EQ(Played(HapticType::MediumImpact), 1);  // a press on the ground jumps
        // The mode changes only after the minimum leg time. The division drops a partial step, and
        // the two extra steps cover that and the frame of the change.
        Step(int(human->m_MinimumLegTime / c_Step) + 2);
        EXPECT_EQ(human->m_MoveMode, c.pressed);
        // Back on the floor before the release, because a jump needs ground and the inverted case
        // expects one here.
        Land(human);
        m_Haptics->Clear();

        Touch(false);
        Step(int(human->m_MinimumLegTime / c_Step) + 2);
        EXPECT_EQ(human->m_MoveMode, c.released);
        EXPECT_EQ(Played(HapticType::MediumImpact), c.jumpsOnRelease);
        Object::Destroy(human->gameObject());
        Step();
    }
}

TEST_F(HumanPlayerControllerTest, APressInTheAirDoesNotJump) {
    HumanPlayerController* human = SpawnHuman();
    Race();
    Place(human, {0, 6, 10});
    Step();
    ASSERT_FALSE(human->IsGrounded());
    m_Haptics->Clear();
    Touch(true);
    EXPECT_EQ(Played(HapticType::MediumImpact), 0);
    EXPECT_EQ(human->m_MoveMode, Mode::WALK);
}

TEST_F(HumanPlayerControllerTest, InputOutsideTheRaceOrWhileDeadIsIgnored) {
    HumanPlayerController* human = SpawnHuman();
    Step(10);
    m_Haptics->Clear();
    Touch(true);
    Touch(false);
    // Leaves time for a delayed mode change to show; a release that got through could otherwise
    // roll the racer after the check.
    Step(30);
    EXPECT_EQ(Played(HapticType::MediumImpact), 0);
    EXPECT_EQ(human->m_MoveMode, Mode::WALK);

    Race();
    human->IsDead = true;
    human->Finished = true;  // keeps the end check out of this test
    Touch(true);
    EXPECT_EQ(Played(HapticType::MediumImpact), 0);
}

TEST_F(HumanPlayerControllerTest, FeverActivationsAreCountedWithAHeavyHaptic) {
    HumanPlayerController* human = SpawnHuman();
    m_Haptics->Clear();
    // Both events are raised by hand, so no bar has to fill. Together they give one count, one
    // heavy and one medium haptic.
    human->m_FeverController->OnFeverActivated.Invoke();
    human->m_FeverController->OnFeverEffectActivated.Invoke();
    EXPECT_EQ(human->FeverActivated(), 1);
    EXPECT_EQ(Played(HapticType::HeavyImpact), 1);
    EXPECT_EQ(Played(HapticType::MediumImpact), 1);
    EXPECT_TRUE(human->IsParachuteEndABTest());
}

/// The human racer over a composed course, with the roster and the game mode manager.
class HumanRaceTest : public HumanPlayerControllerTest {
protected:
    void SetUp() override {
        HumanPlayerControllerTest::SetUp();
        GameObject::Create("GameModeManager")->AddComponent<GameModeManager>()->Init();
        m_Roster = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        // Coins for first, second and third place; the dying test reads its expected amounts from
        // these.
        m_Roster->m_RewardsPerPosition = {100, 50, 20};
        auto* original = Resources::Load<GameObject>("World/WorldGenerator");
        ASSERT_NE(original, nullptr);
        m_World = Instantiate(original)->GetComponent<WorldGenerator>();
        m_World->Generate(0);
        // The tests place racers by the start points of chunks 1 and 2, so fewer than three chunks
        // would index past the end.
        ASSERT_GE(m_World->SpawnedChunks().size(), 3u);
    }
    float ChunkStartZ(size_t index) const { return m_World->SpawnedChunks()[index]->m_StartPoint->position().z; }

    PlayerManager* m_Roster = nullptr;
    WorldGenerator* m_World = nullptr;
};

TEST_F(HumanRaceTest, PassingTwoChunkStartsInOneFrameCountsOneAFrame) {
    HumanPlayerController* human = SpawnHuman();
    Race();
    EXPECT_EQ(human->PassedChunkCount(), 0);
    human->m_RB->SetIsKinematic(true);  // holds the body where it is put
    // Just past the start of chunk 2, so the starts of chunks 1 and 2 are both behind the racer.
    // The first chunk's start is not counted, which is why the total stops at 2.
    human->m_Body->SetPosition({0, ChunkStartZ(2) + 1, ChunkStartZ(2) + 1});
    Step();
    EXPECT_EQ(human->PassedChunkCount(), 1);
    Step();
    EXPECT_EQ(human->PassedChunkCount(), 2);
    Step();
    EXPECT_EQ(human->PassedChunkCount(), 2);
}

TEST_F(HumanRaceTest, ARespawnStandsKinematicAtTheNextChunkUntilATouch) {
    HumanPlayerController* human = SpawnHuman();
    Race();
    human->Finished = true;  // a death already judged: only the respawn is looked at
    human->IsDead = true;
    human->Respawn();
    const float halfHeight = human->m_Body->GetComponent<Collider>()->bounds().extents.y;
    // No chunk has been passed yet, so the next one is at index 1.
    const Vector3 start = m_World->SpawnedChunks()[1]->m_StartPoint->position();
    EXPECT_TRUE(Rb(human).isKinematic());
    EXPECT_FALSE(human->IsDead);
    EXPECT_FALSE(human->Finished);
    EXPECT_EQ(human->m_MoveMode, Mode::WALK);
    Step(20);
    EXPECT_NEAR(human->m_Body->position().z, start.z, 1e-3f);
    // The start point lies on the ground while the position is the body's centre, hence half the
    // height plus a gap of 0.1.
    EXPECT_NEAR(human->m_Body->position().y, start.y + halfHeight + 0.1f, 1e-3f);
    Touch(true);
    EXPECT_FALSE(Rb(human).isKinematic());
    Step();
    EXPECT_LT(std::abs(Rb(human).velocity().z), 10.f) << "the press starts it from rest";
    EXPECT_NEAR(human->m_Body->position().z, start.z, 0.5f);

    // Pressed the very step after the teleport, when its motion still reads as a leap: from rest all the same.
    Touch(false);
    // Moving even 1 m within one 0.02 s step reads as 50 m/s, so the limit of 10 below tells a
    // leap from a start at rest.
    human->Respawn();
    const float respawnZ = human->m_Body->position().z;
    Step();
    Touch(true);
    Step();
    EXPECT_LT(std::abs(Rb(human).velocity().z), 10.f);
    EXPECT_NEAR(human->m_Body->position().z, respawnZ, 0.5f);

    // On the last chunk the respawn reuses the last chunk's start point.
    const size_t last = m_World->SpawnedChunks().size() - 1;
    human->m_RB->SetIsKinematic(true);
    human->m_Body->SetPosition(m_World->SpawnedChunks()[last]->m_EndPoint->position() + Vector3(0, 1, 0));
    // Chunk starts are counted one a frame, so reaching the last index takes up to that many
    // steps; two are spare.
    Step(int(last) + 2);
    EXPECT_EQ(human->PassedChunkCount(), int(last));
    human->Respawn();
    EXPECT_NEAR(human->m_Body->position().z, ChunkStartZ(last), 1e-3f);
}

TEST_F(HumanRaceTest, DyingEndsTheRaceBehindEveryRacerStillRacingAndPaysThatRank) {
    struct Case {
        int racersAhead;
        bool othersDead;
        GamePhase phase;
        int coins;
    };
    // Rewards are 100, 50 and 20. Dying behind three living racers makes the human fourth, past
    // the end of that list, and it gets the last amount, 20. With the others dead it stays first
    // and gets 100.
    const Case cases[] = {
        {0, false, GamePhase::FAILURE, 20},  // a dead leader loses while the others race on
        {0, true, GamePhase::SUCCESS, 100},  // nobody left alive behind it
        {2, false, GamePhase::FAILURE, 20},
    };
    m_Roster->m_DefaultHumanPrefab = Resources::Load<GameObject>("Racers/HumanRacer")->GetComponent<PlayerController>();
    m_Roster->m_AIPrefab = Resources::Load<GameObject>("Racers/ComputerRacer")->GetComponent<PlayerController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.racersAhead);
        m_Roster->Setup();
        Step();
        PlayerController* human = m_Roster->HumanPlayer();
        const auto players = m_Roster->Players();
        ASSERT_EQ(players.size(), 4u);
        // Starts at 1 because index 0 is the human.
        for (size_t i = 1; i < players.size(); ++i) {
            players[i]->m_RB->SetIsKinematic(true);
            // Lanes 7 apart keep the bodies from touching. With two ahead, racers 1 and 2 stand at
            // z 30 and racer 3 at -30, and being kinematic they hold those places.
            players[i]->m_Body->SetPosition({-7.f * float(i), 1, int(i) <= c.racersAhead ? 30.f : -30.f});
            players[i]->IsDead = c.othersDead;
        }
        Race();
        Step(2);
        // The rank while still alive: third with two ahead. It pins the state before the death, so
        // the outcome below comes from the death itself.
        ASSERT_EQ(human->Rank, c.othersDead ? 1 : c.racersAhead + 1);
        human->IsDead = true;
        Step();
        EXPECT_TRUE(human->Finished);
        EXPECT_EQ(m_Fsm->CurrentPhase(), c.phase);
        EXPECT_EQ(m_Roster->EndRanking().size(), 4u);
        const auto gains = CustomEvents("Currency gain");
        ASSERT_FALSE(gains.empty());
        // The newest entry, since gains from earlier cases may still be in the list.
        EXPECT_EQ(gains.back()["props"]["Amount"], c.coins);
        // The course is shared by all the cases, so only the phase and the roster are reset before
        // the next Setup.
        m_Fsm->ChangePhase(GamePhase::MAIN_MENU);
        m_Roster->Clear();
        Step();
    }
}

TEST_F(HumanRaceTest, AHumanRacerThatDiedStaysWhereItDiedThroughTheEndOfTheRace) {
    m_Roster->m_DefaultHumanPrefab = Resources::Load<GameObject>("Racers/HumanRacer")->GetComponent<PlayerController>();
    m_Roster->Setup();
    Step();
    PlayerController* human = m_Roster->HumanPlayer();
    Race();
    // Past the start of chunk 1, so an unwanted respawn would carry the racer to another chunk's
    // start, far beyond the tolerance at the end.
    Place(human, {0, 1, ChunkStartZ(1) + 2});
    Step(5);
    const float diedAt = Body(human).position().z;
    human->IsDead = true;
    // The end check runs in the frame after the flag is set, so Finished and the phase are read
    // only after a step.
    Step();
    ASSERT_TRUE(human->Finished);
    ASSERT_NE(m_Fsm->CurrentPhase(), GamePhase::GAME);
    Step(150);  // three seconds of the end screen
    EXPECT_NEAR(Body(human).position().z, diedAt, 1.5f);
}
}  // namespace
