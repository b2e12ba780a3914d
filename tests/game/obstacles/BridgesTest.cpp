/*
 * Puts three bridge-like obstacles through timed runs: a drawbridge that is lowered, a bridge that
 * drops its parts one by one, and blocks that sink and later rise. Each test builds its objects by
 * hand, triggers them through their public calls or the world-generated event, and advances the
 * scene with Step, at 0.02 s a frame. Expected values follow from that frame length, so changing
 * it shifts most of the checks.
 */
#include "game/obstacles/CoopBridge.h"
#include "game/obstacles/CrumblingBridge.h"
#include "game/obstacles/CubeLeveler.h"
#include "game/obstacles/ObstacleScene.h"
#include "game/world/WorldGenerator.h"
#include "platform/math/Quat.h"
#include "platform/physics/FixedJoint.h"

namespace {

using BridgeTest = ObstacleScene;

TEST_F(BridgeTest, EachFurtherCallLowersTheDrawbridgeFaster) {
    struct Case {
        int calls;
        float speed;  // degrees per second once all calls are in
    };
    for (Case c : {Case{1, 1}, Case{2, 4}, Case{3, 7}}) {
        GameObject* object = GameObject::Create("Bridge");
        object->transform()->SetLocalEulerAngles({-80, 0, 0});  // raised: its forward points up
        auto* bridge = object->AddComponent<CoopBridge>();
        bridge->LowerBridge();
        // Alternates the two calls, because a repeated LowerBridge must speed the bridge up just
        // as IncrementSpeedStep does. The first call gives 1 degree per second and each further
        // one adds 3, so three calls give 7.
        for (int i = 1; i < c.calls; ++i) (i % 2 ? bridge->IncrementSpeedStep() : bridge->LowerBridge());
        EXPECT_FLOAT_EQ(bridge->currentSpeed(), c.speed) << c.calls;
        // Measured from straight up, the angle starts near 10° and grows as the bridge comes down.
        // Fifty frames are one second, so the growth equals the speed in degrees per second.
        float before = Vec3::Angle(object->transform()->forward(), Vec3::up);
        Step(50);
        EXPECT_NEAR(Vec3::Angle(object->transform()->forward(), Vec3::up) - before, c.speed, 0.3f) << c.calls;
        Object::DestroyImmediate(object);
    }
}

TEST_F(BridgeTest, ADrawbridgeComesToRestLevelKeepingItsHeading) {
    struct Case {
        float startX;  // local x angle: negative is raised
        int frames;
    };
    // Starts above, at and below level. At 60 degrees per second the 30 frames allow 36° of
    // travel, more than any start needs, so the bridge must also stop at level and not turn on.
    for (Case c : {Case{-10, 0}, Case{0, 0}, Case{15, 0}}) {
        GameObject* object = GameObject::Create("Bridge");
        object->transform()->SetLocalEulerAngles({c.startX, 30, 0});
        auto* bridge = object->AddComponent<CoopBridge>();
        bridge->m_BaseSpeed = 60;
        bridge->LowerBridge();
        Step(30);
        Vector3 euler = object->transform()->localEulerAngles();
        EXPECT_NEAR(euler.x, 0, 1e-3f) << c.startX;
        EXPECT_NEAR(euler.y, 30, 1e-3f) << c.startX;
        Object::DestroyImmediate(object);
    }
}

TEST_F(BridgeTest, CrumblingBridgeDropsItsPartsInOrderOneDelayApart) {
    auto* bridge = GameObject::Create("Bridge")->AddComponent<CrumblingBridge>();
    for (int i = 0; i < 5; ++i) {
        GameObject* part = GameObject::Create("Part");
        part->transform()->SetParent(bridge->transform());
        part->transform()->SetPosition({0, 0, float(i) * 2});
        part->AddComponent<BoxCollider>();
        auto* body = part->AddComponent<Rigidbody>();
        // Gravity is off and a joint is present at the start, so each part's release can be seen
        // by both changing.
        body->SetUseGravity(false);
        part->AddComponent<FixedJoint>();
        bridge->m_BridgeParts.emplace_back(body);
    }
    Step();
    // Counts a part as fallen only when its gravity is on and its joint is gone; one without the
    // other is not a release.
    auto fallen = [&] {
        int count = 0;
        for (const Ref<Rigidbody>& part : bridge->m_BridgeParts)
            count += part->useGravity() && !part->GetComponent<FixedJoint>();
        return count;
    };
    // The first part goes within the call itself, the others at about 0.3, 0.6, 0.9 and 1.2 s. The
    // checks at 0.28, 0.32, 1.14 and 1.3 s fall on either side of those moments.
    bridge->Crumble();
    EXPECT_EQ(fallen(), 1);
    Step(14);  // 0.28 s
    EXPECT_EQ(fallen(), 1);
    Step(2);
    EXPECT_EQ(fallen(), 2);
    Step(41);  // 1.14 s after the call
    EXPECT_EQ(fallen(), 4);
    Step(8);  // 1.3 s: the last part went at 1.2 s, give or take the frames its waits began on
    EXPECT_EQ(fallen(), 5);
    EXPECT_LT(bridge->m_BridgeParts[0]->transform()->position().y, -1);  // free, it falls
}

TEST_F(BridgeTest, LevellerSinksItsBlocksAtGenerationAndRaisesThemOnceWhenActivated) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, 2, 0});
    GameObject* root = GameObject::Create("Leveller");
    root->SetActive(false);
    auto* leveller = root->AddComponent<CubeLeveler>();
    leveller->m_GroundHeight = ground->transform();
    for (float height : {1.0f, 3.0f}) {
        GameObject* block = GameObject::Create("Block");
        block->transform()->SetParent(root->transform());
        // Half the height above the ground at y = 2 makes each block stand on it, with centres at
        // 2.5 and 3.5. Those are the heights the rise must return to.
        block->transform()->SetPosition({0, 2 + height / 2, 5});
        leveller->m_Cubes.emplace_back(block->AddComponent<BoxCollider>());
        block->transform()->SetLocalScale({1, height, 1});
    }
    root->SetActive(true);
    auto heights = [&] {
        std::vector<float> y;
        for (const Ref<Collider>& cube : leveller->m_Cubes) y.push_back(cube->transform()->position().y);
        return y;
    };
    // The sinking waits for this event: the centres go to 2.05 less half the height, 1.55 and
    // 0.55.
    WorldGenerator::OnWorldGenerated.Invoke({});
    std::vector<float> sunk = heights();
    EXPECT_NEAR(sunk[0], 2.05f - 0.5f, 1e-4f);  // tops 0.05 m above the ground
    EXPECT_NEAR(sunk[1], 2.05f - 1.5f, 1e-4f);

    leveller->Activate();
    Step(8);  // 0.16 s of the third of a second the rise takes
    // About half of the rise is done, so the tall block should be near (0.55 + 3.5) / 2 = 2.03.
    EXPECT_NEAR(heights()[1], (sunk[1] + 3.5f) / 2, 0.15f);
    leveller->Activate();  // a second call changes nothing
    // Brings the total to 0.36 s, just past the end of the rise. Had the second call started it
    // over, the blocks would still be short of their places.
    Step(10);
    EXPECT_EQ(heights(), (std::vector<float>{2.5f, 3.5f}));
}

}  // namespace
