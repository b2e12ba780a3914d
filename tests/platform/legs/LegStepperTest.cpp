/*
 * Walks bodies on legs over made-up floors and checks speed, foot placement, the order of steps,
 * resets, jumping and prefab loading. A Height function describes the floor: ProbeOf turns it into
 * the probe LegStepper uses to find footholds, and the fixture keeps the same function to judge
 * where the feet end up. MakeWalker builds a body, its legs and a target; a test then moves the
 * target, often with LeadTarget before each Step, and reads the body and legs afterwards. Tests
 * that build several walkers in one engine destroy each body and target before making the next.
 */
#include "platform/legs/LegStepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegSkeleton.h"
#include "platform/legs/LegStep.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Watched.h"

namespace {

using Height = std::function<float(float x, float z)>;

const Height c_Plane = [](float, float) { return 0.0f; };
const Height c_Slope25 = [](float, float z) { return std::max(0.0f, z - 2) * std::tan(25 * Mathf::c_Deg2Rad); };
const Height c_Ledge = [](float, float z) { return z < 5 ? 0.0f : 0.5f; };
const Height c_Drop = [](float, float z) { return z < 5 ? 0.5f : 0.0f; };

/// A height field answering the stepper's downward probes, as the physics ray cast would.
FloorProbe ProbeOf(Height floor) {
    // The function is captured by value, so the probe can outlive the argument it was made from.
    return [floor](const Vector3& origin, const Vector3& direction, float maxDistance, int) -> std::optional<FloorHit> {
        EXPECT_EQ(direction, Vec3::down);
        float y = floor(origin.x, origin.z);
        float distance = origin.y - y;
        // No floor is found when the origin is already below the surface or the surface lies
        // beyond the probe's reach.
        if (distance < 0 || distance > maxDistance) return std::nullopt;
        // The normal is straight up on the slope too; only the height varies.
        return FloorHit{{origin.x, y, origin.z}, Vec3::up, distance};
    };
}

constexpr float c_Step = 0.02f;
// Equals the drop from body to rest point, so a body this high over flat floor has its rest points
// exactly on it.
constexpr float c_HeightOffset = 1.0f;
// LeadTarget renews this lead before each step, so the body never catches up and has no reason to
// brake.
constexpr float c_Advance = 2.0f;

// Holds the engine, the current floor and the current target. MakeWalker overwrites the last two,
// so LeadTarget and FloorUnder refer to the walker made last.
class LegStepperTest : public ::testing::Test {
protected:
    /// A body standing at (0, floor + 1, 0) with legs spread evenly around it, 0.8 out and 1 down.
    LegStepper* MakeWalker(const Height& floor, int legCount, float speed) {
        // Must be the same function the probe gets below, as the feet are judged against it.
        m_Floor = floor;
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetPosition({0, floor(0, 0) + c_HeightOffset, 0});
        for (int i = 0; i < legCount; ++i) {
            GameObject* leg = GameObject::Create("Leg");
            leg->transform()->SetParent(body->transform(), false);
            // Turns one rest point around the vertical axis: four legs stand at 0, 90, 180 and 270
            // degrees, and the one at 90 rests at (0.8, -1, 0).
            leg->AddComponent<LegStep>()->SetRestPoint(Quat::Euler(0, 360.0f / legCount * i, 0) * Vector3(0, -1, 0.8f));
        }
        m_Target = GameObject::Create("Target")->transform();
        auto* stepper = body->AddComponent<LegStepper>();
        stepper->SetTarget(m_Target);
        stepper->SetSpeed(speed);
        stepper->SetFloorProbe(ProbeOf(floor));
        // Last, because it plants the feet using the pose, legs and probe set above.
        stepper->Reset();
        return stepper;
    }

    /// Keeps the target ahead of the body on the floor, as a walking racer does.
    void LeadTarget(const LegStepper& stepper) {
        Vector3 body = stepper.body()->position();
        float z = body.z + c_Advance;
        // The target's height follows the floor 2 ahead, so on a slope or before a ledge it rises
        // earlier than the floor under the body.
        m_Target->SetPosition({body.x, m_Floor(body.x, z) + c_HeightOffset, z});
    }

    /// One fixed step; `watch` runs after it.
    void Step(const std::function<void()>& watch = {}) {
        m_Engine.Frame(c_Step);
        if (watch) watch();
    }

    float FloorUnder(const Vector3& point) const { return m_Floor(point.x, point.z); }

