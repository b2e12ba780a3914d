/*
 * Checks that LegSkeleton turns a three-bone chain so that its foot meets the foothold chosen by
 * LegStep. SetUp builds a body with a LegStepper, a leg carrying the LegStep and LegSkeleton, and
 * a separate bone chain under the same body. Tests hand the bones over with SetBones and run a
 * frame, in which the stepper plants the foot and the skeleton bends the chain to it. They then
 * compare bone positions with the foothold, or rotations with the rest pose.
 */
#include "platform/legs/LegSkeleton.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegStep.h"
#include "platform/legs/LegStepper.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/render/Watched.h"

namespace {

// Compares axis by axis, so a failure names the axis that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A body at (0, 1, 0) with one leg whose foot rests at `rest`, on the plane y = 0, and a visual
// chain of bones 0.6 long each sticking straight out along +X from a hip at (0.3, 1, 0).
class LegSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetPosition({0, 1, 0});
        m_Stepper = body->AddComponent<LegStepper>();
        // A flat floor at y = 0. It answers when the origin is on or above the floor and within
        // maxDistance, and the hit distance is then simply origin.y.
        m_Stepper->SetFloorProbe([](const Vector3& origin, const Vector3&, float maxDistance, int) {
            return origin.y >= 0 && origin.y <= maxDistance
                       ? std::optional<FloorHit>(FloorHit{{origin.x, 0, origin.z}, Vec3::up, origin.y})
                       : std::nullopt;
        });
        GameObject* leg = Child("Leg", body->transform(), {0, 0, 0});
        m_Step = leg->AddComponent<LegStep>();
        // Relative to the body: with the body at (0, 1, 0), the foot rests at (0.7, 0, 0.2) in the
        // world.
        m_Step->SetRestPoint({0.7f, -1, 0.2f});
        m_Skeleton = leg->AddComponent<LegSkeleton>();
        m_Hip = Child("Hip", body->transform(), {0.3f, 0, 0})->transform();
        m_Knee = Child("Knee", m_Hip, {0.6f, 0, 0})->transform();
        m_Foot = Child("Foot", m_Knee, {0.6f, 0, 0})->transform();
    }
    // The position is an offset from the parent, so the knee lies at x = 0.9 and the foot at x =
    // 1.5 in the world.
    static GameObject* Child(const char* name, Transform* parent, const Vector3& local) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(parent, false);
        child->transform()->SetLocalPosition(local);
        return child;
    }

    Engine m_Engine;
    Watched m_Watched{m_Engine};  // so the bones are posed, as under a window
    LegStepper* m_Stepper = nullptr;
    LegStep* m_Step = nullptr;
    LegSkeleton* m_Skeleton = nullptr;
    Transform *m_Hip = nullptr, *m_Knee = nullptr, *m_Foot = nullptr;
};

TEST_F(LegSkeletonTest, BendsTheKneeUpAndOutSoTheFootReachesItsFoothold) {
    m_Skeleton->SetBones({m_Hip, m_Knee, m_Foot});
    m_Engine.Frame(0.02f);
    ASSERT_TRUE(m_Step->isGrounded());
    Vector3 foothold = m_Step->footPosition();
    ExpectNear(foothold, {0.7f, 0, 0.2f}, 1e-5f);
    ExpectNear(m_Foot->position(), foothold, 1e-3f);
    // The hip is sqrt(0.4² + 1² + 0.2²) ≈ 1.10 from the foothold and the bones reach 1.2, so the
    // knee has to bend. Bending must only rotate the bones, never stretch them.
    EXPECT_NEAR(Vec3::Distance(m_Hip->position(), m_Knee->position()), 0.6f, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(m_Knee->position(), m_Foot->position()), 0.6f, 1e-4f);
    // A chain could also reach the foothold with its knee bent down or inwards, so the knee must
    // lie above and outside the middle of the hip-to-foot line.
    Vector3 middle = (m_Hip->position() + foothold) * 0.5f;
    EXPECT_GT(m_Knee->position().y, middle.y);
    EXPECT_GT(m_Knee->position().x, middle.x);
}

