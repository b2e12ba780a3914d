#pragma once
#include <vector>

#include "platform/core/Color.h"

/// A colour stop of a Gradient; the colour's alpha is ignored (alpha has its own keys).
struct GradientColorKey {
    Color color;
    /// Position along the gradient, 0..1.
    float time = 0.0f;
};

/// An alpha stop of a Gradient.
struct GradientAlphaKey {
    /// Opacity 0..1.
    float alpha = 1.0f;
    /// Position along the gradient, 0..1.
    float time = 0.0f;
};

/// Colour over 0..1: colour and alpha keys blend linearly and independently, held flat before the first key and after
/// the last. The keys stay sorted by time.
class Gradient {
public:
    Gradient() = default;
    /// Takes the keys in any order.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    /// Colour at t; white without colour keys, opaque without alpha keys.
    Color Evaluate(float t) const;
    /// Replaces all keys; any order.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    /// Colour keys, sorted by time.
    const std::vector<GradientColorKey>& colorKeys() const { return m_ColorKeys; }
    /// Alpha keys, sorted by time.
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_AlphaKeys; }

private:
    std::vector<GradientColorKey> m_ColorKeys;
    std::vector<GradientAlphaKey> m_AlphaKeys;
};
