/*
 * Scales an object along a curve, one step per frame, in a coroutine started by Play or on
 * enabling. The elapsed time is divided by the duration before the curve is read, so the same
 * curve can be stretched to different lengths. A play that isn't looping finishes on the value of
 * the curve's last key.
 */
#include "game/ui/ScaleAnimation.h"

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void ScaleAnimation::Visit(Archive& archive) {
    archive.Field("duration", duration);
    archive.Field("curve", curve);
    archive.Field("playOnAwake", playOnAwake);
    archive.Field("loop", loop);
    archive.Field("ignoreX", ignoreX);
    archive.Field("ignoreY", ignoreY);
    archive.Field("ignoreZ", ignoreZ);
    archive.Field("ignoreTimeScale", ignoreTimeScale);
}

void ScaleAnimation::OnEnable() {
    if (playOnAwake) Play();
}

void ScaleAnimation::Play() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(ScaleRoutine());
}

Coroutine ScaleAnimation::ScaleRoutine() {
    Vector3 scale = transform()->localScale();
    const bool hasKeys = curve.length() > 0;
    if (duration <= 0 && hasKeys) duration = curve.keys().back().time;
    // Stands in for a duration of zero or less, which remains when the curve has no keys, so the
    // division below stays valid.
    const float divisor = duration > 0 ? duration : 1;
    float t = 0;
    while (t <= duration && enabled()) {
        // With a duration of 2 seconds and t at 0.5, the curve is read at 0.25.
        const float value = curve.Evaluate(t / divisor);
        if (!ignoreX) scale.x = value;
        if (!ignoreY) scale.y = value;
        if (!ignoreZ) scale.z = value;
        transform()->SetLocalScale(scale);
        co_await NextFrame();
        t += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (loop && t > duration) t = 0;
    }
    if (!hasKeys) co_return;
    // Frame steps rarely land exactly on the duration, so the loop's last sample can fall short of
    // the end; this sets the final value itself.
    const float last = curve.Evaluate(curve.keys().back().time);
    transform()->SetLocalScale({last, last, last});
}

REGISTER_COMPONENT(ScaleAnimation)
