#pragma once
#include <cstdint>

/// The engine clock. During fixed steps `deltaTime` is the fixed step and `time` the fixed time.
class Time {
public:
    /// Scaled game time in seconds since start.
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedTime();
    /// Seconds per fixed step, 0.02 by default.
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    /// 0 pauses game time; fixed steps stop, unscaled time goes on.
    static void SetTimeScale(float scale);
    /// Real seconds since start, as reported by the driver (the headless driver's clock is virtual).
    static double realtimeSinceStartup();
    static std::int64_t frameCount();
    /// Longest scaled step one frame may take, so a stall does not run a burst of fixed steps.
    static float maximumDeltaTime();
};

/// The clock's state, owned by the engine.
struct Clock {
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.f / 3.f;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};
