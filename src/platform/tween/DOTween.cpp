/*
 * A thin front over TweenSystem, which owns the running tweens. The To overloads share
 * StartValue(), which wraps getter, setter and end value in a ValueAction, while DelayedCall()
 * starts a tween with no action and uses its completion as the callback.
 */
#include "platform/tween/DOTween.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueAction.h"

namespace {

template <class T> Tween StartValue(Object* target, std::function<T()> getter, std::function<void(T)> setter,
                                    const T& endValue, float duration) {
    // Empty functions are refused here, before a tween exists; the caller gets an empty handle. If
    // both are empty, the message names the getter.
    if (!getter || !setter) {
        Debug::LogError(fmt::format("DOTween::To: {} is empty", getter ? "setter" : "getter"), target);
        return {};
    }
    return Engine::Get().System<TweenSystem>().Start(
        "DOTween::To", std::make_unique<ValueAction<T>>(std::move(getter), std::move(setter), endValue), duration,
        target);
}

}  // namespace

Tween DOTween::To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
                  float duration) {
    return StartValue(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween DOTween::To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                  const Vector3& endValue, float duration) {
    return StartValue(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween DOTween::To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                  const Color& endValue, float duration) {
    return StartValue(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween DOTween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    if (!callback) {
        Debug::LogError("DOTween::DelayedCall: callback is empty");
        return {};
    }
    // Written as a negation so that NaN, which fails every comparison, is also replaced by 0.
    if (!(delay >= 0)) {
        Debug::LogError(fmt::format("DOTween::DelayedCall: delay must be zero or more, got {}; using 0", delay));
        delay = 0;
    }
    // With no action, the tween only measures time: its duration is the delay. The null target
    // means Kill() by object won't find it unless the caller sets a target on the returned handle.
    return Engine::Get()
        .System<TweenSystem>()
        .Start("DOTween::DelayedCall", nullptr, delay, nullptr)
        .SetUpdate(ignoreTimeScale)
        .OnComplete(std::move(callback));
}

int DOTween::Kill(const Object* target, bool complete) {
    return Engine::Get().System<TweenSystem>().Kill(target, complete);
}

void DOTween::SetTweensCapacity(int tweenersCapacity, int sequencesCapacity) {
    Engine::Get().System<TweenSystem>().SetCapacity(tweenersCapacity, sequencesCapacity);
}
