#pragma once
#include <functional>

#include "platform/core/Color.h"
#include "platform/math/Types.h"
#include "platform/tween/Tween.h"

class Object;

/// The tween facade: value tweens over a getter and a setter, delayed calls, kill by target and the pool size.
/// The transform shortcuts (DOMove, DORotate, DOScale, the shakes) are in TransformTweens.h; other target types
/// build their shortcuts on To. Every call starts the tween at once; it first moves in the next tween update.
class DOTween {
public:
    DOTween() = delete;

    /// Tweens a value from what getter reads when the tween begins to endValue over duration seconds. target is
    /// the object getter and setter touch: the tween dies with it, so they may hold it by pointer. Null for a
    /// tween that touches no object.
    static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    const Vector3& endValue, float duration);
    /// Blends every channel, alpha included.
    static Tween To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                    const Color& endValue, float duration);
    /// Runs callback once, delay seconds from now; by default on real time, unaffected by the time scale. The
    /// callback is the tween's completion: Kill(true) runs it at once, Kill() drops it. Give it a target with
    /// SetTarget when it touches an object that may go away first.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
    /// Kills every tween on target (the transform for the transform shortcuts); returns how many.
    static int Kill(const Object* target, bool complete = false);
    /// Keeps room for this many tweens at once; more still work, at the cost of an allocation.
    static void SetTweensCapacity(int tweenersCapacity, int sequencesCapacity);
};
