/*
 * Runs tweens on a headless engine, a counted number of frames at a time, and checks values,
 * handles and callbacks in between. Most tests start a tween, call RunFrames and then read a
 * transform or a variable that the tween's setter wrote. The counts rest on a step of 1/60 s, so
 * 30 frames are half a second, and many tests stop one frame early to pin the exact frame in which
 * a tween ends. Tweens advance inside RunFrames, so settings chained onto a new tween apply before
 * its first step. The ease functions are also tested directly, without an engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"

namespace {

// Compares each axis separately, so a failure shows which coordinate is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A headless engine with one object to tween and a float the value tweens drive.
class TweenTest : public ::testing::Test {
protected:
    // The start value comes from the getter, so a test that reuses m_Value must reset it before
    // the tween begins. The lambdas hold this, so the tween must not be advanced after the fixture
    // is gone. With a null target it belongs to no object.
    Tween TweenValue(float end, float duration) {
        return DOTween::To(
            nullptr, [this] { return m_Value; }, [this](float v) { m_Value = v; }, end, duration);
    }

    // Must stay ahead of m_Transform: members are initialised in declaration order, and the engine
    // has to exist when the object is created.
    Engine m_Engine;
    Transform* m_Transform = GameObject::Create("Box")->transform();
    float m_Value = 0;
};

TEST_F(TweenTest, EveryKindEndsOnItsEndValueInTheFrameItsDurationRunsOut) {
    // Turning what was tweened into a vector through read lets positions, scales and rotations
    // share one comparison. Rotations are read as the direction that the forward axis points in,
    // because a quaternion and its negative stand for the same rotation and would not compare
    // equal.
    struct Case {
        const char* what;
        std::function<Tween(Transform*)> start;
        std::function<Vector3(Transform*)> read;
        Vector3 end;
    };
    const Vector3 end(3, -2, 7);
    auto position = [](Transform* t) { return t->position(); };
    auto localPosition = [](Transform* t) { return t->localPosition(); };
    auto scale = [](Transform* t) { return t->localScale(); };
    const Case cases[] = {
        {"DOMove", [&](Transform* t) { return DOMove(t, end, 0.5f); }, position, end},
        {"DOLocalMove", [&](Transform* t) { return DOLocalMove(t, end, 0.5f); }, localPosition, end},
        {"DOScale", [&](Transform* t) { return DOScale(t, end, 0.5f); }, scale, end},
        {"DOScale uniform", [](Transform* t) { return DOScale(t, 0.0f, 0.5f); }, scale, Vector3(0)},
        {"DOLocalRotate", [](Transform* t) { return DOLocalRotate(t, Vector3(30, 200, 10), 0.5f); },
         [](Transform* t) { return t->localRotation() * Vector3(0, 0, 1); },
         Quat::Euler(30, 200, 10) * Vector3(0, 0, 1)},
        {"DORotate", [](Transform* t) { return DORotate(t, Vector3(0, 90, 0), 0.5f); },
         [](Transform* t) { return t->forward(); }, Vector3(1, 0, 0)},
        {"DOTween::To a vector",
         [&](Transform* t) {
             return DOTween::To(
                 t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, 0.5f);
         },
         localPosition, end},
    };
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("Parent");
        // The offset parent keeps world and local space apart: world (3, -2, 7) is local (-7, -2,
        // 7) here, so a tween that wrote to the wrong space would miss its end.
        parent->transform()->SetPosition(Vector3(10, 0, 0));
        Transform* t = GameObject::Create(c.what)->transform();
        t->SetParent(parent->transform(), false);
        const Tween tween = c.start(t);
        m_Engine.RunFrames(29);
        EXPECT_TRUE(tween.IsActive()) << c.what;
        // The default ease leaves 1/900 of the way after 29 of 30 frames. For the 90 degree turn
        // that is still about 0.0017, above the limit, so ending a frame early would be noticed.
        EXPECT_GT(glm::length(c.read(t) - c.end), 1e-3f) << c.what;
        m_Engine.RunFrames(1);
        EXPECT_FALSE(tween.IsActive()) << c.what;
        ExpectNear(c.read(t), c.end);
    }
}

TEST_F(TweenTest, EaseShapesTheProgressAndOutQuadIsTheDefault) {
    struct Case {
        const char* what;
        std::function<void(Tween)> configure;
        float atHalfTime;
    };
    // An Out ease mirrors its In ease: at half time InQuad gives 0.5 * 0.5 = 0.25 and OutQuad
    // gives 1 - 0.25 = 0.75. The first case sets nothing and so shows which ease is the default.
    const Case cases[] = {
        {"no ease set", [](Tween) {}, 0.75f},
        {"Linear", [](Tween t) { t.SetEase(Ease::Linear); }, 0.5f},
        {"InQuad", [](Tween t) { t.SetEase(Ease::InQuad); }, 0.25f},
        {"InCubic", [](Tween t) { t.SetEase(Ease::InCubic); }, 0.125f},
        {"OutCubic", [](Tween t) { t.SetEase(Ease::OutCubic); }, 0.875f},
        {"InOutSine", [](Tween t) { t.SetEase(Ease::InOutSine); }, 0.5f},
    };
    for (const Case& c : cases) {
        m_Value = 0;
        // A Tween is a handle, so setting the ease on the copy passed by value still changes the
        // running tween.
        c.configure(TweenValue(1, 1));
        m_Engine.RunFrames(30);
        EXPECT_NEAR(m_Value, c.atHalfTime, 1e-4f) << c.what;
        m_Engine.RunFrames(30);
        // Exact equality on purpose: the last step must write the end value itself, not a rounded
        // blend close to it.
        EXPECT_EQ(m_Value, 1.0f) << c.what;
    }
}

TEST(EaseTest, EveryEaseStartsAtZeroAndLandsExactlyOnOne) {
    // Walks the enum by number, so an ease placed outside Linear to InOutBounce would not be
    // covered.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        EXPECT_EQ(EvaluateEase(Ease(e), 0), 0.0f) << e;
        EXPECT_EQ(EvaluateEase(Ease(e), 1), 1.0f) << e;
        // Points just inside both ends catch a curve that jumps there, which exact results at 0
        // and 1 alone could hide.
        EXPECT_NEAR(EvaluateEase(Ease(e), 1e-4f), 0.0f, 0.02f) << e;
        EXPECT_NEAR(EvaluateEase(Ease(e), 1 - 1e-4f), 1.0f, 0.02f) << e;
    }
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The InOut eases join two scaled halves: InOutQuad gives 2 * 0.25 * 0.25 = 0.125 at a quarter
    // and 1 - 0.125 = 0.875 at three quarters. InBack mirrors OutBack, so their values at one half
    // add up to 1.
    const Case cases[] = {
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots past the end before settling
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << int(c.ease);
}

TEST_F(TweenTest, ColourTweenBlendsEveryChannelAlphaIncluded) {
    Color color = Color::red;
    DOTween::To(
        nullptr, [&] { return color; }, [&](Color c) { color = c; }, Color{0, 0, 1, 0}, 1)
        .SetEase(Ease::Linear);
    // Halfway from opaque red to transparent blue, red, blue and alpha all stand at 0.5 while
    // green stays at 0.
    m_Engine.RunFrames(30);
    EXPECT_NEAR(color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(color.g, 0.0f, 1e-4f);
    EXPECT_NEAR(color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(color.a, 0.5f, 1e-4f);
    m_Engine.RunFrames(30);
    EXPECT_EQ(color, (Color{0, 0, 1, 0}));
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItRunsOut) {
    const Tween tween = DOMove(m_Transform, Vector3(10, 0, 0), 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    m_Engine.RunFrames(15);
    ExpectNear(m_Transform->position(), Vector3(0));
    m_Transform->SetPosition(Vector3(2, 0, 0));  // moved during the delay: the tween starts from here
    // The first 15 frames use up the delay and the next 15 are half of the move, so x is 2 + (10 -
    // 2) * 0.5 = 6. A start value read at creation would give 5 instead.
    m_Engine.RunFrames(15 + 15);
    ExpectNear(m_Transform->position(), Vector3(6, 0, 0));
    // Brings the total to 59 frames, one short of the delay and duration together.
    m_Engine.RunFrames(14);
    EXPECT_TRUE(tween.IsActive());
    m_Engine.RunFrames(1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(m_Transform->position(), Vector3(10, 0, 0));
}

TEST_F(TweenTest, OnCompleteRunsExactlyOnceAndAnEndedHandleIsInert) {
    int calls = 0;
    const Tween tween = TweenValue(1, 0.5f).OnComplete([&] { ++calls; });
    m_Engine.RunFrames(29);
    EXPECT_EQ(calls, 0);
    m_Engine.RunFrames(1);
    EXPECT_EQ(calls, 1);
    m_Engine.RunFrames(30);
    tween.Kill(true);
    // Every call in this chain must do nothing on an ended tween yet still return a handle to
    // chain on. Adding 10 rather than 1 would make a callback attached too late easy to tell from
    // a repeated first one.
    tween.SetDelay(1).SetEase(Ease::Linear).OnComplete([&] { calls += 10; }).Kill(true);
    m_Engine.RunFrames(30);
    EXPECT_EQ(calls, 1);
    // A default-constructed handle refers to no tween and must be just as harmless to ask.
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    struct Case {
        const char* what;
        float delay;
        bool complete;
        float expectedValue;  // right after the kill and for ever after
        int expectedCalls;
    };
    // The kill comes after 15 frames, a quarter of the linear one-second tween, hence 0.25. With a
    // delay of 1 the value has not moved by then, but completing still jumps to the end and runs
    // the callback.
    const Case cases[] = {
        {"running, not completed: stays where it is", 0, false, 0.25f, 0},
        {"running, completed: jumps to the end", 0, true, 1, 1},
        {"still in its delay, not completed: never moves", 1, false, 0, 0},
        {"still in its delay, completed: jumps to the end", 1, true, 1, 1},
    };
    for (const Case& c : cases) {
        m_Value = 0;
        int calls = 0;
        const Tween tween = TweenValue(1, 1).SetEase(Ease::Linear).SetDelay(c.delay).OnComplete([&] { ++calls; });
        m_Engine.RunFrames(15);
        tween.Kill(c.complete);
        EXPECT_FALSE(tween.IsActive()) << c.what;
        EXPECT_NEAR(m_Value, c.expectedValue, 1e-5f) << c.what;
        // Two seconds cover the longest delay plus the duration, so a tween that was not really
        // ended would move the value or call back by now.
        m_Engine.RunFrames(120);
        EXPECT_NEAR(m_Value, c.expectedValue, 1e-5f) << c.what;
        EXPECT_EQ(calls, c.expectedCalls) << c.what;
    }
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform* other = GameObject::Create("Other")->transform();
    int calls = 0;
    // The transform helpers register the transform as the tween's target, which is what the kill
    // by target below looks for.
    DOMove(m_Transform, Vector3(1, 0, 0), 1).OnComplete([&] { ++calls; });
    DOScale(m_Transform, 2.0f, 1).OnComplete([&] { ++calls; });
    const Tween untouched = DOMove(other, Vector3(1, 0, 0), 1);
    m_Engine.RunFrames(10);
    // Returns how many tweens it ended. Completing them writes the end values and runs both
    // callbacks before the call returns, so no frame is needed before the checks.
    EXPECT_EQ(DOTween::Kill(m_Transform, true), 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m_Transform->position(), Vector3(1, 0, 0));
    EXPECT_EQ(m_Transform->localScale(), Vector3(2));
    EXPECT_TRUE(untouched.IsActive());
    EXPECT_EQ(DOKill(other), 1);
    EXPECT_FALSE(untouched.IsActive());
    // Both tweens have already ended, so they no longer count, even though no frame has run since.
    EXPECT_EQ(DOKill(m_Transform), 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    Time::SetTimeScale(0);
    float unscaled = 0;
    const Tween scaledTween = TweenValue(1, 0.5f);
    // Passing true to SetUpdate makes the tween follow real time instead of scaled time.
    const Tween unscaledTween = DOTween::To(
                                    nullptr, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 0.5f)
                                    .SetUpdate(true);
    int realtimeCalls = 0;
    int gameTimeCalls = 0;
    // A delayed call ignores the time scale unless its last argument is false, the opposite of a
    // plain tween's default.
    DOTween::DelayedCall(0.5f, [&] { ++realtimeCalls; });
    DOTween::DelayedCall(
        0.5f, [&] { ++gameTimeCalls; }, false);
    m_Engine.RunFrames(30);
    EXPECT_EQ(m_Value, 0.0f);
    EXPECT_TRUE(scaledTween.IsActive());
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(unscaledTween.IsActive());
    EXPECT_EQ(realtimeCalls, 1);
    EXPECT_EQ(gameTimeCalls, 0);

    Time::SetTimeScale(0.5f);  // half speed: the 0.5 s tween needs a second of frames
    // At half speed 59 frames give about 0.492 s of game time, just short of the tween's end.
    m_Engine.RunFrames(59);
    EXPECT_TRUE(scaledTween.IsActive());
    m_Engine.RunFrames(1);
    EXPECT_FALSE(scaledTween.IsActive());
    EXPECT_EQ(gameTimeCalls, 1);
}

TEST_F(TweenTest, DelayedCallRunsOnceWhenItsTimeComesOrWhenCompletedEarly) {
    std::vector<std::string> log;
    DOTween::DelayedCall(0, [&] { log.push_back("next update"); });
    DOTween::DelayedCall(0.25f, [&] { log.push_back("after 0.25 s"); });
    const Tween early = DOTween::DelayedCall(5, [&] { log.push_back("completed early"); });
    const Tween dropped = DOTween::DelayedCall(5, [&] { log.push_back("dropped"); });
    m_Engine.RunFrames(1);
    EXPECT_EQ(log, std::vector<std::string>{"next update"});
    // Together with the first frame this makes 15 frames, exactly 0.25 s.
    m_Engine.RunFrames(14);
    EXPECT_EQ(log.back(), "after 0.25 s");
    // Completing runs the callback at once, while a plain Kill drops it. The 600 frames that
    // follow last 10 s, well past both 5 s delays, to show that neither call fires later.
    early.Kill(true);
    dropped.Kill();
    m_Engine.RunFrames(600);
    EXPECT_EQ(log, (std::vector<std::string>{"next update", "after 0.25 s", "completed early"}));
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensWithoutTheirCallbacks) {
    int calls = 0;
    const Tween move = DOMove(m_Transform, Vector3(5, 0, 0), 0.5f).OnComplete([&] { ++calls; });
    GameObject* holder = GameObject::Create("Holder");
    Transform* held = holder->transform();
    const Tween value = DOTween::To(
                            held, [held] { return held->localScale().x; },
                            [held](float v) { held->SetLocalScale(Vector3(v)); }, 3, 0.5f)
                            .OnComplete([&] { ++calls; });
    // The target here is the game object, while the value tween above targets its transform. Both
    // must end with the holder.
    const Tween call = DOTween::DelayedCall(0.5f, [&] { ++calls; }).SetTarget(holder);
    m_Engine.RunFrames(10);
    // The move is checked only after more frames have run, whereas DestroyImmediate must have
    // ended the holder's tweens by the time it returns.
    Object::Destroy(m_Transform->gameObject());
    Object::DestroyImmediate(holder);
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(call.IsActive());
    // Completing would normally call the setter, which would now write through a pointer to a
    // destroyed transform, so the kill must do nothing.
    value.Kill(true);
    m_Engine.RunFrames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, ShakesWanderWithinTheirStrengthAndReturnToTheStart) {
    struct Case {
        const char* what;
        std::function<Tween(Transform*)> start;
        std::function<float(Transform*)> distanceFromStart;  // metres or degrees
        float strength;
    };
    const Vector3 startPosition(1, 2, 3);
    const Quaternion startRotation = Quat::Euler(10, 20, 30);
    // The second case leaves out the trailing arguments and so fades out; the other two pass false
    // to keep their full strength until the end.
    const Case cases[] = {
        {"position", [](Transform* t) { return DOShakePosition(t, 1, 0.15f, 11, 35, false, false); },
         [&](Transform* t) { return glm::length(t->localPosition() - startPosition); }, 0.15f},
        {"position, fading out", [](Transform* t) { return DOShakePosition(t, 1, 0.5f, 10, 90); },
         [&](Transform* t) { return glm::length(t->localPosition() - startPosition); }, 0.5f},
        {"rotation", [](Transform* t) { return DOShakeRotation(t, 1, 3, 11, 35, false); },
         [&](Transform* t) { return Quat::Angle(t->localRotation(), startRotation); }, 3},
    };
    for (const Case& c : cases) {
        // All cases share one transform, so each must begin from the same pose.
        m_Transform->SetLocalPosition(startPosition);
        m_Transform->SetLocalRotation(startRotation);
        const Tween shake = c.start(m_Transform);
        float widest = 0;
        // The widest swing can fall in any frame, so 59 of the 60 are sampled one by one. It must
        // pass half the strength, to prove real movement, and may exceed the full strength only by
        // a 1% margin.
        for (int frame = 0; frame < 59; ++frame) {
            m_Engine.RunFrames(1);
            widest = std::max(widest, c.distanceFromStart(m_Transform));
        }
        EXPECT_GT(widest, c.strength * 0.5f) << c.what;
        EXPECT_LE(widest, c.strength * 1.01f) << c.what;
        m_Engine.RunFrames(1);
        EXPECT_FALSE(shake.IsActive()) << c.what;
        // The position must return exactly; the rotation is compared as an angle with a small
        // tolerance. Checking both also shows that a shake leaves the other property alone.
        EXPECT_EQ(m_Transform->localPosition(), startPosition) << c.what;
        EXPECT_LT(Quat::Angle(m_Transform->localRotation(), startRotation), 1e-3f) << c.what;
    }
}

TEST_F(TweenTest, ShakeRepeatsForTheSameSeedAndCompletesBackAtTheStart) {
    auto record = [&](int seed) {
        // The shake takes its directions from the shared random generator, so the seed has to be
        // set before it starts.
        Random::InitState(seed);
        m_Transform->SetLocalPosition(Vector3(0));
        const Tween shake = DOShakePosition(m_Transform, 0.5f, 1, 10, 90, true);
        std::vector<float> path;
        for (int frame = 0; frame < 10; ++frame) {
            m_Engine.RunFrames(1);
            const Vector3 p = m_Transform->localPosition();
            // An ASSERT could not be used here, since it returns without a value and this lambda
            // returns the path.
            EXPECT_EQ(p, glm::round(p)) << "snapping keeps whole coordinates";
            path.insert(path.end(), {p.x, p.y, p.z});
        }
        // Only 10 of the 30 frames have run. Completing a shake must bring it back to where it
        // started, since that is its end value.
        shake.Kill(true);
        EXPECT_EQ(m_Transform->localPosition(), Vector3(0));
        return path;
    };
    // Each call reseeds and resets the position, so it doesn't matter which of the two is
    // evaluated first.
    EXPECT_EQ(record(3), record(3));
}

TEST_F(TweenTest, SnappedMoveKeepsWholeCoordinates) {
    // Snapping applies to the end value too, so the move finishes at 5 and not at 5.4.
    DOMove(m_Transform, Vector3(5.4f, -3, 0), 0.5f, true);
    for (int frame = 0; frame < 30; ++frame) {
        m_Engine.RunFrames(1);
        EXPECT_EQ(m_Transform->position(), glm::round(m_Transform->position()));
    }
    EXPECT_EQ(m_Transform->position(), Vector3(5, -3, 0));
}

TEST_F(TweenTest, RotationsTurnTheShortestWayRound) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float midwayY;
    };
    // From 350 to 10 the short way is +20, passing 0 at half time. From 10 to -30 it is -40, with
    // its middle at -10, which is the same as 350.
    const Case cases[] = {
        {Vector3(0, 0, 0), Vector3(0, 270, 0), 315},  // −90 rather than +270
        {Vector3(0, 350, 0), Vector3(0, 10, 0), 0},
        {Vector3(0, 10, 0), Vector3(0, -30, 0), 350},
        {Vector3(0, 0, 0), Vector3(0, 120, 0), 60},
    };
    for (const Case& c : cases) {
        m_Transform->SetLocalEulerAngles(c.from);
        DOLocalRotate(m_Transform, c.to, 1).SetEase(Ease::Linear);
        m_Engine.RunFrames(30);
        // DeltaAngle wraps the difference, so an angle of 359.999 counts as close to 0.
        EXPECT_NEAR(Mathf::DeltaAngle(m_Transform->localEulerAngles().y, c.midwayY), 0, 1e-2f) << c.to.y;
        // Lets the tween finish, so it can't keep turning the transform during the next case.
        m_Engine.RunFrames(30);
    }
}

TEST_F(TweenTest, TweensAdvanceAfterUpdateAndBeforeLateUpdate) {
    // Update notes the value before it starts the tween, and LateUpdate notes it again in the same
    // frame. Seeing 0 and then 1/60 proves that tweens step between the two, and that one begun in
    // Update takes its first step in that frame.
    struct Probe final : public Component {
        void Update() override {
            m_SeenInUpdate = m_Value;
            // The exchange sets the flag and returns its old value, so the tween starts on the
            // first Update only.
            if (std::exchange(m_Begun, true)) return;
            auto getter = [this] { return m_Value; };
            auto setter = [this](float v) { m_Value = v; };
            DOTween::To(this, getter, setter, 1, 1).SetEase(Ease::Linear);
        }
        void LateUpdate() override { m_SeenInLateUpdate = m_Value; }
        bool m_Begun = false;
        // The -1 shows up in the checks if Update or LateUpdate was never called.
        float m_Value = 0, m_SeenInUpdate = -1, m_SeenInLateUpdate = -1;
    };
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    m_Engine.RunFrames(1);
    EXPECT_EQ(probe->m_SeenInUpdate, 0.0f);
    EXPECT_NEAR(probe->m_SeenInLateUpdate, 1.0f / 60, 1e-6f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheUpdate) {
    std::vector<std::string> log;
    // Declared up front because the callbacks capture these handles by reference and use them
    // later, once they have been assigned. They must outlive the frames run below.
    Tween victim;
    Tween selfKilling;
    Tween chained;
    // A: completes first, kills B (due the same frame) and chains a new move of the same transform.
    DOMove(m_Transform, Vector3(1, 0, 0), 0.5f).OnComplete([&] {
        log.push_back("A");
        victim.Kill();
        chained = DOMove(m_Transform, Vector3(2, 0, 0), 0.5f).OnComplete([&] { log.push_back("chained"); });
        // The new tweens are added while A's callback is still running, so the update must cope
        // with its storage growing under it.
        for (int i = 0; i < 200; ++i) TweenValue(float(i), 1);  // grows the pool mid-update
    });
    victim = DOScale(m_Transform, 2.0f, 0.5f).OnComplete([&] { log.push_back("B"); });
    // C kills itself from its own setter, completing, and then completes every tween of the transform from its
    // last write, before its own callback runs.
    selfKilling = DOTween::To(
                      nullptr, [] { return 0.0f; },
                      [&](float) {
                          // This runs inside C's own setter, so the kill must cope with being
                          // called from the tween it ends. The next line completes the chained
                          // move, which is why its entry comes before C in the log.
                          selfKilling.Kill(true);
                          DOTween::Kill(m_Transform, true);
                      },
                      1, 1)
                      .OnComplete([&] { log.push_back("C"); })
                      .SetDelay(0.6f);
    m_Engine.RunFrames(30);
    EXPECT_EQ(log, std::vector<std::string>{"A"});
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(chained.IsActive());
    EXPECT_EQ(m_Transform->position(), Vector3(1, 0, 0));  // the chained move has not moved yet
    // Frame 36 is where C's 0.6 s delay runs out. The chained move would not be due until frame
    // 60, so finding it finished here shows that C completed it.
    m_Engine.RunFrames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "chained", "C"}));
    EXPECT_EQ(m_Transform->position(), Vector3(2, 0, 0));
}

TEST_F(TweenTest, StaleHandleNeverReachesANewerTweenInTheSameSlot) {
    const Tween old = TweenValue(1, 1);
    old.Kill();
    m_Engine.RunFrames(1);  // frees the slot
    const Tween newer = TweenValue(1, 1);
    // The old handle may name the same slot as the newer tween, so both calls must see that it is
    // out of date. If the delay got through, m_Value would still be 0 after the 60 frames.
    old.Kill();
    old.SetDelay(5);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(newer.IsActive());
    EXPECT_FALSE(old == newer);
    m_Engine.RunFrames(60);
    EXPECT_EQ(m_Value, 1.0f);
}

TEST_F(TweenTest, BadArgumentsLogOneErrorAndNeverCrash) {
    struct Case {
        const char* what;
        std::function<Tween()> call;
        const char* message;
        // Some mistakes stop the tween from being created, such as a null transform or an empty
        // getter. A negative duration or delay is logged, but the tween still starts.
        bool startsTween;
    };
    const Case cases[] = {
        {"null transform", [] { return DOMove(nullptr, Vector3(1), 1); }, "DOMove: transform is null", false},
        {"null shake target", [] { return DOShakeRotation(nullptr, 1); }, "DOShakeRotation: transform is null", false},
        {"negative duration", [this] { return DOScale(m_Transform, 2.0f, -1); }, "DOScale: duration must be zero",
         true},
        {"empty getter",
         [] {
             return DOTween::To(
                 nullptr, {}, [](float) {}, 1, 1);
         },
         "DOTween::To: getter is empty", false},
        {"empty callback", [] { return DOTween::DelayedCall(1, {}); }, "DOTween::DelayedCall: callback is empty",
         false},
        {"negative delay", [this] { return TweenValue(1, 1).SetDelay(-2); }, "Tween::SetDelay: seconds must be zero",
         true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps earlier messages out of the counts.
        LogCapture capture;
        const Tween tween = c.call();
        EXPECT_EQ(capture.entries().size(), 1u) << c.what;
        EXPECT_EQ(capture.Count(LogLevel::Error, c.message), 1) << c.what;
        EXPECT_EQ(tween.IsActive(), c.startsTween) << c.what;
        // One second plus a frame is enough for the cases that did start a tween to end, so a bad
        // duration or delay can't leave one running.
        m_Engine.RunFrames(61);
        EXPECT_FALSE(tween.IsActive()) << c.what;
    }
    LogCapture capture;
    DOTween::SetTweensCapacity(-1, 100);
    EXPECT_EQ(capture.Count(LogLevel::Error, "DOTween::SetTweensCapacity: tweenersCapacity must be zero or more"), 1);
    // A valid capacity logs nothing, so the total stays at the one error from the call before.
    DOTween::SetTweensCapacity(500, 100);
    EXPECT_EQ(capture.entries().size(), 1u);
}

}  // namespace
