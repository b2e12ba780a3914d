#include "platform/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Stable, so keys that share a time keep the order they were authored in.
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    m_Keys = std::move(keys);
}

float AnimationCurve::Evaluate(float t) const {
    if (m_Keys.empty()) return 0.0f;
    // Written as !(t > …) so that a NaN time reads as the first key instead of running off the end.
    if (!(t > m_Keys.front().time)) return m_Keys.front().value;
    if (t >= m_Keys.back().time) return m_Keys.back().value;

    // The first key after t exists and is not the first key, so the segment has a positive duration.
    const auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), t,
                                       [](float time, const Keyframe& key) { return time < key.time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float duration = k1.time - k0.time;
    const float s = (t - k0.time) / duration;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite basis; tangents are per time unit, so they scale by the duration in the segment's 0..1 parameter.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * duration * k0.outTangent + h01 * k1.value + h11 * duration * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key, EarlierThan);
    if (at != m_Keys.end() && at->time == key.time) return -1;
    return static_cast<int>(m_Keys.insert(at, key) - m_Keys.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
    return AnimationCurve({Keyframe{t0, v0}, Keyframe{t1, v1}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) { return EaseInOut(t0, v, t1, v); }
