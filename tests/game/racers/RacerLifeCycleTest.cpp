/*
 * Checks how a racer dies, comes back, teleports, follows a scripted path and finishes. The tests
 * of dying and of scripted movement step the engine; most others set a velocity, call one method
 * and read the body before another frame runs, so they see what the method itself wrote. Killed
 * events are read back from the local publisher's analytics file, which StartScene removes, so
 * each case counts only its own. Where one racer serves a whole table, each row first resets the
 * state it depends on.
 */
#include "game/racers/CollisionEventSender.h"
#include "game/racers/RacerScene.h"
#include "game/world/FinishZoneCurrency.h"
#include "game/world/WorldChunk.h"
#include "platform/core/Log.h"
#include "platform/math/Vec.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineController.h"

namespace {

using Mode = PlayerController::EPlayerMoveMode;

/// Lets the tests put a racer back on the course as the derived racers do.
class RespawningRacer : public PlayerController {
public:
    using PlayerController::Respawn;
};

using RacerLifeCycleTest = RacerScene;

TEST_F(RacerLifeCycleTest, KillingObstacleStopsTheRacerAndReportsOneKilledEventWithItsChunk) {
    struct Case {
        const char* chunk;  // parent of the obstacle with a WorldChunk; none when empty
        const char* expectedChunkName;
    };
    for (Case c : {Case{"Chunk_Lava_03", "Chunk_Lava_03"}, Case{"", ""}}) {
        SCOPED_TRACE(c.expectedChunkName);
        AddFloor();
        GameObject* block = AddBox("Spikes", {0, 1, 6}, {10, 2, 1}, "Gameplay/KillingObstacle");
        if (*c.chunk) {
            GameObject* chunk = GameObject::Create(c.chunk);
            chunk->AddComponent<WorldChunk>();
            // A plain object between chunk and obstacle: the chunk has to be found further up than
            // the direct parent, and this object's name must not be reported in its place.
            GameObject* part = GameObject::Create("Obstacles");
            part->transform()->SetParent(chunk->transform());
            block->transform()->SetParent(part->transform());
        }
        PlayerController* racer = Spawn();
        Race();
        ASSERT_TRUE(StepUntil([&] { return racer->IsDead; }, 3));
        EXPECT_LT(Vec3::Magnitude(Rb(racer).velocity()), 1e-3f);
        EXPECT_EQ(racer->m_MoveMode, Mode::WALK);
        // Half a second more after the death, so that an event sent a second time would show up in
        // the count.
        Step(25);
        std::vector<nlohmann::json> killed = CustomEvents("Killed");
        ASSERT_EQ(killed.size(), 1u);
        EXPECT_EQ(killed[0]["props"],
                  (nlohmann::json{{"Level", "001"}, {"ObstacleName", "Spikes"}, {"ChunkName", c.expectedChunkName}}));
        NextCase();
    }
}

TEST_F(RacerLifeCycleTest, ADeadlyContactOutsideTheRaceReportsNoKilledEvent) {
    for (GamePhase phase : {GamePhase::MAIN_MENU, GamePhase::SUCCESS}) {
        SCOPED_TRACE(int(phase));
        AddFloor();
        PlayerController* racer = Spawn();
        m_Fsm->ChangePhase(phase);
        // Dropped onto the racer, so that it touches it whatever the racer does outside the race.
        AddBox("Crate", racer->m_Body->position() + Vector3(0, 0.5f, 0), {3, 3, 3}, "Gameplay/KillingObstacle");
        Step(10);
        EXPECT_TRUE(CustomEvents("Killed").empty());
        NextCase();
    }
}

TEST_F(RacerLifeCycleTest, RespawnPutsADeadRacerBackOnItsLegsAtRest) {
    AddFloor();
    GameObject* root = GameObject::Create("Racer");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(root->transform());
    body->SetLayer(LayerMask::NameToLayer("Gameplay/Player"));
    body->AddComponent<SphereCollider>();
    auto* rb = body->AddComponent<Rigidbody>();
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetParent(root->transform());
    // The root stays inactive while the references are set, so that the racer becomes active with
    // all of them in place. It is built by hand because no prefab carries RespawningRacer.
    root->SetActive(false);
    auto* racer = root->AddComponent<RespawningRacer>();
    racer->m_Body = body->transform();
    racer->m_RB = rb;
    racer->m_Target = target->transform();
    racer->m_WorldLayerMask = LayerMask::GetMask({"Gameplay/Floor"});
    root->SetActive(true);
    Step();
    racer->IsDead = racer->Finished = true;
    Rb(racer).SetVelocity({0, 3, 9});

    Vector3 spot{0, 1, 40};
    racer->Respawn(spot);
    EXPECT_FALSE(racer->IsDead);
    EXPECT_FALSE(racer->Finished);
    EXPECT_EQ(racer->m_MoveMode, Mode::WALK);
    EXPECT_EQ(Body(racer).position(), spot);
    EXPECT_EQ(Rb(racer).velocity(), Vector3(0));
    EXPECT_NEAR(target->transform()->position().z, spot.z, 1e-4f);
    EXPECT_NEAR(target->transform()->position().y, racer->m_HeightOffset, 1e-4f);  // on the floor under the spot
}

TEST_F(RacerLifeCycleTest, TeleportLandsOnTheHighestFloorUnderThePoint) {
    struct Case {
        float z;
        Vector3 expected;  // body position, m_HeightOffset 1 included
    };
    const Case cases[] = {
        {50, {0, 5 + 1, 50}},  // a platform over the floor
        {20, {0, 0 + 1, 20}},  // the floor alone
        {900, {0, 3 + 1, 0}},  // nothing there: where it was, raised
    };
    AddFloor();
    // Spans y = 4 to 5 and z = 45 to 55, so at z = 50 two floors lie one above the other and the
    // upper must win: 5 + 1 = 6.
    AddBox("Platform", {0, 4.5f, 50}, {4, 1, 10});
    PlayerController* racer = Spawn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        Place(racer, {0, 3, 0}, {0, 0, 4});
        // At z = 900 there is no floor, as it ends at 150: z stays 0 and the body rises from 3 to
        // 4, by m_HeightOffset. The velocity survives in each case.
        racer->Teleport(c.z);
        Vector3 position = Body(racer).position();
        EXPECT_NEAR(position.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(position.z, c.expected.z, 1e-3f);
        EXPECT_EQ(Rb(racer).velocity(), Vector3(0, 0, 4));
    }
}

TEST_F(RacerLifeCycleTest, ScriptedMovementApproachesFollowsAndLeavesAlongTheEndTangent) {
    struct Case {
        const char* name;
        float tfOffset;
        float approach;  // seconds to reach the spline: distance / speed
        float follow;    // seconds along it
    };
    const Case cases[] = {
        {"from the nearest point", 0, 0.5f, 1},
        {"an offset past the end: over right after the approach", 2, 1.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerController* racer = Spawn({0, 10, 0});
        Race();
        racer->m_Stepper->SetEnabled(false);
        auto* path = GameObject::Create("Path")->AddComponent<Spline>();
        // The path runs 10 m along z and begins 5 m ahead of the body. At 10 m/s that makes 0.5 s
        // of approach and 1 s on the spline. With an offset past the end the body heads straight
        // for z = 15, which takes 1.5 s.
        path->SetPoints({{0, 11, 5}, {0, 11, 10}, {0, 11, 15}});
        const AnimationCurve speed = AnimationCurve::Constant(0, 1, 10);
        Place(racer, {0, 11, 0});

        racer->DoScriptedMovement(path, speed, Mode::WALK, c.tfOffset);
        ASSERT_TRUE(racer->IsInScriptedMovement);
        EXPECT_TRUE(Rb(racer).isKinematic());
        racer->DoScriptedMovement(path, speed, Mode::WALK, 0.5f);  // ignored: already in one
        racer->ChangeMoveMode(Mode::ROLL);                         // refused meanwhile
        float start = Time::time();
        EXPECT_TRUE(StepUntil([&] { return !racer->IsInScriptedMovement; }, 5));
        float took = Time::time() - start;
        EXPECT_NEAR(took, c.approach + c.follow, 0.07f);
        EXPECT_EQ(racer->m_MoveMode, Mode::WALK);
        EXPECT_FALSE(Rb(racer).isKinematic());
        // One frame at 10 m/s covers 0.2 m, so the margin allows for a release one frame away from
        // the end.
        EXPECT_NEAR(Body(racer).position().z, 15, 0.25f);
        Vector3 v = Rb(racer).velocity();
        EXPECT_NEAR(v.z, 10, 0.05f);
        EXPECT_NEAR(v.x, 0, 1e-3f);
        NextCase();
    }
}

TEST_F(RacerLifeCycleTest, FinishCheckNeedsTheLineAndACoinZone) {
    struct Case {
        bool crossed;
        int coins;
        bool finished;
    };
    // With −1 coins there is no coin zone and the race goes on, while a zone worth 0 coins still
    // ends it.
    const Case cases[] = {{true, 10, true}, {true, 0, true}, {true, -1, false}, {false, 10, false}};
    AddFloor();
    PlayerController* racer = Spawn();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crossed << " " << c.coins);
        racer->Finished = false;
        racer->HasCrossedFinishLine = c.crossed;
        racer->EndZoneCoins = c.coins;
        // Finishing clears the forward speed and leaves the fall alone: (0, −1, 12) becomes (0,
        // −1, 0).
        Rb(racer).SetVelocity({0, -1, 12});
        racer->CheckGameEnd();
        EXPECT_EQ(racer->Finished, c.finished);
        EXPECT_EQ(Rb(racer).velocity(), (c.finished ? Vector3(0, -1, 0) : Vector3(0, -1, 12)));
    }
}

