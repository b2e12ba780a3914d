/*
 * Checks the launcher that stands behind a racer: where it places itself, what speed a push gives,
 * and how its animation, callback and slow motion follow. The tests lay a floor, spawn racers, and
 * let a helper copy the launcher asset and place it. From there they either step the animation or
 * call its event methods by hand. The time scale is global, so the fixture puts it back after each
 * test.
 */
#include "game/obstacles/Pinball.h"

#include "game/racers/RacerScene.h"
#include "platform/anim/Animator.h"

namespace {
/// The shipped launcher (tiers 30, 25, 21 and 17 m/s, computer racers on tier 2) behind racers on the floor.
class PinballTest : public RacerScene {
protected:
    // A test that stops in the middle of slow motion would otherwise hand its time scale to the
    // next one.
    void TearDown() override {
        Time::SetTimeScale(1);
        RacerScene::TearDown();
    }
    // The copy is made at height 20, away from the racers, so a launcher that found no floor is
    // recognised by still being there.
    Pinball* Launcher(PlayerController* racer) {
        auto* original = Resources::Load<Pinball>("Game/Pinball");
        EXPECT_NE(original, nullptr);
        Pinball* pinball = Instantiate(original, Vector3(0, 20, -30), Quat::identity);
        pinball->Place(racer, 5);
        return pinball;
    }
    // Reads the table without a range check, so callers pass the clamped tier, 0 to 3.
    float TierSpeed(int tier) const {
        return Resources::Load<Pinball>("Game/Pinball")->m_StartBoostTiers[size_t(tier)].m_Velocity;
    }
};

TEST_F(PinballTest, ALauncherStandsOnTheFloorBehindItsRacerOrStaysWhereItWasMade) {
    AddFloor();
    PlayerController* racer = Spawn({0, 0, 10});
    const Collider* collider = racer->m_Body->gameObject()->GetComponent<Collider>();
    // The gap of 5 is measured from the rear face of the collider, not from the racer's origin.
    const float back = collider->bounds().min().z;
    Pinball* pinball = Launcher(racer);
    EXPECT_EQ(pinball->Player(), racer);
    EXPECT_NEAR(pinball->transform()->position().y, 0, 1e-3f);
    EXPECT_NEAR(pinball->transform()->position().z, back - 5, 1e-3f);

    PlayerController* flying = Spawn({40, 0, 10});  // beside the floor
    EXPECT_EQ(Launcher(flying)->transform()->position(), Vector3(0, 20, -30));
}

TEST_F(PinballTest, TheHumanLeavesAtItsTiersSpeedAComputerRacerAtTheComputersTierWhateverItIsGiven) {
    AddFloor();
    PlayerController* human = Spawn({0, 0, 10});
    PlayerController* computer = Spawn({6, 0, 10}, "Racers/ComputerRacer");
    struct Case {
        PlayerController* racer;
        int tier;
        int expectedTier;  // clamped to the table, the computer's own for a computer racer
    };
    for (const Case& c : {Case{human, 0, 0}, Case{human, 1, 1}, Case{human, 9, 3}, Case{human, -2, 0},
                          Case{computer, 0, 2}, Case{computer, 3, 2}}) {
        SCOPED_TRACE(testing::Message() << (c.racer == human ? "human" : "computer") << " tier " << c.tier);
        // Cleared before each push, because the perfect tap of an earlier case leaves it set on
        // the same racer.
        c.racer->m_FeverController->CheckGroundFlag = false;
        Launcher(c.racer)->Push(c.tier, nullptr);
        EXPECT_TRUE(c.racer->m_StartBoostFlag);
        EXPECT_EQ(c.racer->m_StartBoostVelocity, Vec3::forward * TierSpeed(c.expectedTier));
        // This follows the tier asked for, not the one used: −2 launches at tier 0 speed without
        // setting the flag, while a computer racer given 0 sets it and still leaves at tier 2.
        EXPECT_EQ(c.racer->m_FeverController->CheckGroundFlag, c.tier == 0) << "a perfect tap holds every fever charge";
    }
    Launcher(human)->Push(2, 50, nullptr);
    EXPECT_EQ(human->m_StartBoostVelocity, Vec3::forward * 50.0f) << "a given speed wins over the table";
}

TEST_F(PinballTest, TheSpringsHitRunsTheCallbackOnceWithTheRacer) {
    AddFloor();
    PlayerController* human = Spawn({0, 0, 10});
    Pinball* pinball = Launcher(human);
    std::vector<PlayerController*> pushed;
    pinball->Push(1, [&](PlayerController* racer) { pushed.push_back(racer); });
    pinball->OnPushed();
    pinball->OnPushed();
    EXPECT_EQ(pushed, std::vector<PlayerController*>{human});
}

TEST_F(PinballTest, APerfectHumanLaunchSlowsTheGameFromATenthBackToFullSpeedInOneRealSecond) {
    AddFloor();
    PlayerController* human = Spawn({0, 0, 10});
    Pinball* pinball = Launcher(human);
    // The events come by hand here, not from the animation.
    pinball->m_Animator->SetEnabled(false);
    pinball->Push(0, nullptr);
    pinball->StartSlowMo();
    EXPECT_NEAR(Time::timeScale(), 0.1f, 1e-6f);
    Step(25);  // half a real second: 0.1 + 0.9 × 0.5⁵
    EXPECT_NEAR(Time::timeScale(), 0.128125f, 1e-4f);
    // 49 steps make 0.98 s, just short of the end; two more make 1.02 s, just past it.
    Step(24);
    EXPECT_LT(Time::timeScale(), 1);
    Step(2);
    EXPECT_EQ(Time::timeScale(), 1);

    pinball->Push(1, nullptr);
    pinball->StartSlowMo();
    Step();
    EXPECT_EQ(Time::timeScale(), 1) << "only a perfect launch slows the game";
}

TEST_F(PinballTest, PullAndPushPlayTheLaunchersAnimationWhoseEventsLaunchTheRacer) {
    AddFloor();
    PlayerController* human = Spawn({0, 0, 10});
    Pinball* pinball = Launcher(human);
    int pushes = 0;
    pinball->Pull();
    Step(60);
    EXPECT_EQ(pinball->m_Animator->currentStateName(), "Pull");
    pinball->Push(2, [&](PlayerController*) { ++pushes; });
    EXPECT_TRUE(StepUntil([&] { return pushes > 0; }, 2));
    EXPECT_EQ(pushes, 1);
}
}  // namespace
