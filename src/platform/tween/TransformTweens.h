#pragma once
#include "platform/math/Types.h"
#include "platform/tween/Tween.h"

class Transform;

// Tweens of a transform. The transform is each tween's target: destroying it kills them, and
// DOKill(transform) or DOTween::Kill(transform) stops them. Start values are read when a tween begins
// (after its delay). A null transform logs an error and gives a handle to no tween.

/// World position to endValue; with snapping every coordinate is rounded to a whole number.
Tween DOMove(Transform* transform, const Vector3& endValue, float duration, bool snapping = false);
/// Local position to endValue; with snapping every coordinate is rounded to a whole number.
Tween DOLocalMove(Transform* transform, const Vector3& endValue, float duration, bool snapping = false);
/// World rotation to the Euler angles endValue (degrees), each angle turning the shortest way.
Tween DORotate(Transform* transform, const Vector3& endValue, float duration);
/// Local rotation to the Euler angles endValue (degrees), each angle turning the shortest way.
Tween DOLocalRotate(Transform* transform, const Vector3& endValue, float duration);
/// Local scale to endValue.
Tween DOScale(Transform* transform, const Vector3& endValue, float duration);
/// Local scale to (endValue, endValue, endValue).
Tween DOScale(Transform* transform, float endValue, float duration);

/// Shakes the local position around where it is when the shake begins and puts it back there at the end.
/// strength: metres of the widest swing; vibrato: swings per second; randomness: degrees (0..180) by which each
/// swing may turn away from straight back across the start; snapping rounds every coordinate to a whole number;
/// fadeOut narrows the swings towards the end. The swings are drawn from the shared Random when the call is made.
Tween DOShakePosition(Transform* transform, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
/// Shakes the local rotation like DOShakePosition; strength in degrees of the widest swing.
Tween DOShakeRotation(Transform* transform, float duration, float strength = 90, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);

/// Kills every tween on this transform; returns how many.
int DOKill(Transform* transform, bool complete = false);
