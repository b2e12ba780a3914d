/*
 * Checks the race camera rig and the switch that turns the camera's depth texture on and off. The
 * fixture builds a racer and a fully wired rig, then runs frames at 60 per second while holding
 * the racer's body at a chosen speed. From that speed follow the rig's position, the field of view
 * and the speed effect, which the tests read back after giving the tweens time to end. The depth
 * tests use no rig, just a camera in an engine of their own.
 */
#include "game/presentation/MainCamera.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/flow/FSMManager.h"
#include "game/obstacles/DepthActivator.h"
#include "game/presentation/DepthDisableCamera.h"
#include "game/racers/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace {
// Together with the racer's start this sets the follow offset: the rig stays 9 above and 10 behind
// the body.
constexpr Vector3 c_RigStart{0, 10, -10};
constexpr Vector3 c_RacerStart{0, 1, 0};

/// A rig (pivot, inner camera, three speed effects at 5, 10 and 15 m/s, three camera points and a finish
/// point) and a racer whose body floats without gravity at the speed the test gives it.
class MainCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* racer = GameObject::Create("Racer");
        m_Racer = racer->AddComponent<PlayerController>();
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(racer->transform(), false);
        body->transform()->SetPosition(c_RacerStart);
        m_Body = body->AddComponent<Rigidbody>();
        m_Body->SetUseGravity(false);
        m_Racer->m_Body = body->transform();
        m_Racer->m_RB = m_Body;

        GameObject* rig = GameObject::Create("Rig");
        // Kept inactive until all fields are filled, so the rig does not wake half wired.
        rig->SetActive(false);
        rig->transform()->SetPosition(c_RigStart);
        m_Rig = rig->AddComponent<MainCamera>();
        Transform* pivot = Child(rig, "ShakePivot");
        m_Camera = Child(pivot->gameObject(), "Camera")->gameObject()->AddComponent<Camera>();
        m_Rig->m_ShakePivot = pivot;
        m_Rig->m_MinMaxFOV = {60, 80};
        m_Rig->m_MaxVelocity = 20;
        // A straight line from (0, 0) to (1, 1), so the field of view grows evenly with speed: 10
        // of 20 m/s gives 60 + 0.5 × 20 = 70.
        m_Rig->m_FOVCurve = AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
        m_Rig->m_FOVOffset = {0, 0, 4};
        m_Rig->m_TransitionTime = 0.2f;
        m_Rig->m_VelocityFXs.clear();
        for (float threshold : {5.f, 10.f, 15.f}) {
            auto* fx = Child(m_Camera->gameObject(), "Speed")->gameObject()->AddComponent<ParticleSystem>();
            // Otherwise the effects would start with the rig and PlayingEffect would report one
            // before any speed was reached.
            fx->main().playOnAwake = false;
            m_Rig->m_VelocityFXs.push_back({fx, threshold});
        }
        // The points are 3 apart in height, so the camera's local y tells which one is in use: y =
        // 3 × index.
        for (float height : {0.f, 3.f, 6.f}) {
            Transform* point = Child(rig, "Point");
            point->SetLocalPosition({0, height, 0});
            m_Rig->m_AlternativeCameraPoints.push_back(point);
        }
        m_Finish = Child(rig, "Finish");
        // The finish point lies off to the side, while the camera points have x = 0, so x alone
        // tells whether the finish view was taken.
        m_Finish->SetLocalPosition({-5, 4, -6});
        m_Finish->SetLocalEulerAngles({20, 0, 0});
        m_Rig->m_FinishCameraPoint = m_Finish;
        rig->SetActive(true);
    }

    static Transform* Child(GameObject* parent, const char* name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child->transform();
    }

    /// Runs that many seconds of frames with the body held at the forward speed.
    void Race(float forwardSpeed, float seconds) {
        // The velocity is set again before each frame, so nothing that changes it during a frame
        // can build up.
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            m_Body->SetVelocity({0, 0, forwardSpeed});
            m_Engine.RunFrames(1);
        }
    }

    // Index of the first effect playing, or −1 when none is.
    int PlayingEffect() const {
        for (size_t i = 0; i < m_Rig->m_VelocityFXs.size(); ++i)
            if (m_Rig->m_VelocityFXs[i].m_FX->isPlaying()) return int(i);
        return -1;
    }

    Engine m_Engine;
    PlayerController* m_Racer = nullptr;
    Rigidbody* m_Body = nullptr;
    MainCamera* m_Rig = nullptr;
    Camera* m_Camera = nullptr;
    Transform* m_Finish = nullptr;
};

