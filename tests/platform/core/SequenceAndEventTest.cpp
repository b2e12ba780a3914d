/*
 * Checks when component coroutines resume and what stops them, and how Event treats its
 * subscriptions. The sequence tests start coroutines on a component in a loaded scene, advance the
 * engine by whole frames and compare the frame or step numbers the coroutines noted. The event
 * tests need no engine: their handlers append to a list, with a different offset per handler, so
 * the list tells who ran and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Time.h"

namespace {
/// Runs one sequence and notes the frame at which each of its steps resumed.
class Sequencer : public Component {
public:
    // All the coroutines below write here, so a test running several cases clears it in between.
    // FixedSteps notes fixed step counts instead of frames.
    std::vector<std::int64_t> resumedAt;
    bool flag = false;

    Coroutine Scaled(float seconds) {
        co_await WaitForSeconds{seconds};
        resumedAt.push_back(Time::frameCount());
    }
    Coroutine Realtime(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        resumedAt.push_back(Time::frameCount());
    }
    Coroutine Steps() {
        co_await NextFrame();
        resumedAt.push_back(Time::frameCount());
        co_await WaitUntil{[this] { return flag; }};
        resumedAt.push_back(Time::frameCount());
        co_await Inner();
        resumedAt.push_back(Time::frameCount());
    }
    /// Notes the fixed step of each of its two resumptions.
    Coroutine FixedSteps() {
        // The first wait starts wherever the caller is, the second inside the fixed step that
        // ended the first. Neither may skip a step, and the second may not resume in the step it
        // began in.
        for (int i = 0; i < 2; ++i) {
            co_await NextFixedStep();
            resumedAt.push_back(Engine::Get().clock().fixedStepCount);
        }
    }
    Coroutine Inner() {
        co_await NextFrame();
        // The minus sign tells the inner sequence's entry from those of Steps.
        resumedAt.push_back(-Time::frameCount());
    }
};

class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() {
        m_Engine.RegisterScene(0, "Test", [] {});
        m_Engine.LoadSceneNow(0);
        m_Sequencer = GameObject::Create("s")->AddComponent<Sequencer>();
    }
    // The scale test ends with a scale of 0, which must not carry over to other tests.
    ~SequenceTest() override { Time::SetTimeScale(1); }
    Engine m_Engine;
    Sequencer* m_Sequencer;
};

TEST_F(SequenceTest, WaitForSecondsFollowsScaledTimeAndRealtimeIgnoresTheScale) {
    struct Case {
        float timeScale;
        bool realtime;
        std::int64_t frame;  // frames of 1/60 s until 0.5 s have passed
    };
    // At 1/60 s per frame, half a second is 30 frames. A scale of 0.5 doubles that to 60 for
    // scaled time; real time keeps 30 even at scale 0, where a scaled wait would not end.
    for (const Case& c : {Case{1, false, 30}, Case{0.5f, false, 60}, Case{0.5f, true, 30}, Case{0, true, 30}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " realtime " << c.realtime);
        Time::SetTimeScale(c.timeScale);
        m_Sequencer->resumedAt.clear();
        const std::int64_t start = Time::frameCount();
        m_Sequencer->StartCoroutine(c.realtime ? m_Sequencer->Realtime(0.5f) : m_Sequencer->Scaled(0.5f));
        // The five spare frames let a slightly late wait still finish, so that the tolerance below
        // judges it.
        m_Engine.RunFrames(int(c.frame) + 5);
        ASSERT_EQ(m_Sequencer->resumedAt.size(), 1u);
        // One frame of tolerance, because summed float frame times can reach 0.5 s a frame early
        // or late.
        EXPECT_NEAR(double(m_Sequencer->resumedAt[0] - start), double(c.frame), 1.0);
    }
}

TEST_F(SequenceTest, StepsNestedSequencesAndWaitUntil) {
    m_Sequencer->StartCoroutine(m_Sequencer->Steps());
    m_Engine.RunFrames(3);
    EXPECT_EQ(m_Sequencer->resumedAt, (std::vector<std::int64_t>{1}));
    m_Sequencer->flag = true;
    m_Engine.RunFrames(3);
    // The flag is seen in frame 4, and Inner starts in that same frame. Inner resumes in frame 5
    // and notes -5, and Steps goes on in the same frame, noting 5 without waiting for another.
    EXPECT_EQ(m_Sequencer->resumedAt, (std::vector<std::int64_t>{1, 4, -5, 5}));
}

TEST_F(SequenceTest, NextFixedStepResumesInTheVeryNextStepFromOutsideOrInsideOne) {
    m_Engine.Frame(0.02f);
    const std::int64_t before = Engine::Get().clock().fixedStepCount;
    m_Sequencer->StartCoroutine(m_Sequencer->FixedSteps());  // between frames, as a phase handler runs
    m_Engine.Frame(0.02f);
    m_Engine.Frame(0.02f);
    // Each resumption is noted before the step's count grows, so the first step after `before` notes it.
    EXPECT_EQ(m_Sequencer->resumedAt, (std::vector<std::int64_t>{before, before + 1}));
}

TEST_F(SequenceTest, DeactivationStopsSequencesButDisablingDoesNot) {
    m_Sequencer->SetEnabled(false);
    // Started on a disabled component, it still finishes: 0.1 s is about 6 of the 10 frames.
    m_Sequencer->StartCoroutine(m_Sequencer->Scaled(0.1f));
    m_Engine.RunFrames(10);
    EXPECT_EQ(m_Sequencer->resumedAt.size(), 1u);

    m_Sequencer->SetEnabled(true);
    m_Sequencer->StartCoroutine(m_Sequencer->Scaled(0.1f));
    m_Sequencer->gameObject()->SetActive(false);
    // Activating the object again does not revive the stopped sequence, so the list keeps its
    // single entry from the first part.
    m_Sequencer->gameObject()->SetActive(true);
    m_Engine.RunFrames(10);
    EXPECT_EQ(m_Sequencer->resumedAt.size(), 1u);
}

TEST_F(SequenceTest, StopCoroutineStopsOnlyThatSequence) {
    CoroutineHandle first = m_Sequencer->StartCoroutine(m_Sequencer->Scaled(0.1f));
    m_Sequencer->StartCoroutine(m_Sequencer->Scaled(0.2f));
    m_Sequencer->StopCoroutine(first);
    // Twenty frames outlast both waits, about 6 and 12 frames long, so a single entry means one of
    // them was stopped.
    m_Engine.RunFrames(20);
    EXPECT_EQ(m_Sequencer->resumedAt.size(), 1u);
}

/// Resumes every frame for as long as it is left running, counting resumptions where a freed looper
/// cannot hide them.
int s_LoopResumes = 0;
class Looper : public Component {
public:
    int resumes = 0;
    // Has no end of its own; it stops only from outside.
    Coroutine Forever() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
            ++s_LoopResumes;
        }
    }
};

TEST_F(SequenceTest, EverySequenceOfAComponentStopsWhenItIsDestroyedOrDeactivated) {
    enum class End { DestroyComponent, DestroyObject, DeactivateObject };
    struct Case {
        int sequences;
        End end;
    };
    const Case cases[] = {
        {2, End::DestroyComponent}, {4, End::DestroyComponent}, {2, End::DestroyObject},
        {4, End::DestroyObject},    {2, End::DeactivateObject}, {4, End::DeactivateObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sequences << " sequences, end " << int(c.end));
        GameObject* object = GameObject::Create("looper");
        auto* looper = object->AddComponent<Looper>();
        // Another component's sequence in between must neither be stopped nor shield the looper's.
        auto* bystander = GameObject::Create("bystander")->AddComponent<Looper>();
        for (int i = 0; i < c.sequences; ++i) {
            looper->StartCoroutine(looper->Forever());
            // The starting order is looper, bystander, then the looper's remaining ones, so the
            // looper's sequences do not lie side by side.
            if (i == 0) bystander->StartCoroutine(bystander->Forever());
        }
        m_Engine.RunFrames(1);
        // Cleared before the ending, so a resumption caused by the ending itself would count too.
        s_LoopResumes = 0;
        switch (c.end) {
            case End::DestroyComponent:
                Object::DestroyImmediate(looper);
                break;
            case End::DestroyObject:
                Object::DestroyImmediate(object);
                break;
            case End::DeactivateObject:
                object->SetActive(false);
                // The looper survives only this way of ending, so only here may its own counter be
                // touched.
                looper->resumes = 0;
                break;
        }
        m_Engine.RunFrames(3);
        EXPECT_EQ(s_LoopResumes, 3);  // the bystander's alone
        if (c.end == End::DeactivateObject) {
            EXPECT_EQ(looper->resumes, 0);
            Object::DestroyImmediate(object);
        }
        // A bystander left running would add 3 resumptions to the count of the next case.
        Object::DestroyImmediate(bystander->gameObject());
    }
}

TEST(EventTest, AHandlerAddedDuringABroadcastRunsFromTheNextOneAndARemovedOneIsSkippedAtOnce) {
    Event<int> event;
    std::vector<int> calls;
    // Declared ahead of `first`, whose handler captures both by reference.
    Subscription second, third;
    Subscription first = event.Subscribe([&](int value) {
        calls.push_back(value);
        second.Reset();
        // The check keeps the second broadcast from subscribing again, which would replace the
        // handler that is due to run in it.
        if (!third.Active()) third = event.Subscribe([&](int v) { calls.push_back(100 + v); });
    });
    second = event.Subscribe([&](int value) { calls.push_back(10 + value); });
    event.Invoke(1);
    // The second handler's owner may be gone by now (the first destroyed it): it must not run.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    event.Invoke(2);
    // The handler added during the first broadcast now runs and adds 100 + 2.
    EXPECT_EQ(calls, (std::vector<int>{2, 102}));
}

TEST(EventTest, ASubscriptionEndsWithItsHandleAndOutlivesItsEvent) {
    std::vector<int> calls;
    auto event = std::make_unique<Event<int>>();
    Subscription kept = event->Subscribe([&](int value) { calls.push_back(value); });
    {
        Subscription scoped = event->Subscribe([&](int value) { calls.push_back(10 + value); });
        event->Invoke(1);
    }
    event->Invoke(2);
    Subscription moved = std::move(kept);
    EXPECT_FALSE(kept.Active());
    event->Invoke(3);
    moved = event->Subscribe([&](int value) { calls.push_back(20 + value); });  // ends the one it held
    event->Invoke(4);
    // In order: both handlers on 1, `kept` alone on 2 once the scope closed, the same handler
    // through `moved` on 3, and only its replacement on 4.
    EXPECT_EQ(calls, (std::vector<int>{1, 11, 2, 3, 24}));

    Event<int> copy = *event;
    // Ends the subscription in the original event only; the copy still calls its handler and adds
    // 20 + 5.
    moved.Reset();
    copy.Invoke(5);  // the copy keeps its own handlers
    EXPECT_EQ(calls.back(), 25);
    Subscription orphan = event->Subscribe([](int) {});
    event.reset();
    EXPECT_FALSE(orphan.Active());
}  // the event died first: its handle ends quietly

TEST(EventTest, AHandlerForTheEventsWholeLifeRunsUntilCleared) {
    Event<> event;
    int calls = 0;
    // No handle is kept, so the handler lasts until Clear; the third Invoke leaves the count at 2.
    event.SubscribeForever([&] { ++calls; });
    event.Invoke();
    event.Invoke();
    event.Clear();
    event.Invoke();
    EXPECT_EQ(calls, 2);
}
}  // namespace
