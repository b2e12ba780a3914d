#include "game/racers/HumanPlayerController.h"
#include "game/racers/PlayerBody.h"
#include "game/racers/RacerScene.h"
#include "game/ui/PlayerHUD.h"
#include "platform/core/Log.h"
#include "platform/legs/LegStep.h"

namespace {

using RacerPrefabTest = RacerScene;

TEST_F(RacerPrefabTest, RacersLoadWithoutErrorsAndStandOnTheirLegs) {
    for (const char* prefab : {"Racers/HumanRacer", "Racers/ComputerRacer"}) {
        SCOPED_TRACE(prefab);
        // Opened before the floor and the racer exist, so that messages logged while the prefab
        // loads and starts are counted too.
        LogCapture log;
        AddFloor();
        PlayerController* racer = Spawn({0, 0, 0}, prefab);
        ASSERT_NE(racer, nullptr);
        Step(100);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // Puts the text of each captured entry into the test report; an entry fails the test
        // whatever its level.
        for (const LogEntry& entry : log.entries()) ADD_FAILURE() << entry.message;
        EXPECT_NEAR(Body(racer).position().y, racer->m_HeightOffset, 0.15f);
        EXPECT_EQ(racer->m_MoveMode, PlayerController::EPlayerMoveMode::WALK);
        Object::DestroyImmediate(racer->gameObject());
    }
}

// Spawned anywhere, a racer is drawn standing from its first frame: its feet hang under it before any step has
// planted them, not at the world's origin where they were before the racer was placed.
TEST_F(RacerPrefabTest, ARacerSpawnedAwayFromTheOriginHasItsFeetUnderItBeforeItsFirstStep) {
    for (const char* prefab : {"Racers/HumanRacer", "Racers/ComputerRacer"}) {
        SCOPED_TRACE(prefab);
        GameObject* racer = Instantiate(Resources::Load<GameObject>(prefab), Vector3(-21, 3, 40), Quat::identity);
        const PlayerController* controller = racer->GetComponent<PlayerController>();
        const std::vector<LegStep*> legs = racer->GetComponentsInChildren<LegStep>();
        ASSERT_FALSE(legs.empty());
        for (const LegStep* leg : legs)
            EXPECT_LT(glm::distance(leg->footPosition(), controller->m_Body->position()), 1.5f);
        Object::DestroyImmediate(racer);
    }
}

TEST_F(RacerPrefabTest, OnlyTheHumanRacerCarriesTheYouMarkerWhateverItsSkin) {
    std::vector<std::string> prefabs;
    for (const GameObject* skin : Resources::LoadAll<GameObject>("Skins")) prefabs.push_back("Skins/" + skin->name());
    ASSERT_GE(prefabs.size(), 13u);
    prefabs.push_back("Racers/ComputerRacer");
    for (const std::string& prefab : prefabs) {
        SCOPED_TRACE(prefab);
        PlayerController* racer = Spawn({0, 0, 0}, prefab.c_str());
        ASSERT_NE(racer, nullptr);
        // A ring at its feet, an arrow over its label and a badge behind its rank: told apart by shape, not colour
        // alone.
        const bool human = racer->IsHuman();
        racer->m_HUD->SetRanks(2);
        for (const char* part : {"YouRing", "HUD/YouArrow", "HUD/YouBadge"}) {
            const Transform* marker = racer->transform()->Find(part);
            EXPECT_EQ(marker != nullptr && marker->gameObject()->activeInHierarchy(), human) << part;
        }
        Object::DestroyImmediate(racer->gameObject());
    }
}

}  // namespace

namespace {

// The shipped human racer on the shipped test course (flat, a 25° downhill into a valley at y = −41.97, a 25°
// climb to a ledge at y = −32.64 with a 1.5 m gap at z = 200, then a 10 m drop at z = 215), driven by direct
// calls, with its fever off so that no boost helps it along.
class RacerTuningTest : public RacerScene {
protected:
    // Must be set before Spawn runs, since Spawn overwrites the prefab's numbers with the test
    // tuning while the flag is false.
    RacerTuningTest() { m_ShippedTuning = true; }

    static constexpr float c_Valley = -41.97f;
    static constexpr float c_Ledge = -32.64f;

    PlayerController* OnCourse(const Vector3& position) {
        Instantiate(Resources::Load<GameObject>("Racers/TestCourse"));
        PlayerController* racer = Spawn(position);
        racer->m_FeverController->CanFever = false;
        Race();
        return racer;
    }
    float Z(PlayerController* racer) { return Body(racer).position().z; }
    float Y(PlayerController* racer) { return Body(racer).position().y; }
};

TEST_F(RacerTuningTest, WalkerClimbsTheSlopeOntoTheLedge) {
    PlayerController* racer = OnCourse({0, c_Valley, 150});
    ASSERT_TRUE(StepUntil([&] { return Z(racer) > 185; }, 8));
    EXPECT_NEAR(Y(racer), c_Ledge + racer->m_HeightOffset, 0.3f);
}

TEST_F(RacerTuningTest, RollerGainsThirtyToFortyFiveMetresPerSecondDownhill) {
    PlayerController* racer = OnCourse({0, 0, 26});
    racer->m_MinimumLegTime = 0;
    racer->ChangeMoveMode(PlayerController::EPlayerMoveMode::ROLL);
    float top = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            top = std::max(top, Rb(racer).velocity().z);
            return Z(racer) > 125;
        },
        12));
    EXPECT_GE(top, 30);
    EXPECT_LE(top, 45);
}

TEST_F(RacerTuningTest, JumpClearsTheGap) {
    PlayerController* racer = OnCourse({0, c_Ledge, 188});
    bool jumped = false;
    float lowest = Y(racer);
    ASSERT_TRUE(StepUntil(
        [&] {
            if (!jumped && Z(racer) > 198.8f && racer->IsGrounded()) {
                racer->Jump();
                jumped = true;
            }
            lowest = std::min(lowest, Y(racer));
            return Z(racer) > 212;
        },
        6));
    EXPECT_TRUE(jumped);
    EXPECT_GT(lowest, c_Ledge);
    EXPECT_NEAR(Y(racer), c_Ledge + racer->m_HeightOffset, 0.3f);
}

TEST_F(RacerTuningTest, WalkerOffTheDropOpensItsParachuteAndSinksSlowly) {
    PlayerController* racer = OnCourse({0, c_Ledge, 208});
    bool glided = false;
    float fastestFall = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (racer->Gliding) {
                glided = true;
                fastestFall = std::min(fastestFall, Rb(racer).velocity().y);
            }
            return Y(racer) < c_Ledge - 8.5f;
        },
        8));
    EXPECT_TRUE(glided);
    EXPECT_GT(fastestFall, -10);
}

}  // namespace
