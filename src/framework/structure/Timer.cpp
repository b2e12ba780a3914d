/*
 * Advances a timer by the steps it is given and raises its events. Start lists it with the manager
 * and ForceStop unlists it, resetting the progress and both counters.
 */
#include "framework/structure/Timer.h"

#include "framework/structure/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace QuilloPackages::Tech::Times {
namespace {
// Timers outlive engines in tests and at shutdown; without an engine there is nothing to be listed with.
TimeManager* Manager() { return Engine::Exists() ? TimeManager::Instance() : nullptr; }
}  // namespace

Timer::~Timer() {
    if (TimeManager* manager = Manager()) manager->Forget(*this);
}

void Timer::Start(float newDuration) {
    if (isRunning) ForceStop();
    // A timer that was not running keeps its past: one built with duration 10 and past 3 has 7
    // seconds left.
    if (newDuration > 0) duration = newDuration;
    if (duration <= 0) {
        ForceStop();
        Stopped.Invoke(this);
        return;
    }
    startTime = float(Time::realtimeSinceStartup());
    isRunning = true;
    if (TimeManager* manager = Manager()) manager->AddTimer(*this);
    Started.Invoke(this);
}

void Timer::Update(float delta) {
    if (!isRunning) return;
    past += delta;
    // At most one tick is raised per step. With tickRate 0.5, past 1.6 and tickCount 0, 3.2 > 1
    // ticks now and the next ticks follow in later steps.
    if (tickRate == 0 || past / tickRate > float(tickCount + 1)) {
        ++tickCount;
        Ticked.Invoke(this);
    }
    if (past < duration) return;
    if (!loop) {
        // The reset comes first, so a Stopped handler may start the timer again without its new
        // run being wiped.
        ForceStop();
        Stopped.Invoke(this);
    } else if (int(past / duration) > loopCount) {
        // past keeps growing across loops: with duration 2, the second loop is counted once past
        // reaches 4.
        ++loopCount;
        Looped.Invoke(this);
    }
}

void Timer::ForceStop() {
    isRunning = false;
    startTime = past = 0;
    tickCount = loopCount = 0;
    if (TimeManager* manager = Manager()) manager->RemoveTimer(*this);
}

void Timer::Dispose() {
    Started.Clear();
    Ticked.Clear();
    Looped.Clear();
    Stopped.Clear();
}

}  // namespace QuilloPackages::Tech::Times