    Engine m_Engine;
    Watched m_Watched{m_Engine};  // so the bones are posed, as under a window
    Height m_Floor = c_Plane;
    Transform* m_Target = nullptr;
};

// Leaves out y, so the body's rise and fall does not count as travel.
float HorizontalDistance(const Vector3& a, const Vector3& b) { return Vec2::Distance({a.x, a.z}, {b.x, b.z}); }

TEST_F(LegStepperTest, ReachesATargetAtItsSpeedLimit) {
    struct Case {
        float speed;
        float distance;
    };
    for (const Case c : {Case{3, 12}, Case{6, 20}, Case{12, 30}}) {
        LegStepper* stepper = MakeWalker(c_Plane, 4, c.speed);
        m_Target->SetPosition({0, c_HeightOffset, c.distance});
        Transform& body = *stepper->body();
        // An arrival of -1 means not there yet. If 600 steps (12 s) pass without reaching the
        // target it stays -1 and the lower bound below fails.
        float fastest = 0, arrival = -1;
        for (int i = 0; i < 600 && arrival < 0; ++i) {
            Vector3 before = body.position();
            Step();
            // Speed is measured from how far the body really moved in the step, not from what the
            // stepper reports.
            fastest = std::max(fastest, HorizontalDistance(before, body.position()) / c_Step);
            // Step i has already run, so i + 1 steps of time have passed.
            if (HorizontalDistance(body.position(), m_Target->position()) < 0.05f) arrival = float(i + 1) * c_Step;
        }
        // Together with the next check this shows that the body gets up to its limit and does not
        // pass it.
        EXPECT_LE(fastest, c.speed * 1.0001f) << "speed " << c.speed;
        EXPECT_GE(fastest, c.speed * 0.999f) << "speed " << c.speed;
        // No sooner than at full speed all the way; no later than accelerating and braking once.
        EXPECT_GE(arrival, c.distance / c.speed) << "speed " << c.speed;
        // For speed 6 over 20 units, arrival must fall between 3.33 s and 3.33 + 0.15 + 0.3 ≈ 3.78
        // s.
        EXPECT_LE(arrival, c.distance / c.speed + c.speed / 40 + 0.3f) << "speed " << c.speed;
        // One more second of steps: the body must stay at the target rather than overshoot or
        // drift off.
        for (int i = 0; i < 50; ++i) Step();
        EXPECT_LT(HorizontalDistance(body.position(), m_Target->position()), 0.05f) << "speed " << c.speed;
        EXPECT_NEAR(body.position().y, c_HeightOffset, 0.05f) << "speed " << c.speed;
        Object::DestroyImmediate(stepper->gameObject());
        Object::DestroyImmediate(m_Target->gameObject());
    }
}

TEST_F(LegStepperTest, WalksOverFloorsWithFeetOnTheFloor) {
    struct Case {
        const char* what;
        Height floor;
    };
    const Case cases[] = {
        {"plane", c_Plane}, {"25 degree slope", c_Slope25}, {"0.5 ledge up", c_Ledge}, {"0.5 drop", c_Drop}};
    const float speed = 6, seconds = 4;
    for (const Case& c : cases) {
        LegStepper* stepper = MakeWalker(c.floor, 4, speed);
        Transform& body = *stepper->body();
        float deepestFoot = 0;
        int steps = 0;
        // About 200 steps, for 4 seconds of walking.
        for (int i = 0; i < int(seconds / c_Step); ++i) {
            LeadTarget(*stepper);
            Step([&] {
                for (LegStep* leg : stepper->legs()) {
                    // Keeps the lowest height of a foot relative to the floor below it, swinging
                    // feet included. It starts at 0, so feet above the floor leave it unchanged
                    // and any negative value is a foot inside the floor.
                    deepestFoot = std::min(deepestFoot, leg->footPosition().y - FloorUnder(leg->footPosition()));
                    if (leg->isGrounded()) {
                        EXPECT_NEAR(leg->footPosition().y, FloorUnder(leg->footPosition()), 1e-4f) << c.what;
                    }
                    // Adds one for each leg in the air in each step, so it shows that legs lifted
                    // at all and is no count of separate steps.
                    steps += leg->isStepping() ? 1 : 0;
                }
            });
        }
        // Climbing costs a little time to lift the body; the walk keeps close to full speed.
        EXPECT_GE(body.position().z, 0.9f * speed * seconds) << c.what;
        // The body rides between its height over the floor under it and the target's height ahead.
        EXPECT_GE(body.position().y - FloorUnder(body.position()), c_HeightOffset - 0.15f) << c.what;
        EXPECT_LE(body.position().y, m_Target->position().y + 0.05f) << c.what;
        EXPECT_GE(deepestFoot, -1e-4f) << c.what << ": a foot went through the floor";
        EXPECT_GT(steps, 0) << c.what;
        // At the end each foot, even one in mid-step, must be within 1.8 of its rest point,
        // measured horizontally.
        for (LegStep* leg : stepper->legs())
            EXPECT_LT(HorizontalDistance(leg->footPosition(), body.TransformPoint(leg->restPoint())), 3 * 0.6f)
                << c.what << ": a foot was left behind";
        Object::DestroyImmediate(stepper->gameObject());
        Object::DestroyImmediate(m_Target->gameObject());
    }
}

TEST_F(LegStepperTest, LegsTakeTurns) {
    for (int count : {1, 2, 3, 4, 6}) {
        LegStepper* stepper = MakeWalker(c_Plane, count, 6);
        std::vector<int> stepsTaken(size_t(count), 0);
        // The state from the previous step, so that a lift lasting several steps counts once, when
        // it begins.
        std::vector<bool> wasStepping(size_t(count), false);
        for (int i = 0; i < 150; ++i) {
            LeadTarget(*stepper);
            Step([&] {
                std::vector<LegStep*> legs = stepper->legs();
                // ASSERT returns from this lambda, not from the test; that is enough to keep the
                // indexing below within bounds for this step.
                ASSERT_EQ(int(legs.size()), count);
                int lifted = 0;
                for (int l = 0; l < count; ++l) {
                    bool stepping = legs[size_t(l)]->isStepping();
                    lifted += stepping ? 1 : 0;
                    if (stepping && !wasStepping[size_t(l)]) ++stepsTaken[size_t(l)];
                    wasStepping[size_t(l)] = stepping;
                    // Legs next to each other in the list, wrapping at the end, must not be up
                    // together: of four, leg 3 is checked against leg 0. One leg would be its own
                    // neighbour, so it is left out, and two are covered by the limit below.
                    if (count > 2 && stepping) {
                        EXPECT_FALSE(legs[size_t((l + 1) % count)]->isStepping())
                            << count << " legs: neighbours " << l << " and " << (l + 1) % count << " lifted together";
                    }
                }
                // Whole-number division: one leg up at most for 1, 2 or 3 legs, two for 4 and
                // three for 6.
                EXPECT_LE(lifted, std::max(1, count / 2)) << count << " legs";
            });
        }
        // In these 3 seconds each leg must take its share, so a leg that never gets its turn fails
        // here.
        for (int l = 0; l < count; ++l) EXPECT_GE(stepsTaken[size_t(l)], 5) << count << " legs, leg " << l;
        Object::DestroyImmediate(stepper->gameObject());
        Object::DestroyImmediate(m_Target->gameObject());
    }
}

TEST_F(LegStepperTest, ResetsPlantFeetAtTheirRestPoints) {
    LegStepper* stepper = MakeWalker(c_Ledge, 2, 6);
    for (int i = 0; i < 20; ++i) {
        LeadTarget(*stepper);
        Step();
    }
    // The whole stepper: every foot straight under its rest point, on the floor, no step in flight.
    stepper->body()->SetPosition({3, 3, 7});
    // The two rest points are at z = 7.8 and 6.2, both past the ledge, so the probe must find
    // floor at 0.5 although the rest points themselves hang at y = 2.
    stepper->Reset();
    for (LegStep* leg : stepper->legs()) {
        Vector3 rest = stepper->body()->TransformPoint(leg->restPoint());
        EXPECT_TRUE(leg->isGrounded());
        EXPECT_EQ(leg->footPosition(), Vector3(rest.x, 0.5f, rest.z));
    }
    // One step: the foot goes to the rest point of the given pose and is planted at the next step.
    LegStep* leg = stepper->legs()[0];
    // The pose is passed in and the body's own is not used: the rest point (0, -1, 0.8) turned by
    // 90 degrees is (0.8, -1, 0), which added to (10, 2, 10) gives (10.8, 1, 10). That is above
    // the floor, so the foot is not grounded yet.
    leg->Reset({10, 2, 10}, Quat::Euler(0, 90, 0));
    EXPECT_NEAR(Vec3::Distance(leg->footPosition(), {10.8f, 1, 10}), 0, 1e-5f);
    EXPECT_FALSE(leg->isGrounded());
    Step();
    EXPECT_TRUE(leg->isGrounded());
}

TEST_F(LegStepperTest, DisabledStepperLeavesBodyAndFeetAlone) {
    LegStepper* stepper = MakeWalker(c_Plane, 4, 6);
    LeadTarget(*stepper);
    Step();
    // Switched off while the target is still ahead, so a stepper that kept running would move the
    // body and fail the exact comparisons below.
    stepper->SetEnabled(false);
    Vector3 body = stepper->body()->position();
    Vector3 foot = stepper->legs()[0]->footPosition();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(stepper->body()->position(), body);
    EXPECT_EQ(stepper->legs()[0]->footPosition(), foot);
    stepper->SetEnabled(true);
    // The target has not moved meanwhile, so one step after enabling is enough to show progress.
    Step();
    EXPECT_GT(stepper->body()->position().z, body.z);
}

TEST_F(LegStepperTest, FollowsLegsSwitchedOnAndOff) {
    LegStepper* stepper = MakeWalker(c_Plane, 4, 6);
    Step();
    // Kept before the leg is switched off, because legs() no longer lists it afterwards.
    GameObject* first = stepper->legs()[0]->gameObject();
    first->SetActive(false);
    Step();
    EXPECT_EQ(stepper->legs().size(), 3u);
    // About 7 units from where the foot last stood, far too much to pass for an ordinary step.
    stepper->body()->SetPosition({5, 1, 5});
    first->SetActive(true);
    Step();
    ASSERT_EQ(stepper->legs().size(), 4u);
    // Back on after the body moved away: planted afresh under its rest point, not stepping over.
    LegStep* back = first->GetComponent<LegStep>();
    EXPECT_TRUE(back->isGrounded());
    EXPECT_LT(HorizontalDistance(back->footPosition(), stepper->body()->TransformPoint(back->restPoint())), 0.05f);
}

TEST_F(LegStepperTest, LegsBackAfterARollStartWithinReachOfTheBodysCurrentPose) {
    // A roll: every leg off, the stepper reset while none is on, the body far away when they come back.
    LegStepper* stepper = MakeWalker(c_Plane, 4, 6);
    LeadTarget(*stepper);
    Step();
    // A copy taken while the legs are on; the stepper's own list leaves out legs that are switched
    // off.
    std::vector<LegStep*> legs = stepper->legs();
    for (LegStep* leg : legs) leg->gameObject()->SetActive(false);
    Step();
    stepper->body()->SetPosition({20, 1, 15});
    stepper->body()->SetRotation(Quat::Euler(0, 90, 0));
    // Runs with no leg on, so it cannot place the feet by going through the active legs.
    stepper->Reset();
    // No Step follows before the checks, so switching a leg on must itself put the foot at the
    // rest point of the body's current pose.
    for (LegStep* leg : legs) leg->gameObject()->SetActive(true);
    // The skeleton aims at the feet before the stepper's next step plants them.
    constexpr float c_Reach = 2.5f;
    for (LegStep* leg : legs) {
        Vector3 rest = stepper->body()->TransformPoint(leg->restPoint());
        EXPECT_LT(Vec3::Distance(leg->footPosition(), rest), 1e-4f);
        // The rest point is sqrt(1² + 0.8²) ≈ 1.28 from the body. A foot left at the old place
        // would be about 25 away.
        EXPECT_LT(Vec3::Distance(leg->footPosition(), stepper->body()->position()), c_Reach);
    }
}

TEST_F(LegStepperTest, DrivesARigidBodyThroughItsVelocityAndLetsItJump) {
    LegStepper* stepper = MakeWalker(c_Plane, 4, 6);
    Transform& body = *stepper->body();
    Vector3 velocity{0, 8, 0};  // a jump, just given
    // With a drive set, the stepper reads and writes this velocity, and moving the body is left to
    // the caller. Both lambdas refer to the local variable, so the engine must not step once the
    // test has returned.
    stepper->SetBodyDrive({[&] { return velocity; }, [&](const Vector3& v) { velocity = v; }});
    float apex = 0;
    for (int i = 0; i < 200; ++i) {
        LeadTarget(*stepper);
        Step([&] {
            // What the physics step would do after the stepper.
            velocity.y -= 9.81f * c_Step;
            // Uses the velocity the stepper has just written, with gravity already taken off, so
            // each step has the order stepper, gravity, move.
            body.SetPosition(body.position() + velocity * c_Step);
            apex = std::max(apex, body.position().y);
            // The speed limit holds for horizontal motion, in the air too; the vertical part is
            // left out so that the jump can exceed it.
            EXPECT_LE(std::hypot(velocity.x, velocity.z), 6 * 1.0001f);
        });
    }
    // The legs push but never pull: the jump flies close to its ballistic height (1 + 8²/2g ≈ 4.3).
    EXPECT_GT(apex, 4.0f);
    // After 4 seconds the jump is long over, and the legs must carry the body at its normal height
    // again.
    EXPECT_NEAR(body.position().y, c_HeightOffset, 0.1f);
    // At least 18 of the 24 units that full speed would cover in that time, jump included.
    EXPECT_GT(body.position().z, 6 * 3.0f);
}

TEST_F(LegStepperTest, StandsOnPhysicsCollidersByDefaultAndFallsWithoutFloor) {
    LegStepper* stepper = MakeWalker(c_Plane, 2, 6);
    // An empty probe makes the stepper look for floor among the physics colliders.
    stepper->SetFloorProbe({});
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -1, 0});
    // The box is 1 high and centred at y = -1, so its top is at -0.5, half a unit below the rest
    // points.
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    stepper->Reset();
    for (LegStep* leg : stepper->legs()) EXPECT_NEAR(leg->footPosition().y, -0.5f, 1e-4f);

    // Removed at once, so the Reset that follows finds no floor and leaves the feet ungrounded.
    Object::DestroyImmediate(floor);
    stepper->Reset();
    for (int i = 0; i < 25; ++i) Step();
    for (LegStep* leg : stepper->legs()) EXPECT_FALSE(leg->isGrounded());
    // Half a second of free fall: g t² / 2 ≈ 1.23 down.
    EXPECT_NEAR(stepper->body()->position().y, c_HeightOffset - 1.23f, 0.05f);
}

