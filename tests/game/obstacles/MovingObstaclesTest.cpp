#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "game/obstacles/BallPoolGenerator.h"
#include "game/obstacles/Escalator.h"
#include "game/obstacles/ObstacleScene.h"
#include "game/obstacles/Pendelum.h"
#include "game/obstacles/ScriptedMovement.h"
#include "platform/core/Random.h"
#include "platform/math/Vec.h"
#include "platform/render/Camera.h"
#include "platform/spline/Spline.h"

namespace {

using MovingObstacleTest = ObstacleScene;

/// The pendulum's signed angle about z, degrees in (−180, 180].
float SwingAngle(const Pendelum* pendulum) {
    float z = pendulum->transform()->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

TEST_F(MovingObstacleTest, PendulumSwingsBetweenItsEndsAtItsSpeedEasingAtEachEnd) {
    struct Case {
        bool invert;
        float firstEnd;  // the end it reaches first, starting from the middle
    };
    for (Case c : {Case{false, 40}, Case{true, -40}}) {
        SCOPED_TRACE(c.invert);
        GameObject* object = GameObject::Create("Pendulum");
        object->SetActive(false);
        auto* pendulum = object->AddComponent<Pendelum>();
        pendulum->m_InvertDir = c.invert;
        object->SetActive(true);
        // From the middle it heads for its first end, arrives there slowed down, swings through the middle
        // fastest and on to the other end; it never passes either end.
        std::vector<float> angles;
        for (int i = 0; i < 200; ++i) {
            Step();
            angles.push_back(SwingAngle(pendulum));
        }
        EXPECT_GT(angles[5] * c.firstEnd, 0);
        auto reach = [&](float end, size_t from) {
            for (size_t i = from; i < angles.size(); ++i)
                if (std::abs(angles[i] - end) < 0.5f) return i;
            return angles.size();
        };
        size_t first = reach(c.firstEnd, 0), second = reach(-c.firstEnd, first);
        ASSERT_LT(second, angles.size());
        // Half a swing, end to end: 80° at 50°/s is 1.6 s of travel, stretched a little by the easing.
        EXPECT_NEAR(float(second - first) * c_Step, 2.0f, 0.4f);
        size_t middle = (first + second) / 2;
        EXPECT_GT(std::abs(angles[middle + 1] - angles[middle]), 4 * std::abs(angles[first + 1] - angles[first]));
        for (float angle : angles) EXPECT_LE(std::abs(angle), 40.01f);
        TearDown();
        SetUp();
    }
}

TEST_F(MovingObstacleTest, EscalatorStepsRunAlongTheStairsAtItsSpeedUpOrDown) {
    struct Case {
        float speed;
        float rise;  // height gained by a step over 0.5 s
    };
    for (Case c : {Case{3, 1.5f}, Case{-3, -1.5f}}) {
        SCOPED_TRACE(c.speed);
        GameObject* root = GameObject::Create("Escalator");
        root->SetActive(false);
        auto* escalator = root->AddComponent<Escalator>();
        escalator->m_Speed = c.speed;
        for (int i : {2, 0, 1}) {  // authored in any order; sorted by height
            GameObject* step = GameObject::Create("Step");
            step->transform()->SetParent(root->transform());
            step->transform()->SetLocalPosition({0, float(i) * 3, float(i) * 4});  // 5 m apart along the stairs
            escalator->m_Stairs.emplace_back(step->transform());
        }
        root->SetActive(true);
        Step();  // starts, adds the step above the top and takes its first step
        ASSERT_EQ(root->transform()->childCount(), 4);
        Transform* middle = escalator->m_Stairs[2];
        Vector3 before = middle->localPosition();
        Step(25);
        Vector3 moved = middle->localPosition() - before;
        EXPECT_NEAR(moved.y, c.rise * 3 / 5, 1e-3f);  // 3 m/s along a slope of 3 up for 5 along
        EXPECT_NEAR(Vec3::Magnitude(moved), 1.5f, 1e-3f);
        TearDown();
        SetUp();
    }
}

TEST_F(MovingObstacleTest, EscalatorStepsLeaveThePhysicsWorldWhileNoRacerIsNearAndKeepMoving) {
    PlayerManager* roster = Roster();  // racers at the start line
    GameObject* root = GameObject::Create("Escalator");
    root->transform()->SetPosition({0, 0, 100});
    root->SetActive(false);
    auto* escalator = root->AddComponent<Escalator>();
    for (int i = 0; i < 3; ++i) {
        GameObject* step = GameObject::Create("Step");
        step->transform()->SetParent(root->transform(), false);
        step->transform()->SetLocalPosition({0, float(i) * 3, float(i) * 4});
        step->AddComponent<BoxCollider>()->SetSize({4, 0.5f, 2});
        step->AddComponent<Rigidbody>()->SetIsKinematic(true);
        escalator->m_Stairs.emplace_back(step->transform());
    }
    root->SetActive(true);
    Transform* stair = escalator->m_Stairs[1];
    auto solid = [&] {
        RaycastHit hit;
        return Physics::Raycast(stair->position() + Vector3(0, 2, 0), Vec3::down, hit, 3) &&
               hit.collider == stair->GetComponent<Collider>();
    };
    Step();
    EXPECT_FALSE(escalator->stepsInWorld());
    EXPECT_FALSE(solid());
    Vector3 before = stair->position();
    Step(10);
    EXPECT_GT(Vec3::Distance(stair->position(), before), 0.5f);

    roster->Players()[0]->m_Body->SetPosition({0, 0, 85});
    Step();
    EXPECT_TRUE(escalator->stepsInWorld());
    EXPECT_TRUE(solid());
}

TEST_F(MovingObstacleTest, EscalatorStepWrapsBackOneSlotAfterAWholeSlot) {
    GameObject* root = GameObject::Create("Escalator");
    root->SetActive(false);
    auto* escalator = root->AddComponent<Escalator>();
    escalator->m_Speed = 5;  // one slot of 5 m per second
    for (int i = 0; i < 2; ++i) {
        GameObject* step = GameObject::Create("Step");
        step->transform()->SetParent(root->transform());
        step->transform()->SetLocalPosition({0, float(i) * 3, float(i) * 4});
        escalator->m_Stairs.emplace_back(step->transform());
    }
    root->SetActive(true);
    // Half a slot after 0.5 s; after 1.5 s it has passed a whole slot, jumped back, and is half way again.
    Step(26);
    Vector3 half = escalator->m_Stairs[0]->localPosition();
    EXPECT_NEAR(Vec3::Distance(half, Vector3(0, -1.5f, -2)), 0, 1e-3f);
    Step(50);
    EXPECT_NEAR(Vec3::Distance(escalator->m_Stairs[0]->localPosition(), half), 0, 1e-3f);
}

TEST_F(MovingObstacleTest, ScriptedMovementHandsEveryEnteringRacerToItsPathAndRunsItsActions) {
    AddFloor();
    GameObject* path = GameObject::Create("Path");
    auto* spline = path->AddComponent<Spline>();
    spline->SetPoints({{0, 1, 5}, {0, 4, 15}, {0, 1, 25}});
    GameObject* trigger = GameObject::Create("Chute");
    trigger->transform()->SetPosition({0, 1, 4});
    trigger->AddComponent<BoxCollider>()->SetIsTrigger(true);
    trigger->AddComponent<CallCounter>();
    auto* scripted = trigger->AddComponent<ScriptedMovement>();
    scripted->m_MovementSpline = spline;
    scripted->m_SpeedCurve = AnimationCurve::Linear(0, 10, 1, 10);
    scripted->m_OnEntered = Call(trigger, "CountEntry");
    PlayerController* racer = Spawn({0, 0, 0});
    Race();
    Place(racer, {0, 1, 3}, {0, 0, 5});
    ASSERT_TRUE(StepUntil([&] { return racer->IsInScriptedMovement; }, 1));
    EXPECT_GE(trigger->GetComponent<CallCounter>()->entries, 1);
    ASSERT_TRUE(StepUntil([&] { return !racer->IsInScriptedMovement; }, 5));
    EXPECT_GT(Body(racer).position().z, 24);
}

/// A ball pool 3 × 2 × 5 m in a lane, with both walls, seen by a camera at z = cameraZ.
class BallPoolTest : public ObstacleScene {
protected:
    BallPoolGenerator* Pool(const std::string& laneName, float laneX, int count, float laneZ = 0,
                            bool dynamicBalls = false) {
        GameObject* lane = GameObject::Create(laneName);
        lane->transform()->SetPosition({laneX, 0, laneZ});
        GameObject* root = GameObject::Create("BallPool");
        root->transform()->SetParent(lane->transform(), false);
        root->SetActive(false);
        auto* pool = root->AddComponent<BallPoolGenerator>();
        GameObject* area = GameObject::Create("Area");
        area->transform()->SetParent(root->transform(), false);
        area->transform()->SetLocalPosition({0, 1, 10});
        area->transform()->SetLocalScale({3, 2, 5});
        pool->m_SpawnArea = area->transform();
        pool->m_Count = count;
        for (const char* side : {"Left", "Right"}) {
            GameObject* wall = GameObject::Create(side);
            wall->transform()->SetParent(root->transform(), false);
            (std::string(side) == "Left" ? pool->m_LeftWall : pool->m_RightWall) = wall->AddComponent<BoxCollider>();
        }
        pool->m_BallPrefabs = {(dynamicBalls ? m_DynamicBall : m_Ball)->GetComponent<Rigidbody>()};
        root->SetActive(true);
        Step();
        return pool;
    }

    std::unique_ptr<GameObject> m_Ball = [] {
        auto ball = GameObject::CreateDetached("Ball");
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>()->SetIsKinematic(true);  // the cells stay where they were filled
        return ball;
    }();
    std::unique_ptr<GameObject> m_DynamicBall = [] {
        auto ball = GameObject::CreateDetached("Ball");
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>();
        return ball;
    }();
};

/// Whether a ray from just above the ball straight down meets that ball.
bool Solid(const Transform& ball) {
    RaycastHit hit;
    return Physics::Raycast(ball.position() + Vector3(0, 0.9f, 0), Vec3::down, hit, 1.5f) &&
           hit.collider == ball.GetComponent<Collider>();
}

TEST_F(BallPoolTest, AFarPoolLeavesThePhysicsWorldAndWakesParkedForTheRacersToFree) {
    AddFloor();
    PlayerManager* roster = Roster();
    BallPoolGenerator* far = Pool("Lane", 0, 12, 80, true);
    BallPoolGenerator* near = Pool("Lane", 0, 12, 0, true);  // beside the racers at the start line
    ASSERT_TRUE(StepUntil([&] { return far->isDormant(); }, 3));
    EXPECT_FALSE(near->isDormant());
    Transform& first = *far->balls()[0];
    const Vector3 resting = first.position();
    EXPECT_FALSE(Solid(first));
    Step(30);
    EXPECT_EQ(first.position(), resting);

    // Within reach of the pool's box, not of any ball: the pool wakes with every ball parked, yet solid.
    Transform* body = roster->Players()[0]->m_Body;
    body->SetPosition(far->m_SpawnArea->position() - Vector3(0, 0, 12));
    Step(2);
    ASSERT_FALSE(far->isDormant());
    for (size_t i = 0; i < far->balls().size(); ++i) EXPECT_FALSE(far->IsFree(i)) << i;
    EXPECT_TRUE(Solid(first));
    EXPECT_EQ(first.position(), resting);

    // A racer right above a ball frees the balls it is about to touch and leaves the rest of the pool parked.
    const Vector3 above = resting + Vector3(0, 1.2f, 0);
    body->SetPosition(above);
    Step();
    for (size_t i = 0; i < far->balls().size(); ++i) {
        float distance = Vec3::Distance(far->balls()[i]->position(), above);
        if (distance < 1.4f) {
            EXPECT_TRUE(far->IsFree(i)) << i;
        } else if (distance > 3) {
            EXPECT_FALSE(far->IsFree(i)) << i;
        }
    }
}

TEST_F(BallPoolTest, ARollingBallFreesTheParkedBallsItMeetsAndBallsAtRestAreParkedAgain) {
    AddFloor();
    Roster();
    BallPoolGenerator* pool = Pool("Lane", 0, 30, 0, true);  // woken at once by the racers beside it
    ASSERT_FALSE(pool->isDormant());
    // With no racer near any ball, every ball comes to rest and is parked where it lies.
    for (const Ref<PlayerController>& racer : PlayerManager::Instance()->Players())
        racer->m_Body->SetPosition({50, 0, -40});
    auto parked = [&] {
        for (size_t i = 0; i < pool->balls().size(); ++i)
            if (pool->IsFree(i)) return false;
        return true;
    };
    ASSERT_TRUE(StepUntil(parked, 5));
    // The lowest ball at the back of the pool is sent rolling into the rest.
    size_t pushed = 0;
    for (size_t i = 0; i < pool->balls().size(); ++i) {
        Vector3 p = pool->balls()[i]->position(), q = pool->balls()[pushed]->position();
        if (p.z < q.z - 0.1f || (std::abs(p.z - q.z) <= 0.1f && p.y < q.y)) pushed = i;
    }
    Vector3 from = pool->balls()[pushed]->position();
    size_t met = pushed;
    for (size_t i = 0; i < pool->balls().size(); ++i) {
        Vector3 p = pool->balls()[i]->position();
        if (i != pushed && std::abs(p.x - from.x) < 0.5f && std::abs(p.y - from.y) < 0.5f && p.z > from.z &&
            (met == pushed || p.z < pool->balls()[met]->position().z))
            met = i;
    }
    ASSERT_NE(met, pushed) << "no ball in line ahead of the pushed one";
    // A racer just behind it frees it, and only the back row, then leaves it rolling.
    Transform* racer = PlayerManager::Instance()->Players()[0]->m_Body;
    racer->SetPosition(from - Vector3(0, 0, 1.3f));
    Step();
    ASSERT_TRUE(pool->IsFree(pushed));
    ASSERT_FALSE(pool->IsFree(met));
    racer->SetPosition({50, 0, -40});
    pool->balls()[pushed]->GetComponent<Rigidbody>()->SetVelocity({0, 0, 3});
    ASSERT_TRUE(StepUntil([&] { return pool->IsFree(met); }, 1));
    EXPECT_TRUE(StepUntil(parked, 5));
}

TEST_F(BallPoolTest, ThirtyBallsFillEveryCellOfAThreeByTwoByFiveBox) {
    Random::InitState(3);
    BallPoolGenerator* pool = Pool("Lane", 0, 30);
    ASSERT_EQ(pool->balls().size(), 30u);
    std::set<std::tuple<int, int, int>> cells;
    for (const Ref<Transform>& ball : pool->balls()) {
        Vector3 p = ball->position();
        // Cell centres sit half a diameter in from the box's faces: x −1…1, y 0.5…1.5, z 8…12.
        cells.insert({int(std::lround(p.x + 1)), int(std::lround(p.y - 0.5f)), int(std::lround(p.z - 8))});
        EXPECT_NEAR(p.x - std::round(p.x), 0, 1e-4f);
    }
    EXPECT_EQ(cells.size(), 30u);
    EXPECT_EQ(*cells.begin(), std::make_tuple(0, 0, 0));
    EXPECT_EQ(*cells.rbegin(), std::make_tuple(2, 1, 4));
}

TEST_F(BallPoolTest, WallsStandOnlyBesideTheOuterLanesAndBallsBehindTheCameraHide) {
    struct Case {
        const char* lane;
        float x;
        bool left, right;
    };
    for (Case c :
         {Case{"Lane", 0, false, true}, Case{"Lane(Clone)", -7, false, false}, Case{"Lane(Clone)", -21, true, false}}) {
        SCOPED_TRACE(c.x);
        BallPoolGenerator* pool = Pool(c.lane, c.x, 4);
        EXPECT_EQ(pool->m_LeftWall->enabled(), c.left);
        EXPECT_EQ(pool->m_RightWall->enabled(), c.right);
    }
    // The camera sits at the origin of a rig that follows the race, as in the game.
    GameObject* rig = GameObject::Create("Rig");
    rig->transform()->SetPosition({0, 9, 10});
    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform()->SetParent(rig->transform(), false);
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    BallPoolGenerator* pool = Pool("Lane", 0, 30);
    Step();
    for (const Ref<Transform>& ball : pool->balls())
        EXPECT_EQ(ball->gameObject()->activeSelf(), ball->position().z >= 10) << ball->position().z;
}

}  // namespace
