#include "framework/structure/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/persistence/BinaryPrefs.h"
#include "framework/structure/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/DataFolder.h"
#include "support/TempFolder.h"

using namespace QuilloPackages::Tech::Times;
using QuilloPackages::Tech::BinaryPrefs;

namespace {
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { m_Manager = GameObject::Create("TimeManager")->AddComponent<TimeManager>(); }
    /// Fixed steps of 0.02 s, one per frame.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) m_Engine.Frame(0.02f);
    }
    void Record(Timer& timer) {
        m_Subscriptions.push_back(timer.Ticked.Subscribe([this](Timer*) { m_Log.push_back("tick"); }));
        m_Subscriptions.push_back(timer.Looped.Subscribe([this](Timer*) { m_Log.push_back("loop"); }));
        m_Subscriptions.push_back(timer.Stopped.Subscribe([this](Timer*) { m_Log.push_back("stop"); }));
    }
    Engine m_Engine;
    TimeManager* m_Manager = nullptr;
    std::vector<std::string> m_Log;
    std::vector<Subscription> m_Subscriptions;
};

TEST_F(TimerTest, StartWithoutADurationStopsAtOnce) {
    Timer timer;
    Record(timer);
    timer.Start(0);
    EXPECT_EQ(m_Log, std::vector<std::string>{"stop"});
    EXPECT_FALSE(timer.isRunning);
}

TEST_F(TimerTest, TicksAtItsRateAndStopsAtItsDuration) {
    // A third tick would need more than 0.12 s, beyond the duration of 0.1 s, so two are expected
    // before the stop.
    Timer timer(0.1f, 0, 0.04f, false, 0);
    Record(timer);
    timer.Start();
    Steps(6);
    // Steps end at 0.02, 0.04, …: a tick whenever past / rate exceeds the ticks so far + 1.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"tick", "tick", "stop"}));
    EXPECT_FALSE(timer.isRunning);
    EXPECT_EQ(timer.past, 0.f);
}

TEST_F(TimerTest, LoopingTimerCountsEveryDurationAndKeepsRunning) {
    Timer timer(0.04f, true);
    timer.tickRate = 1;  // no ticks in this test
    Record(timer);
    timer.Start();
    // Seven steps make 0.14 s, or 3.5 durations of 0.04 s: three loops are complete and the fourth
    // is half way.
    Steps(7);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"loop", "loop", "loop"}));
    EXPECT_EQ(timer.loopCount, 3);
    EXPECT_TRUE(timer.isRunning);
}

TEST_F(TimerTest, TimerRestartedBeforeTheNextStepKeepsRunning) {
    Timer timer(0.1f, false);
    timer.Start();
    Steps(2);
    timer.Start(0.06f);  // unlists and lists again before the manager applies either
    // Recording starts after the restart, so the first two steps are left out. Three more steps
    // fill the new 0.06 s, which shows that the elapsed time began again from zero.
    Record(timer);
    Steps(3);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"tick", "tick", "tick", "stop"}));

    // The other order: stopped right after a start, it never ticks.
    m_Log.clear();
    timer.Start(0.06f);
    // An explicit stop raises no Stopped event here, unlike Start(0), so the log stays empty.
    timer.Stop();
    Steps(4);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(TimerTest, DestroyedTimerIsUnlistedAtOnce) {
    // One timer dies in the handler of a timer stepped before it, another between two steps: neither is
    // stepped again (stepping one would read freed memory, which the sanitizer build reports) and the
    // living timers keep ticking.
    Timer first(1.f, false);
    auto second = std::make_unique<Timer>(1.f, false);
    auto third = std::make_unique<Timer>(1.f, false);
    std::vector<std::string> ticks;
    m_Subscriptions.push_back(first.Ticked.Subscribe([&](Timer*) {
        ticks.push_back("first");
        second.reset();
    }));
    m_Subscriptions.push_back(second->Ticked.Subscribe([&](Timer*) { ticks.push_back("second"); }));
    m_Subscriptions.push_back(third->Ticked.Subscribe([&](Timer*) { ticks.push_back("third"); }));
    first.Start();
    second->Start();
    third->Start();
    Steps(1);
    EXPECT_EQ(ticks, (std::vector<std::string>{"first", "third"}));
    third.reset();
    Steps(2);
    EXPECT_EQ(ticks, (std::vector<std::string>{"first", "third", "first", "first"}));
}

TEST(TimeManagerDaysTest, CountsDaysAndSessions) {
    TempFolder folder;
    DataFolder::SetCurrent(folder.path());
    BinaryPrefs::Reset();
    auto startSession = [] {
        Engine engine;
        GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        const TimeManager& manager = *TimeManager::Instance();
        std::vector<int> counts{manager.DayCount(), manager.DailySessionCount(), manager.SessionCount()};
        BinaryPrefs::ForceSave();
        return counts;
    };
    EXPECT_EQ(startSession(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(startSession(), (std::vector<int>{1, 2, 2}));
    BinaryPrefs::SetDouble(TimeManager::c_LastDayKey, TimeManager::Today() - 1);
    EXPECT_EQ(startSession(), (std::vector<int>{2, 1, 3}));
    BinaryPrefs::Reset();
}
}  // namespace