TEST_F(LegStepperTest, LoadsFromAPrefabWithItsLegsAndBones) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "tumbleleg-legs-test";
    fs::create_directories(root);
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // out and closed before it is loaded. References starting with # are paths from the prefab's
    // root, and some name objects that come later in the text, such as Target and the bones.
    std::ofstream(root / "Walker.prefab.json") << R"({
        "name": "Walker",
        "children": [
            {"name": "Body", "position": [0, 1, 0],
             "components": [{"type": "LegStepper", "m_Target": "#Target", "m_MaxSpeed": 4, "m_GroundMask": 5}],
             "children": [
                {"name": "Leg", "components": [{"type": "LegStep", "m_RestPoint": [0.5, -1, 0]},
                                               {"type": "LegSkeleton", "m_Bones": ["#Body/Hip", "#Body/Hip/Knee",
                                                                                   "#Body/Hip/Knee/Foot"]}]},
                {"name": "Hip", "position": [0.2, 0, 0], "children": [
                    {"name": "Knee", "position": [0.6, 0, 0],
                     "children": [{"name": "Foot", "position": [0.6, 0, 0]}]}]}]},
            {"name": "Target", "position": [0, 1, 10]}]
    })";
    Resources::SetRoot(root);
    GameObject* walker = Instantiate(Resources::Load<GameObject>("Walker"));
    ASSERT_NE(walker, nullptr);
    auto* stepper = walker->transform()->Find("Body")->GetComponent<LegStepper>();
    ASSERT_NE(stepper, nullptr);
    // The reference must lead to the Target inside this instance.
    EXPECT_EQ(stepper->target(), walker->transform()->Find("Target"));
    EXPECT_EQ(stepper->speed(), 4);
    int maskSeen = 0;
    // Wraps the flat floor to note the mask it is called with, showing that m_GroundMask from the
    // prefab reaches the probe.
    stepper->SetFloorProbe([&, plane = ProbeOf(c_Plane)](const Vector3& o, const Vector3& d, float m, int mask) {
        maskSeen = mask;
        return plane(o, d, m, mask);
    });
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_EQ(maskSeen, 5);
    // Fifty steps are 1 second, so the body covers about 4 units at speed 4, less a little for
    // getting up to speed. The target at z = 10 is still far off.
    EXPECT_NEAR(stepper->body()->position().z, 4 * 50 * c_Step, 0.5f);
    auto* skeleton = walker->transform()->Find("Body/Leg")->GetComponent<LegSkeleton>();
    ASSERT_EQ(skeleton->bones().size(), 3u);
    EXPECT_EQ(skeleton->bones()[2].get(), walker->transform()->Find("Body/Hip/Knee/Foot"));
    // The loaded chain must really be posed, not just listed: its last bone has to lie on the
    // foothold.
    EXPECT_NEAR(Vec3::Distance(skeleton->bones()[2]->position(), skeleton->step()->footPosition()), 0, 1e-3f);
    // Resources is shared by the process, so what was loaded from the temporary folder is dropped
    // before the folder goes.
    Resources::UnloadAll();
    fs::remove_all(root);
}

}  // namespace
