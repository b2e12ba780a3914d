#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"

/// Pops an object by scaling it along a curve over normalised time; the end screens play it on their
/// result badge.
class ScaleAnimation : public Component {
public:
    /// Seconds of one play; at or below 0 the curve's last key gives it (and is kept for later plays).
    float duration = 1;
    /// The scale over normalised time 0…1.
    AnimationCurve curve;
    bool playOnAwake = true;
    /// Plays again from the start until the component is disabled.
    bool loop = false;
    /// Axes the animation leaves alone while it runs.
    bool ignoreX = false, ignoreY = false, ignoreZ = false;
    /// Advances with real time instead of game time.
    bool ignoreTimeScale = false;

    bool PlayOnAwake() const { return playOnAwake; }
    bool Loop() const { return loop; }
    /// Starts the animation when the object is active in the scene; otherwise does nothing.
    void Play();

    void OnEnable() override;
    void Visit(Archive& archive) override;

private:
    Coroutine ScaleRoutine();
};
