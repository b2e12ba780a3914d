#pragma once
#include "platform/core/Event.h"

namespace QuilloPackages::Tech::Times {

/// A countdown driven by the TimeManager's fixed steps while it runs. It ticks every `tickRate` seconds
/// (every step when 0), and at `duration` either stops or, when looping, counts a loop and goes on.
/// A running timer is listed with the TimeManager; destroying it unlists it.
class Timer {
public:
    Timer() = default;
    Timer(float duration, bool loop) : Timer(duration, 0, loop) {}
    Timer(float duration, float past, bool loop) : Timer(duration, past, 0, loop, 0) {}
    Timer(float duration, float past, float tickRate, bool loop, int context)
        : duration(duration), tickRate(tickRate), loop(loop), context(context), past(past) {}
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Seconds.
    float duration = 0;
    /// Seconds between ticks; 0 ticks on every step.
    float tickRate = 0;
    bool loop = false;
    int context = 0;
    /// Real seconds since start-up when it last started.
    float startTime = 0;
    /// Seconds run since it started.
    float past = 0;
    int tickCount = 0;
    int loopCount = 0;
    bool isRunning = false;

    Event<Timer*> Started, Ticked, Looped, Stopped;

    /// Restarts it (a positive duration replaces the stored one); with no positive duration it stops at once.
    void Start(float newDuration = 0);
    /// One step of delta seconds.
    void Update(float delta);
    /// Stops and resets it without raising Stopped.
    void ForceStop();
    void Stop() { ForceStop(); }
    float PastNormalized() const { return duration > 0 ? past / duration : 1.f; }
    float Left() const { return duration - past; }
    bool IsOver() const { return past >= duration; }
    /// Drops every handler.
    void Dispose();
};

}  // namespace QuilloPackages::Tech::Times