TEST_F(MainCameraTest, FollowsWithTheFirstOffsetAndAFieldOfViewThatTrailsTheSpeed) {
    m_Rig->SetTarget(m_Racer);
    // Four seconds are long enough for the lag to settle. The body is then near z = 40, the goal
    // at 40 − 10 + 2 = 32 and the rig at about 29.5.
    Race(10, 4);
    // Half speed on a straight curve: halfway between the fields of view, and the follow goal is half the
    // full-speed displacement ahead of the first offset (point 0 is selected).
    EXPECT_NEAR(m_Camera->fieldOfView(), 70, 0.01f);
    const Vector3 goal = m_Racer->m_Body->position() - (c_RacerStart - c_RigStart) + Vector3(0, 0, 2);
    // The lag of a first-order chase at 10 m/s with stiffness 4: 2.5 m behind the goal.
    EXPECT_NEAR(m_Rig->transform()->position().z, goal.z - 10.f / 4, 0.2f);
    EXPECT_NEAR(m_Rig->transform()->position().y, goal.y, 0.01f);

    // A later racer is followed with the same offset.
    m_Rig->SetCameraPointIndex(1);
    // It shares the body, which has moved far from its start by now. An offset measured afresh for
    // this racer would keep the rig's present distance instead of the original 10.
    auto later = GameObject::Create("Later")->AddComponent<PlayerController>();
    later->m_Body = m_Racer->m_Body;
    later->m_RB = m_Body;
    m_Rig->SetTarget(later);
    Race(0, 5);
    // At rest, and with point 1 the full-speed displacement would not count anyway.
    EXPECT_NEAR(m_Camera->fieldOfView(), 60, 0.01f);
    EXPECT_NEAR(m_Rig->transform()->position().z, (m_Racer->m_Body->position() - (c_RacerStart - c_RigStart)).z, 0.05f);
}

TEST_F(MainCameraTest, HoldsStillWithoutALiveTargetAndResumesOnTheNextStep) {
    enum Condition { NoTarget, Dead, Stopped };
    m_Rig->SetTarget(m_Racer);
    Race(0, 0.6f);
    for (Condition condition : {NoTarget, Dead, Stopped}) {
        SCOPED_TRACE(condition);
        m_Rig->SetTarget(condition == NoTarget ? nullptr : m_Racer);
        m_Racer->IsDead = condition == Dead;
        m_Rig->ForceStopFollow = condition == Stopped;
        // Taken before both runs below, so the position must hold through all 1.1 s; the field of
        // view is compared over the second run alone.
        const Vector3 held = m_Rig->transform()->position();
        const int effect = PlayingEffect();
        // The field-of-view tween already running ends; no new one starts.
        Race(12, 0.6f);
        const float fieldOfView = m_Camera->fieldOfView();
        Race(12, 0.5f);
        EXPECT_EQ(m_Rig->transform()->position(), held);
        EXPECT_EQ(m_Camera->fieldOfView(), fieldOfView);
        EXPECT_EQ(PlayingEffect(), effect);

        // All three conditions are lifted, whichever was set, so the rig follows again without
        // being set up anew.
        m_Rig->SetTarget(m_Racer);
        m_Racer->IsDead = false;
        m_Rig->ForceStopFollow = false;
        Race(12, 0.1f);
        EXPECT_NE(m_Rig->transform()->position(), held);
        // 12 m/s is above the thresholds 5 and 10 but not 15, which selects index 1.
        EXPECT_EQ(PlayingEffect(), 1);
        // Stops the effect, so the next condition starts with none playing and an effect started
        // during the hold would show.
        Race(0, 0.1f);
        m_Rig->SetTarget(nullptr);
    }
}

TEST_F(MainCameraTest, TheLastSpeedEffectWhoseThresholdIsBelowTheSpeedPlays) {
    m_Rig->SetTarget(m_Racer);
    struct Case {
        float speed;
        int playing;
    };
    // A threshold equal to the speed is not reached; below every threshold none plays.
    const Case cases[] = {{2, -1}, {7, 0}, {10, 0}, {10.5f, 1}, {30, 2}, {2, -1}, {16, 2}};
    // The cases share one rig, so their order tests the changes as well: from 30 to 2 m/s a
    // playing effect has to stop, and from 2 to 16 the last one starts directly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Race(c.speed, 0.1f);
        EXPECT_EQ(PlayingEffect(), c.playing);
    }
}

