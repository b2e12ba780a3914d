/*
 * Steps rigid bodies through small scenes and checks their motion: rolling and sleeping, kinematic
 * pushing and teleports, frozen axes, force modes, explosions, joints, continuous collision and
 * copying of settings. Expected numbers follow from the 0.02 s step, so a change of step length
 * would shift many of them. Where a test loops over cases in one scene, it destroys each body
 * before making the next at the same spot. The last test runs a whole pile twice and compares
 * hashes of the final poses.
 */
#include "PhysicsScene.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using RigidbodyTest = PhysicsScene;

TEST_F(RigidbodyTest, SphereRollsDownSlopeAndComesToRest) {
    // Eight long and tilted by 20 degrees, the slope ends near z = 4 * cos 20 = 3.8. A ball beyond
    // z = 4 has therefore left it and is over the floor, which begins at z = 5.
    AddBox("Slope", Vector3(0, 2, 0), Vector3(4, 0.2f, 8), Vector3(20, 0, 0));
    AddBox("Floor", Vector3(0, -0.1f, 20), Vector3(10, 0.2f, 30));
    GameObject* ball = AddBall("Ball", Vector3(0, 4.5f, -3));
    auto* body = ball->GetComponent<Rigidbody>();
    // Without drag on its spin the ball could roll on for a very long time; this lets it slow down
    // and fall asleep within the 1500 steps.
    body->SetAngularDrag(2);

    Step(150);
    EXPECT_GT(ball->transform()->position().z, 0.f) << "rolls forward, down the slope";
    EXPECT_GT(body->velocity().z, 1.f);
    Step(1500);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_LT(glm::length(body->velocity()), 0.1f);
    EXPECT_GT(ball->transform()->position().z, 4.f) << "came off the slope";
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "resting on the floor";
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    AddBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    GameObject* pusher = AddBox("Pusher", Vector3(-3, 1, 0), Vector3(1, 2, 3), Vector3(0), 1);
    pusher->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* crate = AddBox("Crate", Vector3(0, 0.5f, 0), Vector3(1, 1, 1), Vector3(0), 1);
    Step(10);
    // Confirms that the crate stays put on its own, so its later motion can only come from the
    // pusher.
    ASSERT_NEAR(crate->transform()->position().x, 0, 0.01f);

    for (int i = 0; i < 50; ++i) {
        // 0.1 a step is 5 units/s, and 50 steps take the pusher from x = -3 to 2. Its front face
        // is then at 2.5 and the crate, half a unit deep, should be centred near 3.
        pusher->transform()->Translate(Vector3(0.1f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher->transform()->position().x, 2, 1e-4f) << "the kinematic body follows its transform";
    EXPECT_GT(crate->transform()->position().x, 2.4f) << "pushed ahead of the pusher";
}

TEST_F(RigidbodyTest, AKinematicTeleportLeavesNoVelocityForTheSwitchBackToDynamic) {
    // A body teleported while kinematic, then switched back to dynamic: its speed one step later.
    struct Case {
        const char* what;
        bool setWhileKinematic;
        Vector3 expected;
    };
    const Case cases[] = {
        {"nothing set: from rest", false, Vector3(0)},
        {"a velocity set while kinematic is kept for the switch", true, Vector3(0, 0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ball = AddBall("Ball", Vector3(0, 50, 0));
        auto* body = ball->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        Step();
        body->SetIsKinematic(true);
        // 16 units in one step would be 800 units/s if the jump were read as motion. Such a speed
        // must not come out when the body turns dynamic.
        ball->transform()->SetPosition(Vector3(0, 50, 16));
        if (c.setWhileKinematic) body->SetVelocity(c.expected);
        Step();
        body->SetIsKinematic(false);
        Step();
        EXPECT_NEAR(glm::length(body->velocity() - c.expected), 0, 1e-3f);
        // The single dynamic step moves the ball by its own velocity only: 16 for the body from
        // rest, and 16 + 3 * 0.02 = 16.06 for the other.
        EXPECT_NEAR(ball->transform()->position().z, 16 + c.expected.z * Time::fixedDeltaTime(), 1e-3f);
        Object::DestroyImmediate(ball);
    }
}

TEST_F(RigidbodyTest, FrozenXStaysWhileCollisionsPushSideways) {
    // Tilted by 30 degrees about Z, so it falls away towards negative x. The balls start 4 apart
    // in z and do not disturb each other.
    AddBox("Ramp", Vector3(0, 0, 0), Vector3(10, 0.5f, 10), Vector3(0, 0, 30));
    GameObject* free = AddBall("Free", Vector3(-2, 4, 2));
    GameObject* frozen = AddBall("Frozen", Vector3(-2, 4, -2));
    frozen->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionX);
    Step(100);
    EXPECT_LT(free->transform()->position().x, -3.f) << "the ramp rolls a free ball sideways";
    EXPECT_FLOAT_EQ(frozen->transform()->position().x, -2.f);
    frozen->GetComponent<Rigidbody>()->SetVelocity(Vector3(5, 0, 0));
    // Read without a step in between: the frozen axis is removed when the velocity is set, not at
    // the next step.
    EXPECT_EQ(frozen->GetComponent<Rigidbody>()->velocity().x, 0.f);
}

TEST_F(RigidbodyTest, ForceModesScaleWithMassAsTheyShould) {
    // After one step of AddForce((0, 0, 2), mode) on a body without gravity: its forward speed.
    struct Case {
        ForceMode mode;
        float mass;
        // Acceleration gives 2 * 0.02 whatever the mass, and Force divides that by the mass.
        // Impulse divides by the mass but ignores the step, so 2 / 4 = 0.5, and VelocityChange
        // uses neither.
        float speed;
    } const cases[] = {
        {ForceMode::Acceleration, 1, 2 * 0.02f},    {ForceMode::Acceleration, 10, 2 * 0.02f},
        {ForceMode::Acceleration, 0.5f, 2 * 0.02f}, {ForceMode::Force, 1, 2 * 0.02f},
        {ForceMode::Force, 10, 0.2f * 0.02f},       {ForceMode::Impulse, 4, 0.5f},
        {ForceMode::VelocityChange, 4, 2},
    };
    for (const Case& c : cases) {
        GameObject* ball = AddBall("Ball", Vector3(0, 10, 0), 0.5f, c.mass);
        auto* body = ball->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->AddForce(Vector3(0, 0, 2), c.mode);
        Step();
        EXPECT_NEAR(body->velocity().z, c.speed, 1e-5f) << "mode " << int(c.mode) << ", mass " << c.mass;
        // The next case puts its ball at the same place, where this one would collide with it and
        // spoil the measured speed.
        Object::DestroyImmediate(ball);
    }
}

TEST_F(RigidbodyTest, ExplosionPushesPiecesAwayAndSparesThoseOutOfReach) {
    const Vector3 centre(0, 0, 0);
    std::vector<Rigidbody*> pieces;
    for (Vector3 at : {Vector3(2, 0, 0), Vector3(-2, 0, 0), Vector3(0, 0, 3), Vector3(0, 0, -1), Vector3(20, 0, 0)}) {
        auto* body = AddBall("Piece", at, 0.2f)->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        pieces.push_back(body);
    }
    for (Rigidbody* body : pieces) body->AddExplosionForce(10, centre, 10, 0, ForceMode::Impulse);
    Step();
    // Leaves out the last piece, which is out of reach and does not move: normalising its zero
    // velocity would give no usable direction.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        Vector3 away = glm::normalize(pieces[i]->transform()->position() - centre);
        EXPECT_GT(glm::dot(glm::normalize(pieces[i]->velocity()), away), 0.999f) << "piece " << i;
    }
    // Piece 3 starts 1 unit from the centre and piece 2 starts 3 away, with equal masses.
    EXPECT_GT(glm::length(pieces[3]->velocity()), glm::length(pieces[2]->velocity())) << "nearer pieces fly faster";
    EXPECT_EQ(pieces[4]->velocity(), Vector3(0)) << "beyond the radius";

    auto* lifted = AddBall("Lifted", Vector3(2, 0, 0), 0.2f)->GetComponent<Rigidbody>();
    lifted->SetUseGravity(false);
    // The body is level with the centre, so a push straight away from it would have no y part; any
    // lift comes from the modifier of 2.
    lifted->AddExplosionForce(10, centre, 10, 2, ForceMode::Impulse);
    Step();
    EXPECT_GT(lifted->velocity().y, 0.5f * lifted->velocity().x) << "the upwards modifier lifts";
}

TEST_F(RigidbodyTest, RemovingAFixedJointLetsThePartFall) {
    GameObject* anchor = AddBox("Anchor", Vector3(0, 5, 0), Vector3(1, 1, 1), Vector3(0), 1);
    anchor->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // The part and the anchor are 1.5 apart and each 1 wide, so half a unit of air lies between
    // them and only the joint can hold the part up.
    GameObject* part = AddBox("Part", Vector3(1.5f, 5, 0), Vector3(1, 1, 1), Vector3(0), 1);
    part->AddComponent<FixedJoint>()->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    GameObject* held = AddBox("Held", Vector3(-3, 5, 0), Vector3(1, 1, 1), Vector3(0), 1);
    // With no connected body set, the joint ties the body to the world at its present place.
    held->AddComponent<FixedJoint>();

    Step(100);
    EXPECT_NEAR(part->transform()->position().y, 5, 0.05f) << "held by the anchor";
    EXPECT_NEAR(held->transform()->position().y, 5, 0.05f) << "held in place in the world";

    Object::DestroyImmediate(part->GetComponent<FixedJoint>());
    // One joint is destroyed and the other only disabled; both ways have to release the body. In
    // the second that follows, each falls about 5 units.
    held->GetComponent<FixedJoint>()->SetEnabled(false);
    Step(50);
    EXPECT_LT(part->transform()->position().y, 1.f);
    EXPECT_LT(held->transform()->position().y, 1.f);
}

TEST_F(RigidbodyTest, JointWithoutABodyLogsOnce) {
    LogCapture log;
    GameObject* lonely = GameObject::Create("Lonely");
    lonely->AddComponent<FixedJoint>();
    Step(3);
    // Three steps but one message: the missing body must not be reported again on each step.
    EXPECT_EQ(log.Count(LogLevel::Error, "FixedJoint on 'Lonely' needs a Rigidbody"), 1);
}

TEST_F(RigidbodyTest, SleepingBodyWakesWhenPushed) {
    AddBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    auto* body = AddBall("Ball", Vector3(0, 0.5f, 0))->GetComponent<Rigidbody>();
    Step(5);
    // Put to sleep by hand, so the test does not wait for the body to settle. Resting contact with
    // the floor must not wake it in the next 5 steps.
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    Step(5);
    EXPECT_TRUE(body->IsSleeping());
    body->AddForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
    // Checked before stepping, because the push itself has to wake the body; a sleeping one would
    // not be moved by the next step.
    EXPECT_FALSE(body->IsSleeping());
    Step();
    EXPECT_GT(body->velocity().z, 2.f);
}

TEST_F(RigidbodyTest, FastContinuousBodyDoesNotTunnelThroughAThinWall) {
    AddBox("Wall", Vector3(0, 0, 10), Vector3(10, 10, 0.1f));
    auto* body = AddBall("Bullet", Vector3(0, 0, 0), 0.2f)->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    // 300 units/s is 6 units a step, so the plain positions are z = 6 and then 12. The wall, only
    // 0.1 thick at z = 10, lies between them and is noticed only if the path is swept.
    body->SetVelocity(Vector3(0, 0, 300));
    Step(10);
    EXPECT_LT(body->transform()->position().z, 10.f);
}

TEST_F(RigidbodyTest, SerializedFieldsSurviveInstantiate) {
    auto prefab = GameObject::CreateDetached("Crate");
    auto* body = prefab->AddComponent<Rigidbody>();
    body->SetMass(3);
    body->SetDrag(0.5f);
    body->SetIsKinematic(true);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    prefab->AddComponent<BoxCollider>()->SetSize(Vector3(2, 3, 4));

    // The quaternion is no rotation, so the copy's bounds are exactly its position and the
    // collider's size, and they can be compared without a tolerance.
    GameObject* copy = Instantiate(prefab.get(), Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
    auto* copied = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(copied->mass(), 3);
    EXPECT_EQ(copied->drag(), 0.5f);
    EXPECT_TRUE(copied->isKinematic());
    EXPECT_EQ(copied->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(copied->collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
    Bounds bounds = copy->GetComponent<BoxCollider>()->bounds();
    EXPECT_EQ(bounds.center, Vector3(5, 0, 0));
    EXPECT_EQ(bounds.size(), Vector3(2, 3, 4));
}

TEST_F(RigidbodyTest, BadMassIsRefusedWithOneError) {
    LogCapture log;
    auto* body = AddBall("Ball", Vector3(0))->GetComponent<Rigidbody>();
    body->SetMass(-1);
    // The refused value leaves the earlier mass of 1 in place; it is not clamped to some small
    // number.
    EXPECT_EQ(body->mass(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Rigidbody on 'Ball': mass must be more than zero"), 1);
}

/// Hashes every body's pose after a few seconds of a busy scene.
size_t RunPileScene() {
    Engine engine;
    GameObject::Create("Floor")->AddComponent<BoxCollider>()->SetSize(Vector3(30, 1, 30));
    std::vector<Transform*> bodies;
    for (int i = 0; i < 30; ++i) {
        GameObject* ball = GameObject::Create("Ball");
        // The balls start one unit apart in height, which is their diameter, so none overlap. The
        // small sideways offsets make the column topple into many contacts, where a difference in
        // solving order would soon show.
        ball->transform()->SetPosition(Vector3(float(i % 3) * 0.3f, 2 + float(i), float(i % 5) * 0.2f));
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>()->AddForce(Vector3(float(i % 4), 0, 1), ForceMode::VelocityChange);
        bodies.push_back(ball->transform());
    }
    engine.RunFrames(300);
    size_t hash = 0;
    for (Transform* body : bodies)
        for (float v : {body->position().x, body->position().y, body->position().z, body->rotation().w})
            hash = hash * 31 + std::hash<float>()(v);
    return hash;
}

// Compares two runs in the same process and not a stored hash, so it asks for repeatability
// without fixing what the result must be.
TEST(PhysicsDeterminism, SameSceneGivesTheSameStateBitForBit) { EXPECT_EQ(RunPileScene(), RunPileScene()); }

}  // namespace
