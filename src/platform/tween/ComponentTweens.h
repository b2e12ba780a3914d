#pragma once
#include "platform/tween/Tween.h"

class Camera;
class CanvasGroup;
class Image;
class Slider;

// Tweens of the camera and of user-interface components, on DOTween::To. The component is each
// tween's target: destroying it kills them, and DOTween::Kill(component) stops them. A null component
// logs an error and gives a handle to no tween.

/// Vertical field of view to endValue degrees.
Tween DOFieldOfView(Camera* camera, float endValue, float duration);
/// Group alpha to endValue.
Tween DOFade(CanvasGroup* group, float endValue, float duration);
/// Fill amount of a filled image to endValue.
Tween DOFillAmount(Image* image, float endValue, float duration);
/// Slider value to endValue; every step raises the slider's change event.
Tween DOValue(Slider* slider, float endValue, float duration);
