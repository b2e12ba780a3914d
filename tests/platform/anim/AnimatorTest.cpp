/*
 * Plays small hand-written clips through an Animator and checks states, poses and event callbacks
 * frame by frame. The fixture writes two clips and a controller as JSON into a temporary folder,
 * points Resources at it, and builds an object with a child arm, a receiver and an animator. Each
 * test then sets parameters and steps the engine in frames of 0.1 s, so clip times and angles can
 * be worked out by hand.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/AnimationEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

namespace fs = std::filesystem;

namespace {

/// Stands in for a launcher that the push clip calls back.
class PushReceiver : public Component {
public:
    void OnPushed() {
        ++pushed;
        // Keeps the pose seen from inside the callback, which shows whether the curves were
        // applied before the events of the same frame. It needs a child named Arm.
        armAngleAtPush = transform()->Find("Arm")->localEulerAngles().x;
    }
    void StartSlowMo() { ++slowMo; }
    int pushed = 0;
    int slowMo = 0;
    // The starting value of -1 is one the push curve never gives, so a callback that did not run
    // is told apart from an angle of 0.
    float armAngleAtPush = -1;
};

}  // namespace

// The clips name their callbacks as text, and these lines tie that text to the methods.
REGISTER_ANIMATION_EVENT(PushReceiver, OnPushed)
REGISTER_ANIMATION_EVENT(PushReceiver, StartSlowMo)

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        m_Root = fs::temp_directory_path() / ("animator-test-" + std::to_string(::getpid()));
        fs::create_directories(m_Root / "Anim");
        // A straight line from 0 to 90 degrees over one second, so the angle at time t is 90t. The
        // events are listed out of time order, 0.8 before 0.5, yet must fire by time.
        Write("Anim/Push", R"({"type": "AnimationClip", "m_Length": 1,
            "m_Curves": [{"path": "Arm", "property": "localEulerAngles.x", "curve": [[0, 0, 90, 90], [1, 90, 90, 90]]}],
            "m_Events": [{"time": 0.8, "functionName": "StartSlowMo"}, {"time": 0.5, "functionName": "OnPushed"}]})");
        // The scale rises from 1 to 2 and falls back within half a second. The event at time 0 is
        // due on entering and again at each new loop.
        Write("Anim/Walk", R"({"type": "AnimationClip", "m_Length": 0.5, "m_Loop": true,
            "m_Curves": [{"path": "", "property": "localScale.y", "curve": [[0, 1], [0.25, 2], [0.5, 1]]}],
            "m_Events": [{"time": 0, "functionName": "StartSlowMo"}]})");
        // Idle has no clip, so it leaves the pose alone. The transition to Push names no source
        // state, and the way back waits for the clip's end instead of a parameter.
        Write("Anim/Launcher", R"({"type": "AnimatorController",
            "m_Parameters": [{"name": "Push", "type": "Trigger"}, {"name": "Walking", "type": "Bool"}],
            "m_States": [{"name": "Idle"}, {"name": "Push", "clip": "Anim/Push"},
                         {"name": "Walk", "clip": "Anim/Walk"}],
            "m_Transitions": [
                {"to": "Push", "conditions": [{"parameter": "Push"}]},
                {"from": "Push", "to": "Idle", "hasExitTime": true},
                {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "mode": "If"}]},
                {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "mode": "IfNot"}]}]})");
        // The root must be set before the controller is loaded below, since asset paths are
        // relative to it.
        Resources::SetRoot(m_Root);

        m_Object = GameObject::Create("Launcher");
        GameObject* arm = GameObject::Create("Arm");
        // The curve's path "Arm" is looked up below the animator's object, so the arm has to be
        // its child.
        arm->transform()->SetParent(m_Object->transform());
        m_Arm = arm->transform();
        m_Receiver = m_Object->AddComponent<PushReceiver>();
        m_Animator = m_Object->AddComponent<Animator>();
        m_Animator->SetController(Resources::Load<AnimatorController>("Anim/Launcher"));
        ASSERT_NE(m_Animator->runtimeAnimatorController(), nullptr);
    }
    void TearDown() override { fs::remove_all(m_Root); }
    void Write(const std::string& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything loads it.
        std::ofstream(m_Root / (path + ".asset.json")) << text;
    }
    /// Frames of 0.1 s.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) m_Engine.Frame(0.1f);
    }

    Engine m_Engine;
    fs::path m_Root;
    GameObject* m_Object = nullptr;
    Transform* m_Arm = nullptr;
    PushReceiver* m_Receiver = nullptr;
    Animator* m_Animator = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysTheClipAndFiresItsEventsThenExits) {
    Run(3);
    EXPECT_EQ(m_Animator->currentStateName(), "Idle");
    EXPECT_NEAR(m_Arm->localEulerAngles().x, 0.f, 1e-3f);

    m_Animator->SetTrigger("Push");
    // The frame that takes the trigger already advances the clip by 0.1 s, hence 9 degrees.
    Run(1);
    EXPECT_EQ(m_Animator->currentStateName(), "Push");
    EXPECT_NEAR(m_Arm->localEulerAngles().x, 9.f, 0.01f);
    // Now at 0.5 s: the push event is due, at 45 degrees, while the one at 0.8 s is not.
    Run(4);
    EXPECT_EQ(m_Receiver->pushed, 1);
    EXPECT_NEAR(m_Receiver->armAngleAtPush, 45.f, 0.01f) << "events see the pose of their frame";
    EXPECT_EQ(m_Receiver->slowMo, 0);
    Run(3);
    EXPECT_EQ(m_Receiver->slowMo, 1);
    // Reaches 1.1 s, past the clip's length of 1 s.
    Run(3);
    EXPECT_EQ(m_Animator->currentStateName(), "Idle") << "the exit time returns to idle";
    EXPECT_NEAR(m_Arm->localEulerAngles().x, 90.f, 0.01f) << "the last pose stays";
    Run(5);
    EXPECT_EQ(m_Receiver->pushed, 1) << "the trigger was used up";
}

TEST_F(AnimatorTest, BooleanHoldsALoopingStateWhoseEventsRepeat) {
    m_Animator->SetBool("Walking", true);
    EXPECT_TRUE(m_Animator->GetBool("Walking"));
    Run(1);
    EXPECT_EQ(m_Animator->currentStateName(), "Walk");
    EXPECT_EQ(m_Receiver->slowMo, 1) << "an event at the start fires on entering";
    Run(9);  // one second of a half-second loop
    // Ten frames make 1.0 s, and the event fell due at 0, 0.5 and 1.0 s.
    EXPECT_EQ(m_Receiver->slowMo, 3);
    Run(2);
    EXPECT_GT(m_Object->transform()->localScale().y, 1.5f) << "a fifth of a second into the next loop";
    m_Animator->SetBool("Walking", false);
    Run(1);
    EXPECT_EQ(m_Animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownParametersAndReceiversAreReported) {
    LogCapture log;
    m_Animator->SetTrigger("Jump");
    m_Animator->SetBool("Push", true);  // a trigger, not a boolean
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Jump'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Push'"), 1);

    // Destroys the receiver but leaves the animator on the object. The fixture's pointer must not
    // be used after this.
    Object::DestroyImmediate(m_Receiver);
    m_Animator->SetTrigger("Push");
    // The clip reaches 0.6 s, so the event at 0.5 s is due and the one at 0.8 s is not.
    Run(6);
    EXPECT_EQ(log.Count(LogLevel::Error, "AnimationEvent 'OnPushed' on 'Launcher' has no receiver"), 1);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPose) {
    m_Animator->SetTrigger("Push");
    Run(2);
    float angle = m_Arm->localEulerAngles().x;
    m_Animator->SetEnabled(false);
    // Had the clip run on, it would be at 0.7 s here and the push event would have fired.
    Run(5);
    EXPECT_EQ(m_Arm->localEulerAngles().x, angle);
    EXPECT_EQ(m_Receiver->pushed, 0);
    m_Animator->SetEnabled(true);
    // Continues from 0.2 s to 0.6 s, passing the event at 0.5 s.
    Run(4);
    EXPECT_EQ(m_Receiver->pushed, 1);
}

}  // namespace
