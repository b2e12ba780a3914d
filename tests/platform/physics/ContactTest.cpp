/*
 * Drives a physics scene step by step and checks which enter and exit callbacks colliders raise,
 * what a collision tells each side, and how ignored pairs, ignored layers and the settings asset
 * change the outcome. The tests share one pattern: build objects, attach a log component that
 * records callbacks as strings, run fixed steps, then compare the whole list, so an extra or
 * repeated event fails as surely as a missing one. Log components go on before the first step,
 * because only later callbacks can be recorded. Expected positions follow from the 0.02 s step.
 */
#include <filesystem>
#include <fstream>

#include "PhysicsScene.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TempFolder.h"

namespace {

using ContactTest = PhysicsScene;
using Events = std::vector<std::string>;

TEST_F(ContactTest, BodyPassingThroughATriggerRaisesEnterOnceAndExitOnce) {
    GameObject* gate = AddBox("Gate", Vector3(0, 0, 5), Vector3(4, 4, 1));
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    GameObject* ball = AddBall("Ball", Vector3(0, 0, 0));
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    // At 10 units/s the ball covers 0.2 a step. It is at about z = 5, inside the gate (4.5 to
    // 5.5), after 25 steps, and near z = 10, clear of it, after 50. The post's near side is at x =
    // 0.75 and the ball reaches only x = 0.5, so they never touch.
    body->SetVelocity(Vector3(0, 0, 10));
    // A static collider inside a static trigger reports nothing: a pair needs a rigid body.
    AddBox("Post", Vector3(1, 0, 5), Vector3(0.5f, 0.5f, 0.5f))->AddComponent<ContactLog>();

    Step(25);
    EXPECT_EQ(gateLog->m_Events, Events{"TriggerEnter Ball"});
    EXPECT_EQ(ballLog->m_Events, Events{"TriggerEnter Gate"});
    Step(25);
    EXPECT_EQ(gateLog->m_Events, (Events{"TriggerEnter Ball", "TriggerExit Ball"}));
    EXPECT_EQ(ballLog->m_Events, (Events{"TriggerEnter Gate", "TriggerExit Gate"}));
    EXPECT_GT(ball->transform()->position().z, 9.f) << "a trigger does not stop the body";
    // No pointer to the post's log was kept, so it is looked up by its object's name.
    for (ContactLog* log : FindObjectsOfType<ContactLog>())
        if (log->gameObject()->name() == "Post") {
            EXPECT_TRUE(log->m_Events.empty());
        }
}

TEST_F(ContactTest, CollisionReportsTheOtherColliderNormalAndImpactSpeedToBothSides) {
    GameObject* floor = AddBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* ball = AddBall("Ball", Vector3(0, 2, 0));
    auto* ballLog = ball->AddComponent<ContactLog>();

    // The ball's underside falls 1.5 units to the floor's top at y = 0, which takes about 0.55 s,
    // or 28 steps. The rest of the 60 let it settle, and lasting contact must not raise a second
    // enter.
    Step(60);
    // Asserted, not expected, because the lines below index the first recorded collision.
    ASSERT_EQ(ballLog->m_Events, Events{"CollisionEnter Floor"});
    ASSERT_EQ(floorLog->m_Events, Events{"CollisionEnter Ball"});
    const Collision& hit = ballLog->m_Collisions[0];
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    // The floor has no Rigidbody, so the body is null while the collider and the game object still
    // name the floor.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject(), floor);
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.02f);
    // The relative velocity is the other side's minus the receiver's own: 0 - (-5.4) gives about
    // +5.4 after a fall of 1.5 units.
    EXPECT_GT(hit.relativeVelocity.y, 4.f) << "the floor comes up at the falling ball";
    const Collision& felt = floorLog->m_Collisions[0];
    EXPECT_EQ(felt.rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(felt.GetContact(0).normal.y, -1, 1e-3f);

    // Leaving at 6 units/s, the ball is about half a unit up after 5 steps, so the contact has
    // ended and the ball has not yet come back to raise a second enter.
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 6, 0));
    Step(5);
    EXPECT_EQ(ballLog->m_Events, (Events{"CollisionEnter Floor", "CollisionExit Floor"}));
}