TEST_F(MainCameraTest, CameraPointIndexWrapsIntoTheListAndTweensThere) {
    struct Case {
        int value;
        int index;
    };
    // With three points, 9 wraps to 0 and 5 to 2. For −7 the C++ remainder is −1, which has to be
    // raised by 3 to give 2.
    const Case cases[] = {{1, 1}, {9, 0}, {5, 2}, {-1, 2}, {-7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        m_Rig->SetCameraPointIndex(c.value);
        EXPECT_EQ(m_Rig->CameraPointIndex(), c.index);
        // 0.3 s outlasts the transition time of 0.2 s, so the camera has arrived.
        Race(0, 0.3f);
        EXPECT_NEAR(m_Camera->transform()->localPosition().y, 3.f * float(c.index), 0.001f);
    }
}

TEST_F(MainCameraTest, TheFinishViewIsTakenOncePerRaceAndResetRestoresTheAuthoredRig) {
    m_Rig->SetTarget(m_Racer);
    // Stays true to the end of the test, so whether the finish view is taken again depends on the
    // rig's own memory of it.
    m_Racer->HasCrossedFinishLine = true;
    Race(12, 0.5f);
    EXPECT_NEAR(m_Camera->transform()->localPosition().x, -5, 0.001f);
    // The flag stays set: a point chosen meanwhile is not overridden by the finish view again.
    m_Rig->SetCameraPointIndex(2);
    Race(12, 0.5f);
    EXPECT_NEAR(m_Camera->transform()->localPosition().y, 6, 0.001f);
    EXPECT_NEAR(m_Camera->transform()->localPosition().x, 0, 0.001f);

    m_Rig->SetCameraPointIndex(0);
    m_Rig->SetTarget(nullptr);
    // The phase change is raised by hand. No frame runs before the checks, so the reset has to
    // restore the rig at once rather than by a tween.
    FSMManager::onGamePhaseChanged.Invoke(GamePhase::GAME, GamePhase::RESET);
    EXPECT_EQ(m_Rig->transform()->position(), c_RigStart);
    EXPECT_EQ(m_Camera->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(m_Camera->fieldOfView(), 60);

    // The reset has made the finish view available again, and the flag still set triggers it a
    // second time.
    m_Rig->SetTarget(m_Racer);
    Race(12, 0.5f);
    EXPECT_NEAR(m_Camera->transform()->localPosition().x, -5, 0.001f);
}

TEST_F(MainCameraTest, ANewShakeCompletesTheRunningOneFirst) {
    Transform* pivot = m_Rig->m_ShakePivot;
    m_Rig->ShakeScreen(1, false);
    Race(0, 0.2f);
    // Makes sure the first shake has moved the pivot; otherwise the check after the second call
    // would prove nothing.
    ASSERT_NE(pivot->localPosition(), Vector3(0, 0, 0));
    m_Rig->ShakeScreen(1, false);
    // Checked before a frame runs. A second shake begun from a displaced pivot would take that
    // place as its rest position.
    EXPECT_EQ(pivot->localPosition(), Vector3(0, 0, 0));
    Race(0, 1.1f);
    EXPECT_EQ(pivot->localPosition(), Vector3(0, 0, 0));
}

TEST(DepthDisableCameraTest, TheDepthTextureIsOnWhileADepthNeedIsVisible) {
    Engine engine;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    auto* depth = camera->gameObject()->AddComponent<DepthDisableCamera>();
    // Tests the depth bit alone, so other bits in the mode do not matter.
    auto depthOn = [&] { return (camera->depthTextureMode() & c_DepthTextureDepth) != 0; };
    EXPECT_FALSE(depthOn());
    depth->SignalDepthNeed();
    depth->SignalDepthNeed();
    depth->SignalDepthNoNeed();
    EXPECT_TRUE(depthOn());
    // One need is still open, so two of these calls are surplus. The count must stop at 0: at −2,
    // the next need would raise it to −1 and the texture would stay off.
    for (int i = 0; i < 3; ++i) depth->SignalDepthNoNeed();
    EXPECT_EQ(depth->Count(), 0);
    EXPECT_FALSE(depthOn());
    depth->SignalDepthNeed();
    EXPECT_TRUE(depthOn());
}

TEST(DepthDisableCameraTest, AnObstacleNeedingDepthKeepsTheTextureOnWhileItIsSeen) {
    Engine engine;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->gameObject()->AddComponent<DepthDisableCamera>();
    GameObject* obstacle = GameObject::Create("Glass");
    obstacle->AddComponent<MeshRenderer>();
    obstacle->AddComponent<DepthActivator>();
    auto depthOn = [&] { return (camera->depthTextureMode() & c_DepthTextureDepth) != 0; };

    obstacle->transform()->SetPosition({0, 0, 10});
    // Visibility is worked out while a frame runs, so moving the obstacle shows no effect until
    // then.
    engine.RunFrames(1);
    EXPECT_TRUE(depthOn());
    obstacle->transform()->SetPosition({0, 0, -10});  // behind the camera
    engine.RunFrames(1);
    EXPECT_FALSE(depthOn());
}
}  // namespace
