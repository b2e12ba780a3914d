/*
 * Animates one float property of a camera, canvas group, image or slider. The shortcuts hand their
 * component's getter and setter as member pointers to a shared template, which wraps both in
 * closures and starts the value tween. The shortcut's name goes along to label the error for a
 * null component.
 */
#include "platform/tween/ComponentTweens.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace {
/// A float tween over the component's getter and setter, or no tween (logged) for a null component.
template <class T, class Get, class Set>
Tween FloatTween(const char* call, T* target, Get get, Set set, float endValue, float duration) {
    if (!target) {
        Debug::LogError(std::string(call) + ": the target is null");
        return {};
    }
    // Both closures keep the raw component pointer, so the component is also passed as the tween's
    // target: the tween is dropped once it is destroyed.
    return DOTween::To(
        target, [target, get] { return (target->*get)(); }, [target, set](float value) { (target->*set)(value); },
        endValue, duration);
}
}  // namespace

Tween DOFieldOfView(Camera* camera, float endValue, float duration) {
    return FloatTween("DOFieldOfView", camera, &Camera::fieldOfView, &Camera::SetFieldOfView, endValue, duration);
}

Tween DOFade(CanvasGroup* group, float endValue, float duration) {
    return FloatTween("DOFade", group, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, endValue, duration);
}

Tween DOFillAmount(Image* image, float endValue, float duration) {
    return FloatTween("DOFillAmount", image, &Image::fillAmount, &Image::SetFillAmount, endValue, duration);
}

Tween DOValue(Slider* slider, float endValue, float duration) {
    return FloatTween("DOValue", slider, &Slider::value, &Slider::SetValue, endValue, duration);
}