TEST_F(ContactTest, CallbacksReachTheBodysObjectFromAChildCollider) {
    AddBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    GameObject* racer = GameObject::Create("Racer");
    racer->transform()->SetPosition(Vector3(0, 2, 0));
    racer->AddComponent<Rigidbody>();
    auto* racerLog = racer->AddComponent<ContactLog>();
    GameObject* shell = GameObject::Create("Shell");
    // The racer has the body but no collider, and the shell has the collider but no body. The
    // shell's sphere therefore acts as the racer's shape, and both objects must hear of the hit.
    shell->transform()->SetParent(racer->transform(), false);
    shell->transform()->SetLocalPosition(Vector3(0, -0.5f, 0));
    shell->AddComponent<SphereCollider>();
    auto* shellLog = shell->AddComponent<ContactLog>();

    Step(60);
    EXPECT_EQ(shell->GetComponent<SphereCollider>()->attachedRigidbody(), racer->GetComponent<Rigidbody>());
    EXPECT_EQ(racerLog->m_Events, Events{"CollisionEnter Floor"});
    EXPECT_EQ(shellLog->m_Events, Events{"CollisionEnter Floor"});
    // The sphere rests with its centre at y = 0.5 and hangs 0.5 below the racer, which puts the
    // racer at 0.5 + 0.5 = 1.
    EXPECT_NEAR(racer->transform()->position().y, 1, 0.03f) << "the child's sphere carries the body";
}

TEST_F(ContactTest, DisabledColliderLeavesSilentlyAndEnabledOneEntersAgain) {
    GameObject* zone = AddBox("Zone", Vector3(0, 0, 0), Vector3(4, 4, 4));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = AddBall("Ball", Vector3(0, 0, 0));
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    // The ball starts inside the zone, so the first enter comes from the overlap alone, without
    // any surface being crossed.
    Step(2);
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Step(2);
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    Step(2);
    // Two enters with no exit between them: disabling drops the pair without a callback, yet
    // forgets it, so enabling counts as a new entry.
    EXPECT_EQ(zoneLog->m_Events, (Events{"TriggerEnter Ball", "TriggerEnter Ball"}));
}

/// Destroys whatever enters its trigger at once, as a kill zone might.
class Shredder final : public Component {
public:
    // The other object is gone before this returns, so nothing that runs later for the same report
    // may touch the collider again.
    void OnTriggerEnter(Collider* other) override { Object::DestroyImmediate(other->gameObject()); }
};

TEST_F(ContactTest, AHookThatDestroysTheOtherSideEndsThatReportForTheComponentsAfterIt) {
    GameObject* zone = AddBox("Zone", Vector3(0, 0, 0), Vector3(4, 4, 4));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // Added before the log on purpose: hooks run in component order, and the log must come after
    // the destruction for the test to mean anything.
    zone->AddComponent<Shredder>();
    auto* zoneLog = zone->AddComponent<ContactLog>();  // would read the freed ball's name
    // Held through a Ref, which reads as false once the object is destroyed; a plain pointer would
    // dangle and could not be tested.
    Ref<GameObject> ball = AddBall("Ball", Vector3(0, 0, 0));
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);

    Step(2);
    EXPECT_FALSE(ball);
    EXPECT_TRUE(zoneLog->m_Events.empty());
}

