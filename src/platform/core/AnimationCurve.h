#pragma once
#include <vector>

/// One control point of an AnimationCurve. Tangents are slopes in value units per time unit; an infinite tangent
/// on either side of a segment holds the left key's value across it (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    /// Slope arriving at the key from the left.
    float inTangent = 0.0f;
    /// Slope leaving the key to the right.
    float outTangent = 0.0f;
};

/// A value over time: cubic Hermite segments between keys, held flat before the first key and after the last.
/// The keys stay sorted by time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Takes the keys in any order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// The curve's value at time t; 0 with no keys, the key's value with one.
    float Evaluate(float t) const;
    /// Inserts the key in time order; returns its index, or −1 (curve unchanged) if a key already has that time.
    int AddKey(const Keyframe& key);
    /// AddKey with flat tangents.
    int AddKey(float time, float value);
    /// The keys, sorted by time.
    const std::vector<Keyframe>& keys() const { return m_Keys; }
    /// Replaces all keys; any order.
    void SetKeys(std::vector<Keyframe> keys);
    /// Number of keys.
    int length() const { return static_cast<int>(m_Keys.size()); }

    /// Straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Smooth start and stop from (t0, v0) to (t1, v1) (flat tangents); a single key when t0 == t1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The value v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);

private:
    std::vector<Keyframe> m_Keys;
};