TEST_F(LegSkeletonTest, PointsStraightAtAFootOutOfReach) {
    m_Skeleton->SetBones({m_Hip, m_Knee, m_Foot});
    m_Step->SetRestPoint({3, -1, 0});
    // The rest point has just moved, so the foot is planted anew before the frame.
    m_Stepper->Reset();
    m_Engine.Frame(0.02f);
    Vector3 direction = Vec3::Normalized(m_Step->footPosition() - m_Hip->position());
    // The target is about 2.9 from the hip, while two bones of 0.6 reach 1.2, so the foot stops at
    // 1.2 along that direction.
    ExpectNear(m_Foot->position(), m_Hip->position() + direction * 1.2f, 1e-3f);
}

TEST_F(LegSkeletonTest, ResetRestoresTheRestPose) {
    // Tilted before the bones are handed over, so that the rest pose differs from identity and a
    // Reset that merely zeroed rotations would fail.
    m_Knee->SetLocalRotation(Quat::Euler(0, 0, 10));
    m_Skeleton->SetBones({m_Hip, m_Knee, m_Foot});
    m_Engine.Frame(0.02f);
    // Shows that the frame did turn the knee; otherwise the checks after Reset would prove
    // nothing.
    EXPECT_GT(Quat::Angle(m_Knee->localRotation(), Quat::Euler(0, 0, 10)), 1.0f);
    m_Skeleton->Reset();
    EXPECT_LT(Quat::Angle(m_Hip->localRotation(), Quat::identity), 1e-3f);
    EXPECT_LT(Quat::Angle(m_Knee->localRotation(), Quat::Euler(0, 0, 10)), 1e-3f);
}

TEST_F(LegSkeletonTest, ReplacedBonesAreTheOnesBent) {
    m_Skeleton->SetBones({m_Hip, m_Knee, m_Foot});
    // The second chain points along +Z, so it cannot meet the foothold without being turned.
    Transform* hip2 = Child("Hip2", m_Stepper->transform(), {0.3f, 0, 0.2f})->transform();
    Transform* knee2 = Child("Knee2", hip2, {0, 0, 0.6f})->transform();
    Transform* foot2 = Child("Foot2", knee2, {0, 0, 0.6f})->transform();
    m_Skeleton->SetBones({hip2, knee2, foot2});
    m_Engine.Frame(0.02f);
    ASSERT_EQ(m_Skeleton->bones().size(), 3u);
    EXPECT_EQ(m_Skeleton->bones()[0].get(), hip2);
    ExpectNear(foot2->position(), m_Step->footPosition(), 1e-3f);
    // The first chain was replaced before any frame ran, so its hip must still be unturned.
    EXPECT_LT(Quat::Angle(m_Hip->localRotation(), Quat::identity), 1e-3f);
}

TEST_F(LegSkeletonTest, BadBoneListsAreReportedAndLeftAlone) {
    struct Case {
        const char* what;
        std::vector<Transform*> bones;
        const char* error;
    };
    // Null entries are not counted, so three entries with one missing report 2. In the last case
    // the foot follows the hip in the list, but its parent is the knee, so index 1 is named.
    const Case cases[] = {
        {"two bones", {m_Hip, m_Knee}, "LegSkeleton 'Leg': m_Bones needs 3 bones (hip, knee, foot), has 2"},
        {"a missing bone",
         {m_Hip, nullptr, m_Foot},
         "LegSkeleton 'Leg': m_Bones needs 3 bones (hip, knee, foot), has 2"},
        {"four bones",
         {m_Hip, m_Knee, m_Foot, m_Foot},
         "LegSkeleton 'Leg': m_Bones needs 3 bones (hip, knee, foot), has 4"},
        {"not a chain",
         {m_Hip, m_Foot, m_Knee},
         "LegSkeleton 'Leg': m_Bones[1] 'Foot' is not a child of the bone before it"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        m_Skeleton->SetBones(c.bones);
        m_Engine.Frame(0.02f);
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << c.what;
        // SetBones and the frame together log this one entry and nothing else, and the hip stays
        // unturned.
        EXPECT_EQ(log.entries().size(), 1u) << c.what;
        EXPECT_LT(Quat::Angle(m_Hip->localRotation(), Quat::identity), 1e-3f) << c.what;
    }
}

}  // namespace
