/*
 * Places a racer with a known position and velocity, runs frames of 0.02 s and compares the
 * resulting velocity, move mode or floor height with a number worked out by hand. The managers and
 * boxes a case needs come before the racer, because spawning already runs the frame in which it
 * starts. Tests that need one force alone first switch off others, such as the legs, gravity or
 * the speed clamp. NextCase throws the whole engine away, so pointers into the scene must not be
 * used after it.
 */
#include <cmath>

#include "game/flow/PlayerManager.h"
#include "game/meta/IncrementalManager.h"
#include "game/racers/GlideProfileData.h"
#include "game/racers/RacerScene.h"
#include "platform/physics/Physics.h"

namespace {

using Mode = PlayerController::EPlayerMoveMode;
using MovementType = PlayerController::EMovementType;

// A racer in the race, with its legs switched off so that only the controller moves the body.
class PlayerControllerTest : public RacerScene {
protected:
    // Spawn has already run one frame when the phase changes to GAME. The legs may act in that
    // frame, but in none of the steps a test measures afterwards.
    PlayerController* RacerInRace(const Vector3& position = {0, 0, 0}) {
        PlayerController* racer = Spawn(position);
        Race();
        racer->m_Stepper->SetEnabled(false);
        return racer;
    }
};

// The pull a walking racer high above the floor gets, read back from one step's change of vertical speed.
float PullOfLastStep(float verticalBefore, float verticalAfter) {
    // Solves v' = v − (9.81 + pull) · 0.02 for the pull, so a positive result points down. From 0
    // to −0.2442 m/s it gives −(−12.21 + 9.81) = 2.4.
    return -((verticalAfter - verticalBefore) / 0.02f + 9.81f);
}

TEST_F(PlayerControllerTest, DownwardPullGrowsTo60WhileHighAndWalkingAndRestartsAfterARoll) {
    struct Case {
        float speedMultiplier;
    };
    for (Case c : {Case{1.0f}, Case{0.5f}}) {
        SCOPED_TRACE(c.speedMultiplier);
        GameObject::Create("PlayerManager")->AddComponent<PlayerManager>()->GameSpeedMultiplier = c.speedMultiplier;
        PlayerController::s_MovementType = MovementType::NORMAL;
        AddFloor();
        PlayerController* racer = RacerInRace({0, 300, 0});
        racer->AppliedExternalForce(100);  // no clamp: the whole pull shows
        std::vector<float> pulls;
        for (int i = 0; i < 40; ++i) {
            float before = Rb(racer).velocity().y;
            Step();
            pulls.push_back(PullOfLastStep(before, Rb(racer).velocity().y) / c.speedMultiplier);
        }
        // 120 per second: 2.4 more each step, up to 60.
        for (size_t i = 2; i < pulls.size(); ++i) {
            // pulls[1] is the baseline, so the test does not depend on how far the pull grew while
            // the racer spawned. At 2.4 a step, 60 is reached within 25 steps, which leaves the
            // last of the 40 readings on the plateau.
            float expected = std::min(60.0f, pulls[1] + 2.4f * float(i - 1));
            EXPECT_NEAR(pulls[i], expected, 0.05f) << "step " << i;
        }
        EXPECT_NEAR(pulls.back(), 60, 0.05f);

        // The 40 steps took 0.8 s, longer than the minimum leg time, so the roll starts inside
        // this call instead of waiting.
        racer->ChangeMoveMode(Mode::ROLL);
        ASSERT_EQ(racer->m_MoveMode, Mode::ROLL);
        float before = Rb(racer).velocity().y;
        Step();
        EXPECT_NEAR(PullOfLastStep(before, Rb(racer).velocity().y), 0, 0.05f);

        racer->ChangeMoveMode(Mode::WALK);
        Step();
        // One walking step has passed unmeasured, so the next is the second: 2 · 2.4 = 4.8 stays
        // under 5 if the pull began again from zero. A pull kept from before the roll would read
        // about 60.
        before = Rb(racer).velocity().y;
        Step();
        EXPECT_LT(PullOfLastStep(before, Rb(racer).velocity().y) / c.speedMultiplier, 5.0f);
        NextCase();
    }
}

TEST_F(PlayerControllerTest, WalkingCorrectionDampsBackingAndLiftsASlowStartNearTheFloor) {
    struct Case {
        const char* name;
        Mode mode;
        float height;   // of the body above the floor
        float forward;  // speed before the step
        float factor;   // expected factor on it
    };
    const Case cases[] = {
        {"walking backward", Mode::WALK, 1.0f, -5, 0.2f},
        {"walking forward slower than half the walking speed", Mode::WALK, 1.0f, 2, 1.5f},
        {"slow but 3 m or more above the floor", Mode::WALK, 3.5f, 2, 1},
        {"at half the walking speed", Mode::WALK, 1.0f, 4, 1},
        {"rolling backward", Mode::ROLL, 1.0f, -5, 1},
    };
    AddFloor();
    PlayerController* racer = RacerInRace();
    racer->m_MinimumLegTime = 0;
    // The rows count on a walking speed of 8. Half of it is 4, so a speed of 2 is lifted and
    // exactly 4 is left alone.
    ASSERT_EQ(racer->m_ForwardSpeed, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        racer->ChangeMoveMode(c.mode);
        Place(racer, {0, c.height, 0}, {0, 0, c.forward});
        ASSERT_NEAR(racer->bodyHeight(), c.height, 1e-3f);
        Rb(racer).SetUseGravity(false);
        Step();
        // Each step also adds the forward push of 1 m/s² (game speed multiplier 1 without a roster).
        EXPECT_NEAR(Rb(racer).velocity().z, c.forward * c.factor + 0.02f, 1e-3f);
    }
}

TEST_F(PlayerControllerTest, ExternalForceLiftsTheVerticalClampForItsTime) {
    struct Case {
        float after;  // seconds after AppliedExternalForce(2)
        bool clamped;
    };
    for (Case c : {Case{0.1f, false}, Case{1.9f, false}, Case{2.1f, true}}) {
        SCOPED_TRACE(c.after);
        PlayerController* racer = RacerInRace({0, 500, 0});
        float start = Time::time();
        racer->AppliedExternalForce(2);
        while (Time::time() < start + c.after) Step();
        // The racer has been falling during the wait, so it is put back with an upward speed of
        // 30, well over the clamp's maximum of 12. Unclamped, gravity and a full pull of 60 take
        // off at most 69.81 · 0.02 = 1.4 in the step, which leaves more than 28.
        Place(racer, {0, 500, 0}, {0, 30, 0});
        Step();
        float maximum = racer->m_MinMaxVerticalVelocity.y;
        if (c.clamped)
            EXPECT_LE(Rb(racer).velocity().y, maximum);
        else
            EXPECT_GT(Rb(racer).velocity().y, 28);
        NextCase();
    }
}

TEST_F(PlayerControllerTest, JumpGoesUpFromSpeedAndHopsForwardWhenSlow) {
    struct Case {
        const char* name;
        Vector3 before;
        float modifier;
        Vector3 after;  // with m_JumpForce 7 and m_JumpWhileBackwardForwardForce 7
    };
    const Case cases[] = {
        {"slow: a forward hop", {0, 0, 3}, 1, {0, 0, 7}}, {"backward: a forward hop", {0, -1, -2}, 1, {0, 0, 7}},
        {"fast enough: up", {0, 0, 4}, 1, {0, 7, 4}},     {"up, with the modifier", {0, -2, 6}, 1.5f, {0, 10.5f, 6}},
        {"rising: nothing", {0, 1, 3}, 1, {0, 1, 3}},
    };
    AddFloor();
    PlayerController* racer = RacerInRace();
    ASSERT_EQ(racer->m_JumpForce, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        racer->SetJumpModifier(c.modifier);
        Rb(racer).SetVelocity(c.before);
        // No step follows, so the velocity read is exactly what Jump wrote. Jump replaces the
        // vertical speed and does not add to it: from −2 with modifier 1.5 the result is 7 · 1.5 =
        // 10.5, not 8.5.
        racer->Jump();
        Vector3 after = Rb(racer).velocity();
        EXPECT_NEAR(after.y, c.after.y, 1e-4f);
        EXPECT_NEAR(after.z, c.after.z, 1e-4f);
    }
}

TEST_F(PlayerControllerTest, GlideHoldsAFallingWalkerAtTheMinimumVelocityButNotARoller) {
    struct Case {
        Mode mode;
        float expected;  // vertical speed after one step from −40
        bool gliding;
    };
    // With the default profile (force 7, no gravity addition, −25) and no push or pull.
    const Case cases[] = {
        {Mode::WALK, -25 + (7 - 9.81f) * 0.02f, true},
        {Mode::ROLL, -40 - 9.81f * 0.02f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        GameObject::Create("PlayerManager")->AddComponent<PlayerManager>()->GameSpeedMultiplier = 0;
        AddFloor();
        PlayerController* racer = RacerInRace({0, 100, 0});
        // The racer is handed a bare pointer, so the profile must outlive the scene. It is local
        // to the loop body, and NextCase ends the scene before it goes.
        auto profile = ScriptableObject::CreateInstance<GlideProfileData>();
        racer->m_HeavyGlideProfile = profile.get();
        // Widened so that the speed clamp cannot hide the result: the usual limits of −25 and −22
        // would stop a fall of −40 without any glide.
        racer->m_MinMaxVerticalVelocity = racer->m_MinMaxVerticalRollingVelocity = {-100, 100};
        racer->m_MinimumLegTime = 0;
        racer->ChangeMoveMode(c.mode);
        Place(racer, {0, 100, 0}, {0, -40, 0});
        // The walker's fall is raised to −25 and then gets one step of forces, ending at −25.0562.
        // The roller just falls on, to −40.1962.
        Step();
        EXPECT_NEAR(Rb(racer).velocity().y, c.expected, 1e-3f);
        EXPECT_EQ(racer->Gliding, c.gliding);
        NextCase();
    }
}

TEST_F(PlayerControllerTest, RollRequestedBeforeTheMinimumLegTimeWaitsForItUnlessAWalkIsAskedMeanwhile) {
    struct Case {
        const char* name;
        bool walkAgain;  // a WALK request right after the ROLL request, as a tap then hold gives
        bool rolls;      // 0.2 s later
    };
    const Case cases[] = {
        {"the roll runs once the legs have been out 0.3 s", false, true},
        {"a walk request cancels the waiting roll", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddFloor();
        PlayerController* racer = RacerInRace();
        racer->ChangeMoveMode(Mode::ROLL);
        ASSERT_TRUE(StepUntil([&] { return racer->m_MoveMode == Mode::ROLL; }, 1));

        racer->ChangeMoveMode(Mode::WALK);
        EXPECT_EQ(racer->m_MoveMode, Mode::WALK);
        float walked = Time::time();
        while (Time::time() < walked + 0.1f - 1e-4f) Step();
        racer->ChangeMoveMode(Mode::ROLL);  // 0.2 s of the 0.3 s minimum leg time left
        if (c.walkAgain) racer->ChangeMoveMode(Mode::WALK);
        // The roll is due 0.2 s after the request, so the check at 0.16 s must still find a walk,
        // while the one at 0.5 s leaves ample margin.
        float asked = Time::time();
        while (Time::time() < asked + 0.16f) Step();
        EXPECT_EQ(racer->m_MoveMode, Mode::WALK);
        while (Time::time() < asked + 0.5f) Step();
        EXPECT_EQ(racer->m_MoveMode, c.rolls ? Mode::ROLL : Mode::WALK);
        TearDown();
        SetUp();
    }
}

// The floor sampler on three layouts. The body stands 1 m above a floor whose top is at y = 0.
TEST_F(PlayerControllerTest, FloorSamplerPrefersTheForwardCastAndFallsBackToACastFromAbove) {
    struct Case {
        const char* name;
        float stepTop;   // a low step ahead of the body, from z = 0.6; none when NaN
        float targetY;   // where the walk target is before sampling
        float expected;  // floor height ahead
    };
    const float none = std::nanf("");
    const Case cases[] = {
        {"the forward cast meets a step ahead", 0.5f, 1, 0.5f},
        {"flat: the forward cast misses, the cast down from the target finds the floor", none, 1, 0},
        {"a sunken target: the cast starts 4 m above the body, not the target", none, -20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddBox("Floor", {0, -0.5f, 0}, {10, 1, 20});
        // Its top is at y = −30. A cast started from the sunken target at y = −20 would begin
        // under the floor and hit the pit, giving −30 instead of 0.
        AddBox("Pit", {0, -30.5f, 0}, {10, 1, 20});
        if (!std::isnan(c.stepTop)) AddBox("Step", {0, c.stepTop - 0.5f, 5.6f}, {10, 1, 10});
        PlayerController* racer = Spawn();
        Physics::SyncTransforms();
        racer->m_Target->SetPosition({0, c.targetY, 2});
        float height = 0;
        Vector3 normal;
        racer->GetFloorValues(height, normal);
        EXPECT_NEAR(height, c.expected, 1e-3f);
        // The body's own height counts from the floor beneath it at y = 0, even when the floor
        // ahead is a step 0.5 m higher.
        EXPECT_NEAR(racer->bodyHeight(), Body(racer).position().y, 1e-3f);
        EXPECT_NEAR(normal.y, 1, 1e-4f);
        NextCase();
    }
}

}  // namespace

namespace {

class UpgradedRacerTest : public RacerScene {};

TEST_F(UpgradedRacerTest, UpgradeCohortTurnsLevelsIntoWalkingSpeedAndGlide) {
    LocalPublisherSettings settings;
    settings.dataFolder = m_Data.path();
    settings.cohort = "Incremental1";
    // The cohort is in place before the manager and the racer exist, so both start up under it.
    PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
    auto effects = ScriptableObject::CreateInstance<IncrementalEffectData>();
    effects->m_LegsWalkSpeedStats = {10, {1, 1.5f}, {}};
    effects->m_ParachuteStrenghtStats = {10, {1, 2}, {}};
    effects->m_ParachuteMinVelocityStats = {10, {1, 0.5f}, {}};
    GameObject::Create("IncrementalManager")->AddComponent<IncrementalManager>()->m_EffectData = effects.get();
    AddFloor();
    PlayerController* racer = Spawn();
    EXPECT_FLOAT_EQ(racer->m_ForwardSpeed, 8);  // level 0
    racer->m_LegsLevel = 4;
    racer->RefreshIncrementalStats();
    // Level 4 of 10 lies 40% of the way from 1 to 1.5, so the factor is 1.2 and the speed 9.6. The
    // stepper has to follow with the same value.
    EXPECT_FLOAT_EQ(racer->m_ForwardSpeed, 8 * 1.2f);
    EXPECT_FLOAT_EQ(racer->m_Stepper->speed(), 8 * 1.2f);

    // The glide floor of the heavy profile (−7), halved at the top parachute level.
    racer->m_ParachuteLevel = 10;
    racer->RefreshIncrementalStats();
    Race();
    racer->m_Stepper->SetEnabled(false);
    racer->m_MinMaxVerticalVelocity = {-100, 100};
    Place(racer, {0, 100, 0}, {0, -40, 0});
    // The fall of −40 is lifted to −7 · 0.5 = −3.5. With gravity off, the step does not drag it
    // back below that.
    Rb(racer).SetUseGravity(false);
    Step();
    EXPECT_GT(Rb(racer).velocity().y, -3.5f);
}

}  // namespace
