#pragma once
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

class Object;

/// What one kind of tween does with its progress: reads its start value, then writes the value at each step.
/// New kinds (a camera's field of view, a canvas group's alpha) derive from this, or simply use DOTween::To.
class TweenAction {
public:
    virtual ~TweenAction() = default;
    /// Reads the start value; called once, when the delay has run out (or when the tween is completed early).
    virtual void Begin() {}
    /// Writes the value at linear progress t in [0, 1] shaped by the ease; t = 1 must land on the end value.
    virtual void Apply(float t, Ease ease) = 0;
};

/// A handle to a running tween: cheap to copy, and safe to keep after the tween ended. Once the tween has
/// completed, been killed or lost its target, every call on the handle does nothing and IsActive() is false.
/// A default handle refers to no tween. The setters return the handle, so they chain.
class Tween {
public:
    Tween() = default;

    /// Still running (possibly waiting out its delay).
    bool IsActive() const;
    /// Shapes the progress; OutQuad unless set.
    Tween SetEase(Ease ease) const;
    /// Seconds to wait before the tween reads its start value and begins; no effect once it has begun.
    Tween SetDelay(float seconds) const;
    /// With true the tween runs on real time, unaffected by the time scale; scaled game time otherwise.
    Tween SetUpdate(bool isIndependentUpdate) const;
    /// The object the tween touches: when it is destroyed the tween is killed, without its callback.
    Tween SetTarget(Object* target) const;
    /// Replaces the callback run once when the tween reaches its end (or is killed with complete).
    Tween OnComplete(std::function<void()> callback) const;
    /// Stops the tween. With complete it first jumps to the end value and runs the completion callback;
    /// without, the value stays where it is and the callback never runs.
    void Kill(bool complete = false) const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    Tween(std::uint32_t index, std::uint32_t serial) : m_Index(index), m_Serial(serial) {}
    std::uint32_t m_Index = 0;
    std::uint32_t m_Serial = 0;  // 0: no tween; never reused, so a stale handle cannot reach a newer tween
};