TEST_F(RacerLifeCycleTest, FinishedRacerSlowsByFourPercentAFrameTowardItsCoinZone) {
    struct Case {
        float forward;
        float expected;
    };
    // 10 · 0.96 = 9.6. Speeds of 3 and −2 stay as they are, so the braking neither brings a slow
    // racer to a halt nor acts on one moving backward.
    const Case cases[] = {{10, 9.6f}, {3, 3}, {-2, -2}};
    AddFloor();
    PlayerController* racer = Spawn();
    Place(racer, {0, 1, 30});
    // Invoked while the racer is at z = 30. It is then moved on to 36, so a target still at z = 30
    // shows that the place of the hit is remembered, not the current position.
    FinishZoneCurrency::onPlayerHitCurrencyZone.Invoke(racer);
    Place(racer, {0, 1, 36});
    racer->Finished = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forward);
        // Tilt, spin and sideways speed are there for the update to clear, while the vertical
        // speed of −2 must pass through unchanged.
        Body(racer).SetRotation(Quat::Euler(20, 0, 0));
        Rb(racer).SetVelocity({1, -2, c.forward});
        Rb(racer).SetAngularVelocity({3, 0, 0});
        racer->OutsideGameUpdate();
        Vector3 v = Rb(racer).velocity();
        EXPECT_EQ(Vector2(v.x, v.y), Vector2(0, -2));
        EXPECT_NEAR(v.z, c.expected, 1e-5f);
        EXPECT_EQ(Rb(racer).angularVelocity(), Vector3(0));
        EXPECT_EQ(Body(racer).rotation(), Quat::identity);
        EXPECT_EQ(racer->m_Target->position(), Vector3(0, 3, 30));
    }
}

TEST_F(RacerLifeCycleTest, CollisionSenderReportsABindingThatCanNeverRun) {
    GameObject* object = GameObject::Create("Bumper");
    // Inactive until the binding is added and the log capture runs, because the error is expected
    // at the moment the object becomes active.
    object->SetActive(false);
    auto* sender = object->AddComponent<CollisionEnterEventSender>();
    sender->m_CollisionEvent.m_Calls.push_back({object, "HandleCollisionEnterEvnt"});
    LogCapture log;
    object->SetActive(true);
    // Ends the test here if nothing was logged, since entries()[0] would then be out of range.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.entries()[0].message.find("unknown method 'HandleCollisionEnterEvnt'"), std::string::npos);
}

}  // namespace
