/*
 * Runs a racer's fever through its whole cycle in a physics scene: the bar fills with speed,
 * activation empties it, the boost runs, and a floor contact and a cooldown bring charging back.
 * Hold resets place and velocity before each step, so the bar depends on speed and step count
 * alone, and Bar turns the percentage back into seconds. Contacts for the cooldown are built by
 * hand and passed straight to PlayerCollisionEnter. The big jump test skips the bar and switches
 * the fever on directly.
 */
#include "game/racers/RacerScene.h"
#include "platform/math/Vec.h"
#include "platform/physics/Collision.h"

namespace {

// A racer held high in the air outside the race (charging runs in every phase), its legs off, with a
// quick bar: 10 physics steps (0.2 s, a little over 0.195) at 10 m/s or more fill it.
class FeverControllerTest : public RacerScene {
protected:
    PlayerController* Charger(const char* prefab = "Racers/HumanRacer") {
        AddFloor();
        PlayerController* racer = Spawn({0, 50, 0}, prefab);
        racer->m_Stepper->SetEnabled(false);
        FeverController& fever = Fever(racer);
        fever.m_ProcValue = 10;
        // Nine steps of 0.02 s give 0.18 and the tenth 0.2, so the limit lies clear of both and
        // rounding in the sum cannot move the activation to another step.
        fever.m_ProcTimeValue = 0.195f;
        fever.m_ProcTimeUnfillMultiplier = 0.5f;
        return racer;
    }
    static FeverController& Fever(PlayerController* racer) { return *racer->m_FeverController; }
    /// Seconds filled.
    static float Bar(PlayerController* racer) { return Fever(racer).GetFeverPercent(0) * Fever(racer).m_ProcTimeValue; }
    /// Steps with the forward speed held at that value.
    void Hold(PlayerController* racer, float forward, int steps) {
        for (int i = 0; i < steps; ++i) {
            // Placed anew before every step, otherwise gravity would build up a fall and the
            // forward speed would drift from the value under test.
            Place(racer, {0, 51, 0}, {0, 0, forward});
            Step();
        }
    }
    /// A contact with the object's collider, as the body's collision sender passes it on.
    static Collision ContactWith(GameObject* object) {
        Collision collision;
        collision.collider = object->GetComponent<Collider>();
        // Floor and wall contacts made here are alike except for the collider, so a different
        // outcome can only come from the object that was hit.
        collision.contacts.push_back({Vector3(0), Vec3::up, 0, nullptr, collision.collider});
        return collision;
    }
};

TEST_F(FeverControllerTest, HumanBarFillsAtSpeedDrainsBelowItAndStaysWithinBounds) {
    PlayerController* racer = Charger();
    FeverController& fever = Fever(racer);
    ASSERT_TRUE(fever.CanFever);
    ASSERT_EQ(fever.m_ProcMode, EFeverProcMode::ON_BAR_FILL_AT_VELOCITY_Z);
    Hold(racer, 12, 5);
    EXPECT_NEAR(Bar(racer), 0.1f, 1e-4f);
    Hold(racer, 10, 1);  // at the threshold counts
    EXPECT_NEAR(Bar(racer), 0.12f, 1e-4f);
    Hold(racer, 9.9f, 4);  // drains at half the rate
    EXPECT_NEAR(Bar(racer), 0.08f, 1e-4f);
    // 40 steps at half rate would take 0.4 s from a bar holding 0.08 s, so an exact zero shows
    // that the bar stops at empty.
    Hold(racer, 0, 40);
    EXPECT_EQ(fever.GetFeverPercent(0), 0);
    EXPECT_FALSE(fever.FeverActivated());

    int activations = 0;
    Subscription subscription = fever.OnFeverActivated.Subscribe([&] { ++activations; });
    Hold(racer, 12, 9);
    EXPECT_NEAR(Bar(racer), 0.18f, 1e-4f);
    Hold(racer, 12, 1);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(fever.FeverActivated());
    EXPECT_FALSE(fever.CanFever);
    EXPECT_EQ(fever.GetFeverPercent(0), 0);
}

TEST_F(FeverControllerTest, NothingChargesPastTheFinishLineOrBeforeAPerfectStartLands) {
    PlayerController* racer = Charger();
    FeverController& fever = Fever(racer);
    racer->HasCrossedFinishLine = true;
    // Twice the threshold speed, so only the crossed finish line can be what keeps the bar empty.
    Hold(racer, 20, 5);
    EXPECT_EQ(fever.GetFeverPercent(0), 0);

    racer->HasCrossedFinishLine = false;
    fever.CheckGroundFlag = true;
    Hold(racer, 20, 5);  // 50 m up
    EXPECT_EQ(fever.GetFeverPercent(0), 0);
    EXPECT_TRUE(fever.CheckGroundFlag);
    Place(racer, {0, 1, 0}, {0, 0, 20});
    Step();  // grounded: the flag goes, nothing charges yet
    EXPECT_FALSE(fever.CheckGroundFlag);
    EXPECT_EQ(fever.GetFeverPercent(0), 0);
    // The landing step itself added nothing, so two more steps make 0.04 s.
    Hold(racer, 20, 2);
    EXPECT_NEAR(Bar(racer), 0.04f, 1e-4f);
}

TEST_F(FeverControllerTest, BoostKeepsSpeedTiltsDownToStraightAheadWithoutGravityThenEnds) {
    PlayerController* racer = Charger();
    FeverController& fever = Fever(racer);
    Hold(racer, 12, 10);
    ASSERT_TRUE(fever.FeverActivated());
    float start = Time::time();
    float lastTilt = 1;
    int frames = 0;
    // Stops 0.03 s early so that each checked frame still lies within the boost, whatever the
    // rounding of the clock.
    while (Time::time() < start + fever.m_BoostTime - 0.03f) {
        Vector3 v = Rb(racer).velocity();
        // The vertical share of the speed: 1 is straight up, 0 is level flight.
        float tilt = v.y / Vec3::Magnitude(v);
        if (frames == 0) {
            // The boost sets out along (0, 0.3, 0.7), whose length is about 0.762, so the first
            // tilt is about 0.394.
            EXPECT_NEAR(tilt, 0.3f / Vec3::Magnitude({0, 0.3f, 0.7f}), 0.02f);
        }
        EXPECT_GE(Vec3::Magnitude(v), fever.m_BoostSpeed - 1e-3f);
        EXPECT_NEAR(v.x, 0, 1e-4f);
        EXPECT_LT(tilt, lastTilt + 1e-4f);
        EXPECT_FALSE(Rb(racer).useGravity());
        EXPECT_TRUE(fever.FeverActivated());
        lastTilt = tilt;
        ++frames;
        Step();
    }
    EXPECT_LT(lastTilt, 0.05f);
    // Three steps, 0.06 s, outlast the 0.03 s that the loop left over.
    Step(3);
    EXPECT_TRUE(Rb(racer).useGravity());
    EXPECT_FALSE(fever.FeverActivated());
    EXPECT_FALSE(fever.CanFever);
    // The end of the boost starts no cooldown; -1 stands until a floor contact starts one.
    EXPECT_EQ(fever.FeverCooldown, -1);
}

TEST_F(FeverControllerTest, ChargingComesBackAtAFloorContactAfterTheCooldownStartedByAnother) {
    PlayerController* racer = Charger();
    FeverController& fever = Fever(racer);
    fever.m_Cooldown = 1;
    Hold(racer, 12, 10);
    ASSERT_TRUE(fever.FeverActivated());
    ASSERT_TRUE(StepUntil([&] { return !fever.FeverActivated(); }, 3));
    ASSERT_FALSE(fever.CanFever);
    // Looked up before the wall exists, because the wall is a box too and the search could return
    // it instead.
    GameObject* floor = FindObjectOfType<BoxCollider>()->gameObject();
    GameObject* wall = AddBox("Wall", {30, 0, 0}, {1, 1, 1}, "Default");
    Physics::SyncTransforms();

    fever.PlayerCollisionEnter(ContactWith(wall));  // not the floor: no cooldown
    EXPECT_EQ(fever.FeverCooldown, -1);
    float first = Time::time();
    fever.PlayerCollisionEnter(ContactWith(floor));
    // Holds the time at which the cooldown ends, not the seconds left.
    EXPECT_FLOAT_EQ(fever.FeverCooldown, first + 1);
    EXPECT_FALSE(fever.CanFever);
    while (Time::time() < first + 0.9f) Step();
    fever.PlayerCollisionEnter(ContactWith(floor));
    EXPECT_FALSE(fever.CanFever);
    while (Time::time() < first + 1.1f) Step();
    // The time being over is not enough: a wall contact leaves charging off, and only the floor
    // contact after it turns it on.
    fever.PlayerCollisionEnter(ContactWith(wall));
    EXPECT_FALSE(fever.CanFever);
    fever.PlayerCollisionEnter(ContactWith(floor));
    EXPECT_TRUE(fever.CanFever);
}

TEST_F(FeverControllerTest, ComputerRacerNeverCharges) {
    PlayerController* racer = Charger("Racers/ComputerRacer");
    FeverController& fever = Fever(racer);
    EXPECT_EQ(fever.m_ProcMode, EFeverProcMode::NONE);
    EXPECT_FALSE(fever.CanFever);
    GameObject* floor = FindObjectOfType<BoxCollider>()->gameObject();
    for (int round = 0; round < 3; ++round) {
        // A floor contact is what gives a human racer its charging back, so it is tried before
        // each run. The 60 steps that follow last 1.2 s, over six times what fills the bar.
        fever.PlayerCollisionEnter(ContactWith(floor));
        Hold(racer, 40, 60);
    }
    EXPECT_FALSE(fever.CanFever);
    EXPECT_FALSE(fever.FeverActivated());
    EXPECT_EQ(fever.GetFeverPercent(0), 0);
}

TEST_F(FeverControllerTest, BigJumpFeverEndsOnItsJumpOrOnceItsTimeIsOver) {
    struct Case {
        EFeverFadeMode fade;
        float jumpAt;  // seconds after the activation
        bool ended;
    };
    // With a fade time of 0.5 s, the timer mode outlives a jump at 0.1 s and is over by 0.6 s,
    // while the use mode ends with the jump itself.
    const Case cases[] = {
        {EFeverFadeMode::ON_USE, 0.1f, true},
        {EFeverFadeMode::ON_TIMER, 0.1f, false},
        {EFeverFadeMode::ON_TIMER, 0.6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.fade) << " at " << c.jumpAt);
        PlayerController* racer = Charger();
        FeverController& fever = Fever(racer);
        fever.m_Mode = EFeverMode::BIG_JUMP;
        fever.m_FadeMode = c.fade;
        fever.m_FadeTime = 0.5f;
        fever.SetFeverActivated(true);
        EXPECT_EQ(racer->jumpModifier(), fever.m_JumpMultiplier);
        float start = Time::time();
        while (Time::time() < start + c.jumpAt) Step();
        Rb(racer).SetVelocity({0, 0, 8});
        racer->Jump();
        Step(2);
        EXPECT_EQ(fever.FeverActivated(), !c.ended);
        EXPECT_EQ(racer->jumpModifier(), c.ended ? 1 : fever.m_JumpMultiplier);
        NextCase();
    }
}

}  // namespace
