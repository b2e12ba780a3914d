/*
 * Reads and writes the clock owned by the engine; nothing is stored here, so each call sees the
 * clock's current state. The times are kept as doubles and mostly narrowed to float on return.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace {
Clock& C() { return Engine::Get().clock(); }
}  // namespace

// Game code can use the same call in fixed steps and in frames.
float Time::time() { return float(C().inFixedStep ? C().fixedTime : C().time); }
float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledTime() { return float(C().unscaledTime); }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedTime() { return float(C().fixedTime); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { C().fixedDeltaTime = seconds; }
float Time::timeScale() { return C().timeScale; }
// A negative scale is stored as 0, so -1 pauses.
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
double Time::realtimeSinceStartup() { return C().realtime; }
std::int64_t Time::frameCount() { return C().frameCount; }
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
