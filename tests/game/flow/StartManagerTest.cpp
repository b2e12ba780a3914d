/*
 * Checks the launcher start: launchers are placed for the racers in the main menu, PlayGame leads
 * to the START phase, and the human's launcher opens the race. Since nothing moves here, the tests
 * call OnPushed themselves where a launch must complete.
 */
#include "game/flow/FlowScene.h"
#include "game/obstacles/Pinball.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vec.h"

namespace {
/// The flow managers with a bare launcher template: the racers' launchers push and report, nothing moves.
class StartManagerTest : public FlowScene {
protected:
    // The template is set after Build has created the managers and before the frame in which the
    // launchers are placed.
    void StartWithLaunchers(std::optional<std::string> cohort) {
        Build(std::move(cohort));
        StartManager::Instance()->m_PinBallPrefab = m_Launcher;
        m_Engine->RunFrames(1);
    }
    // Skips null entries, which the spawned list can hold.
    static std::vector<Pinball*> Launchers() {
        std::vector<Pinball*> launchers;
        for (Pinball* pinball : StartManager::Instance()->SpawnedPinballs())
            if (pinball) launchers.push_back(pinball);
        return launchers;
    }
    // Gives the first match, or null if there is none; for computer racers that is one of three.
    static Pinball* LauncherOf(bool human) {
        for (Pinball* pinball : Launchers())
            if (pinball->Player()->IsHuman() == human) return pinball;
        return nullptr;
    }

    std::unique_ptr<GameObject> m_LauncherObject = [] {
        auto object = GameObject::CreateDetached("Pinball");
        object->AddComponent<Pinball>()->m_StartBoostTiers = {{30, 0}, {25, 0}, {21, 0}, {17, 0}};
        return object;
    }();
    // Declared after the object it points into, because members are initialised in declaration
    // order.
    Pinball* m_Launcher = m_LauncherObject->GetComponent<Pinball>();
};

TEST_F(StartManagerTest, WithoutTheSpecialStartPlayGoesStraightIntoTheRaceWithoutLaunchers) {
    StartWithLaunchers(std::nullopt);
    EXPECT_EQ(StartManager::Instance()->CurrentStartMode(), StartMode::None);
    EXPECT_TRUE(Launchers().empty());
    GeneralManager::Instance()->PlayGame();
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::GAME);
}

TEST_F(StartManagerTest, EveryRacerGetsALauncherFromTheMainMenuToTheReset) {
    StartWithLaunchers("PinballStart");
    ASSERT_EQ(Launchers().size(), 4u);
    for (Pinball* pinball : Launchers()) EXPECT_NE(pinball->Player(), nullptr);
    // The frame carries the flow on to the next main menu. Four launchers in the scene, not eight,
    // means the first set was destroyed.
    Fsm().ChangePhase(GamePhase::RESET);
    m_Engine->RunFrames(1);
    EXPECT_EQ(Launchers().size(), 4u) << "the next main menu places new ones";
    EXPECT_EQ(FindObjectsOfType<Pinball>().size(), 4u) << "the old ones are gone";
}

TEST_F(StartManagerTest, TheRaceStartsWhenTheHumansLauncherFiresNotWhenThePlayerTaps) {
    StartWithLaunchers("PinballStart");
    GeneralManager::Instance()->PlayGame();
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::START);
    // Pushing chooses the tier but doesn't start the race. Tier 1 comes back in the analytics
    // event once the human's launcher fires.
    StartManager::Instance()->PushPinballs(1, false);
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::START);
    LauncherOf(false)->OnPushed();
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::START) << "a computer racer's launch changes nothing";
    LauncherOf(true)->OnPushed();
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::GAME);

    const std::vector<nlohmann::json> records = Analytics();
    const auto push = std::find_if(records.begin(), records.end(),
                                   [](const nlohmann::json& r) { return r.value("name", "") == "PinballPush"; });
    ASSERT_NE(push, records.end());
    EXPECT_EQ(push->at("props"), (nlohmann::json{{"Level", "001"}, {"Tier", 1}}));
}

// The human gets 50, a speed found in none of the template's tiers, while the computer racers get
// 21, the first number of the third tier, even though tier 0 was passed.
TEST_F(StartManagerTest, AWatchedVideoLaunchesTheHumanAtItsOwnSpeedAndTheOthersAsUsual) {
    StartWithLaunchers("PinballStart");
    GeneralManager::Instance()->PlayGame();
    StartManager::Instance()->PushPinballs(0, true);
    EXPECT_EQ(LauncherOf(true)->Player()->m_StartBoostVelocity, Vec3::forward * 50.0f);
    for (Pinball* pinball : Launchers()) {
        if (pinball->Player()->IsHuman()) continue;
        EXPECT_EQ(pinball->Player()->m_StartBoostVelocity, Vec3::forward * 21.0f);
    }
}
}  // namespace
