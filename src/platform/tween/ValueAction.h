#pragma once
#include <functional>
#include <utility>

#include "platform/core/Color.h"
#include "platform/math/Types.h"
#include "platform/tween/Tween.h"

namespace TweenBlend {
// (1 − e)·a + e·b rather than a + (b − a)·e: exact at both ends, so a finished tween lands on its end value.
inline float Blend(float a, float b, float e) { return (1 - e) * a + e * b; }
inline Vector3 Blend(const Vector3& a, const Vector3& b, float e) { return (1 - e) * a + e * b; }
inline Color Blend(const Color& a, const Color& b, float e) {
    return {Blend(a.r, b.r, e), Blend(a.g, b.g, e), Blend(a.b, b.b, e), Blend(a.a, b.a, e)};
}
}  // namespace TweenBlend

/// Tweens any value that TweenBlend::Blend knows from what the getter reads at the start to an end value.
template <class T> class ValueAction final : public TweenAction {
public:
    ValueAction(std::function<T()> getter, std::function<void(T)> setter, const T& end)
        : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_End(end) {}
    void Begin() override { m_Start = m_Getter(); }
    void Apply(float t, Ease ease) override { m_Setter(TweenBlend::Blend(m_Start, m_End, EvaluateEase(ease, t))); }

private:
    std::function<T()> m_Getter;
    std::function<void(T)> m_Setter;
    T m_Start{};
    T m_End;
};
