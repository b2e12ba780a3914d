/*
 * Pins down the order in which the engine calls component hooks, destroys objects, replaces scenes
 * and runs its systems. Components and systems write into two global logs, and a test sets up
 * objects, runs whole frames and compares the log with the expected order. Adding or activating a
 * component calls Awake and OnEnable at once, while Start and the updates wait for a frame. The
 * logs outlive each test's engine, so they are cleared before use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace {
std::vector<std::string> s_Calls;

/// Records every hook it receives, tagged with its object's name.
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Reads the name from the object, so the object must still be reachable in the last hook,
    // OnDestroy.
    void Note(const char* hook) { s_Calls.push_back(gameObject()->name() + "." + hook); }
};

/// Adds a component during its own Start, as game code does when it builds things lazily.
class Spawner : public Component {
public:
    void Start() override { GameObject::Create("late")->AddComponent<Recorder>(); }
};

/// Destroys its victim during its own Start, as a component tidying up a scene it finds does.
class Destroyer : public Component {
public:
    // Refers to the common base, so the victim can be a component or a whole object.
    Ref<Object> victim;
    void Start() override { Object::DestroyImmediate(victim.get()); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears calls left over from the previous test, including hooks that ran as its engine
        // was torn down.
        s_Calls.clear();
        m_Engine.RegisterScene(0, "Test", [] {});
        m_Engine.LoadSceneNow(0);
    }
    Engine m_Engine;
};

TEST_F(LifecycleTest, HooksRunInOrderWithStartBeforeFirstUpdate) {
    GameObject::Create("a")->AddComponent<Recorder>();
    // Both hooks have run by the time AddComponent returns, before any frame.
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    s_Calls.clear();
    m_Engine.RunFrames(1);  // 1/60 s is less than one fixed step of 0.02 s
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    s_Calls.clear();
    m_Engine.RunFrames(1);  // now 2/60 s have passed: one fixed step is due
    // Start does not come again, and the fixed step runs before Update.
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeverStartsOrUpdates) {
    GameObject* object = GameObject::Create("a");
    auto* recorder = object->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    // Drops the hooks from adding and disabling the component, so anything logged from here on
    // comes from the frames.
    s_Calls.clear();
    m_Engine.RunFrames(3);
    EXPECT_TRUE(s_Calls.empty());
    recorder->SetEnabled(true);
    // OnEnable comes with the enabling, and Start, held back until now, comes in this frame.
    m_Engine.RunFrames(1);
    EXPECT_EQ(s_Calls.front(), "a.OnEnable");
    EXPECT_EQ(s_Calls[1], "a.Start");
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    s_Calls.clear();

    parent->SetActive(false);
    // The child's own flag stays set; it is inactive only through its parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"child.OnDisable"}));

    child->SetActive(false);
    // The child was switched off by itself in the meantime, so activating the parent alone does
    // not bring it back.
    parent->SetActive(true);  // the child stays inactive by itself
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(s_Calls.back(), "child.OnEnable");
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivationToAwake) {
    GameObject* object = GameObject::Create("a");
    object->SetActive(false);
    object->AddComponent<Recorder>();
    // On an inactive object not even Awake runs; activation then gives both hooks in their usual
    // order.
    EXPECT_TRUE(s_Calls.empty());
    object->SetActive(true);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringStartStartsBeforeItsFirstUpdate) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    // The new object is created in the middle of the frame's starts, yet gets its own Start and a
    // complete set of updates in that same frame. Spawner logs nothing itself.
    m_Engine.RunFrames(1);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                                 "late.LateUpdate"}));
}

TEST_F(LifecycleTest, AStartThatDestroysAnotherComponentOfItsBatchKeepsItFromStarting) {
    // The victim is the second object's component, or that object as a whole; both joined the same batch.
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object" : "component");
        s_Calls.clear();
        // The order of creation matters: the destroyer has to start before its victim, and the
        // object "after" shows that the batch goes on past the gap.
        auto* destroyer = GameObject::Create("d")->AddComponent<Destroyer>();
        GameObject* victim = GameObject::Create("v");
        auto* recorder = victim->AddComponent<Recorder>();
        GameObject::Create("after")->AddComponent<Recorder>();
        // The cast gives both branches the common type Object*.
        destroyer->victim = wholeObject ? static_cast<Object*>(victim) : recorder;
        m_Engine.RunFrames(1);
        EXPECT_EQ(std::count(s_Calls.begin(), s_Calls.end(), "v.Start"), 0);
        // On the second pass the "after" object of the first still exists, but it has already
        // started, so only the new one counts.
        EXPECT_EQ(std::count(s_Calls.begin(), s_Calls.end(), "after.Start"), 1);
        EXPECT_EQ(std::count(s_Calls.begin(), s_Calls.end(), "v.OnDestroy"), 1);
    }
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndClearsWeakReferences) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    // Ref turns false once its target is destroyed, so it can be tested safely where a plain
    // pointer would dangle.
    Ref<Recorder> recorder = child->AddComponent<Recorder>();
    Ref<GameObject> weakParent = parent;
    // Gets Start out of the way, so the next frame logs only updates and the destruction.
    m_Engine.RunFrames(1);
    s_Calls.clear();

    // Only the parent is named; the child and its component go with it.
    Object::Destroy(parent);
    EXPECT_TRUE(weakParent);  // still there until the frame ends
    m_Engine.RunFrames(1);
    EXPECT_FALSE(weakParent);
    EXPECT_FALSE(recorder);
    // The doomed object still took its part in the frame before it went.
    const std::vector<std::string> tail(s_Calls.end() - 4, s_Calls.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"child.Update", "child.LateUpdate", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateTakesEffectAtOnceAndDestroyingTwiceIsHarmless) {
    GameObject* object = GameObject::Create("a");
    Ref<Recorder> recorder = object->AddComponent<Recorder>();
    // Queued first and then destroyed at once, so the queue still holds an entry for an object
    // that is gone.
    Object::Destroy(object);
    Object::DestroyImmediate(object);
    EXPECT_FALSE(recorder);
    m_Engine.RunFrames(1);  // the queued Destroy must not touch the freed object
    // OnDestroy must run once, not once for each request.
    EXPECT_EQ(std::count(s_Calls.begin(), s_Calls.end(), "a.OnDestroy"), 1);
}

TEST_F(LifecycleTest, LookUpsHonourInactiveObjectsWhenAsked) {
    GameObject* root = GameObject::Create("root");
    GameObject* hidden = GameObject::Create("hidden");
    hidden->transform()->SetParent(root->transform());
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    root->AddComponent<Recorder>();

    // By default look-ups skip inactive objects; passing true includes them.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search upwards starts at the object itself, so the hidden object finds its own component
    // before the root's.
    EXPECT_EQ(hidden->GetComponentInParent<Recorder>(true), hidden->GetComponent<Recorder>());
    // Finding a child by name does not depend on whether it is active.
    EXPECT_EQ(root->transform()->Find("hidden"), hidden->transform());
}

TEST_F(LifecycleTest, SceneLoadReplacesTheLoadedScenesAtTheEndOfTheFrame) {
    // The function builds the scene's contents when the scene is loaded, not when it is
    // registered.
    m_Engine.RegisterScene(1, "Game", [] { GameObject::Create("game")->AddComponent<Recorder>(); });
    Ref<GameObject> old = GameObject::Create("old");
    // Only requests the load; the old scene and its objects last until the end of the next frame.
    m_Engine.LoadScene(1);
    EXPECT_TRUE(old);
    m_Engine.RunFrames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(m_Engine.sceneCount(), 1);
    ASSERT_NE(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>()->gameObject()->name(), "game");
    // With true the scene is added to the loaded ones instead of replacing them, so two are
    // loaded.
    m_Engine.LoadSceneNow(0, true);
    EXPECT_EQ(m_Engine.sceneCount(), 2);
}

/// Counts its own frames; made by the engine on first use.
class FrameCounter : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Persistence; }
    void EndFrame() override { ++frames; }
    int frames = 0;
};

TEST_F(LifecycleTest, EngineOwnedSystemIsMadeOnceAndTakesPartInEveryFrame) {
    FrameCounter& counter = m_Engine.System<FrameCounter>();
    // A second request returns the same instance, not a new one.
    EXPECT_EQ(&m_Engine.System<FrameCounter>(), &counter);
    m_Engine.RunFrames(3);
    EXPECT_EQ(counter.frames, 3);
}

std::string s_PhaseLog;

/// Writes its name into the one log at the start of every frame.
template <SystemPhase Phase, char Name> class PhaseRecorder : public EngineSystem {
public:
    // Each pair of phase and letter is a type of its own, so the engine makes a separate system
    // for each, even within one phase.
    SystemPhase phase() const override { return Phase; }
    void BeginFrame() override { s_PhaseLog += Name; }
};

TEST_F(LifecycleTest, SystemsRunByTheirPhaseWhicheverWasAskedForFirst) {
    using Driver = PhaseRecorder<SystemPhase::Driver, 'd'>;
    using Input = PhaseRecorder<SystemPhase::Input, 'i'>;
    using LaterInput = PhaseRecorder<SystemPhase::Input, 'j'>;
    using Interface = PhaseRecorder<SystemPhase::Interface, 'u'>;
    // Asked for in the order u, i, j, d. The phases put d first and u last, and i stays ahead of j
    // because both share a phase.
    m_Engine.System<Interface>();
    m_Engine.System<Input>();
    m_Engine.System<LaterInput>();
    m_Engine.System<Driver>();
    s_PhaseLog.clear();
    m_Engine.RunFrames(1);
    EXPECT_EQ(s_PhaseLog, "diju") << "one phase keeps the order of first use";
}

/// In its first frame asks for an earlier system, in its second drops a later one, both from inside its hook.
class ReorderingRecorder : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    // The log entry comes first, so a second call within one frame would show as a second r.
    void BeginFrame() override {
        s_PhaseLog += 'r';
        Engine& engine = Engine::Get();
        // The driver added in the first frame belongs before this system, which moves this one a
        // place further while its hook runs. The system removed in the second frame already
        // exists, so the lookup only fetches it.
        if (++m_Frames == 1)
            engine.System<PhaseRecorder<SystemPhase::Driver, 'd'>>();
        else
            engine.RemoveSystem(&engine.System<PhaseRecorder<SystemPhase::Render, 'z'>>());
    }

private:
    int m_Frames = 0;
};

TEST_F(LifecycleTest, ASystemAddedOrRemovedDuringAHookNeitherRunsTwiceNorSkipsAnother) {
    // The systems to be removed and to follow it must exist before the first frame. By phase the
    // order is r, z, p, although r is asked for last.
    m_Engine.System<PhaseRecorder<SystemPhase::Render, 'z'>>();
    m_Engine.System<PhaseRecorder<SystemPhase::Persistence, 'p'>>();
    m_Engine.System<ReorderingRecorder>();
    s_PhaseLog.clear();
    m_Engine.RunFrames(1);
    // The driver came too late for this round, since its place was already passed, and r does not
    // run twice.
    EXPECT_EQ(s_PhaseLog, "rzp") << "the earlier system joins from the next hook on";
    s_PhaseLog.clear();
    m_Engine.RunFrames(1);
    // Now d leads, z is gone before its turn, and p is not skipped though it moved up one place.
    EXPECT_EQ(s_PhaseLog, "drp") << "the removed later system is left out, the one after it still runs";
}
}  // namespace