TEST(PhysicsIgnore, IgnoredPairsPassThroughEachOther) {
    // Whether a ball dropped on a floor falls through it.
    struct Case {
        const char* name;
        bool ignorePair;
        bool ignoreLayers;
        bool fallsThrough;
    } const cases[] = {
        {"collides", false, false, false},
        {"pair ignored", true, false, true},
        {"layers ignored", false, true, true},
    };
    for (const Case& c : cases) {
        // Each case builds its scene under an Engine of its own, which ends with the iteration.
        Engine engine;
        GameObject* floor = GameObject::Create("Floor");
        floor->AddComponent<BoxCollider>()->SetSize(Vector3(10, 1, 10));
        floor->SetLayer(8);
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition(Vector3(0, 2, 0));
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>();
        ball->SetLayer(9);
        auto* sphere = ball->GetComponent<SphereCollider>();
        auto* box = floor->GetComponent<BoxCollider>();
        if (c.ignorePair) Physics::IgnoreCollision(sphere, box);
        if (c.ignoreLayers) Physics::IgnoreLayerCollision(8, 9);
        EXPECT_EQ(Physics::GetIgnoreCollision(sphere, box), c.ignorePair);
        // Set as (8, 9) but asked as (9, 8): the layer matrix has to be symmetric.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), c.ignoreLayers);
        engine.RunFrames(90);
        // The floor's top is at y = 0.5, so a ball that is held rests at y = 1. One that falls
        // through passes -1, which leaves a wide margin on both sides.
        EXPECT_EQ(ball->transform()->position().y < -1, c.fallsThrough) << c.name;
    }
}

TEST_F(ContactTest, IgnoringAPairThatAlreadyTouchesDropsTheBodyThrough) {
    GameObject* floor = AddBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    GameObject* ball = AddBall("Ball", Vector3(0, 0.5f, 0));
    Step(30);
    ASSERT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    Physics::IgnoreCollision(ball->GetComponent<SphereCollider>(), floor->GetComponent<BoxCollider>());
    // The settled contact has to be given up and the ball has to start moving again. A free fall
    // of 0.6 s covers about 1.8 units, well past y = 0.
    Step(30);
    EXPECT_LT(ball->transform()->position().y, 0.f);
}

TEST_F(ContactTest, SettingsAssetAppliesGravityAndTheMatrixAndNamesUnknownLayers) {
    LogCapture log;
    PhysicsSettings settings;
    settings.m_Gravity = Vector3(0, -2, 0);
    // The first pair is valid and the second names a layer that does not exist. The bad entry must
    // be reported by its index without stopping the good one from being applied.
    settings.m_IgnoredLayerPairs = {{"Water", "UI"}, {"Water", "No Such Layer"}};
    settings.Apply(PhysicsWorld::Get());
    EXPECT_EQ(Physics::gravity(), Vector3(0, -2, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 5));
    // An unknown name must not fall back to layer 0 and switch off collisions there.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(4, 0));
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Settings/Physics: m_IgnoredLayerPairs[1]: no layer is named \"No Such Layer\""), 1);
    auto* body = AddBall("Ball", Vector3(0, 10, 0))->GetComponent<Rigidbody>();
    // 50 steps make one second, so gravity of -2 gives a speed of -2. The ball drops only about
    // one unit and meets nothing.
    Step(50);
    EXPECT_NEAR(body->velocity().y, -2, 1e-3f);
}

TEST_F(ContactTest, SettingsAssetIsAppliedWhenLoadedAtStartUpOnly) {
    TempFolder assets;
    std::filesystem::create_directories(assets.path() / "Settings");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the settings are loaded from it.
    std::ofstream(assets.path() / "Settings" / "Physics.asset.json")
        << R"({"type": "PhysicsSettings", "m_Gravity": [0, -2, 0]})";
    // The resource root is shared by the whole process, so it is kept here and put back at the
    // end. The checks between use EXPECT, which lets the test go on to that restore after a
    // failure.
    const std::filesystem::path shipped = Resources::Root();
    Resources::SetRoot(assets.path());
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0)) << "a new world keeps its defaults";
    PhysicsWorld::Get().LoadSettings();
    EXPECT_EQ(Physics::gravity(), Vector3(0, -2, 0));
    // Unloaded before the shipped root returns, so that nothing read from the temporary folder
    // stays behind for later tests.
    Resources::UnloadAll();
    Resources::SetRoot(shipped);
}

}  // namespace
