#include "platform/core/Gradient.h"

#include <algorithm>

namespace {

// The two keys around t and how far t is from the first to the second; outside the keys, the end key twice.
template <class Key> struct Segment {
    const Key& left;
    const Key& right;
    float fraction;
};

template <class Key> Segment<Key> Locate(const std::vector<Key>& keys, float t) {
    // Written as !(t > …) so that a NaN t reads as the first key.
    if (!(t > keys.front().time)) return {keys.front(), keys.front(), 0.0f};
    if (t >= keys.back().time) return {keys.back(), keys.back(), 0.0f};
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Key& key) { return time < key.time; });
    const Key& left = *(next - 1);
    return {left, *next, (t - left.time) / (next->time - left.time)};
}

template <class Key> void SortByTime(std::vector<Key>& keys) {
    // Stable, so two keys at one time keep their authored order and make a hard edge.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SortByTime(colorKeys);
    SortByTime(alphaKeys);
    m_ColorKeys = std::move(colorKeys);
    m_AlphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    Color result = Color::white;
    if (!m_ColorKeys.empty()) {
        const Segment<GradientColorKey> colors = Locate(m_ColorKeys, t);
        result = Color::LerpUnclamped(colors.left.color, colors.right.color, colors.fraction);
    }
    result.a = 1.0f;
    if (!m_AlphaKeys.empty()) {
        const Segment<GradientAlphaKey> alphas = Locate(m_AlphaKeys, t);
        result.a = alphas.left.alpha + (alphas.right.alpha - alphas.left.alpha) * alphas.fraction;
    }
    return result;
}
