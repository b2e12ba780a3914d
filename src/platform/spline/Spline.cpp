/*
 * Evaluates a curve by arc length. Rebuild() samples every segment at even parameter steps and
 * sums the chords into a distance table; queries turn a relative position into a distance, look it
 * up with AtDistance() and evaluate the exact cubic there. The nearest-point search goes the other
 * way, through DistanceAt(). Changing the points only sets m_Dirty, so each public query that
 * reads the tables must rebuild first; the private helpers rely on that and on having at least two
 * points.
 */
#include "platform/spline/Spline.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Archive.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"

REGISTER_COMPONENT(Spline)

namespace {
// Samples per segment of the arc-length table: fine enough that the chord sum is within a
// thousandth of the true length for the gentle curves a course is made of.
constexpr int c_SamplesPerSegment = 32;
// Ternary-search rounds refining the nearest point between two samples.
constexpr int c_NearestRefinements = 24;
}  // namespace

void Spline::SetPoints(std::vector<Vector3> points) {
    m_Points = std::move(points);
    m_Dirty = true;
}

void Spline::Visit(Archive& archive) {
    archive.Field("m_Points", m_Points);
    // The visit may have replaced the points, so the tables can no longer be relied on.
    m_Dirty = true;
}

int Spline::segmentCount() const { return std::max(0, int(m_Points.size()) - 1); }

// End points use the difference to their single neighbour, inner points half the difference
// between both neighbours. Points at x = 0, 1, 4 get tangents 1, 2 and 3. Needs at least two
// points.
Vector3 Spline::TangentAt(int point) const {
    int last = int(m_Points.size()) - 1;
    if (point == 0) return m_Points[1] - m_Points[0];
    if (point == last) return m_Points[last] - m_Points[last - 1];
    return (m_Points[point + 1] - m_Points[point - 1]) * 0.5f;
}

// Cubic Hermite blend: t = 0 gives exactly the segment's first point and t = 1 its second.
// Neighbouring segments use the same tangent at their shared point, so the direction does not jump
// there.
Vector3 Spline::Evaluate(int segment, float t) const {
    float t2 = t * t, t3 = t2 * t;
    return m_Points[segment] * (2 * t3 - 3 * t2 + 1) + TangentAt(segment) * (t3 - 2 * t2 + t) +
           m_Points[segment + 1] * (-2 * t3 + 3 * t2) + TangentAt(segment + 1) * (t3 - t2);
}

Vector3 Spline::Derivative(int segment, float t) const {
    float t2 = t * t;
    return m_Points[segment] * (6 * t2 - 6 * t) + TangentAt(segment) * (3 * t2 - 4 * t + 1) +
           m_Points[segment + 1] * (-6 * t2 + 6 * t) + TangentAt(segment + 1) * (3 * t2 - 2 * t);
}

void Spline::Rebuild() const {
    // Cleared before the size check, so a spline with too few points logs its error once per
    // change instead of at each query.
    m_Dirty = false;
    m_WorldLengthValid = false;
    m_Samples.clear();
    m_Distances.clear();
    if (m_Points.size() < 2) {
        Debug::LogError(
            fmt::format("Spline '{}': m_Points needs at least 2 control points, has {}", name(), m_Points.size()),
            this);
        return;
    }
    int segments = segmentCount();
    m_Samples.reserve(size_t(segments) * c_SamplesPerSegment + 1);
    for (int s = 0; s < segments; ++s)
        for (int i = 0; i < c_SamplesPerSegment; ++i) m_Samples.push_back(Evaluate(s, float(i) / c_SamplesPerSegment));
    // The loops stop one step short of each segment's end, which the next segment supplies; only
    // the last point must be added. Three points give 2 * 32 + 1 = 65 samples.
    m_Samples.push_back(m_Points.back());
    m_Distances.resize(m_Samples.size());
    m_Distances[0] = 0;
    for (size_t i = 1; i < m_Samples.size(); ++i)
        m_Distances[i] = m_Distances[i - 1] + Vec3::Distance(m_Samples[i - 1], m_Samples[i]);
}

float Spline::length() const {
    if (m_Dirty) Rebuild();
    return m_Distances.empty() ? 0.0f : m_Distances.back();
}

float Spline::worldLength() const {
    if (m_Dirty) Rebuild();
    std::uint32_t version = transform()->worldVersion();
    // The version check catches a moved transform, the flag a rebuilt table.
    if (m_WorldLengthValid && version == m_WorldLengthVersion) return m_WorldLength;
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    m_WorldLength = 0;
    // The samples are transformed before measuring because a non-uniform scale stretches parts of
    // the curve differently, so the local length cannot simply be multiplied.
    for (size_t i = 1; i < m_Samples.size(); ++i)
        m_WorldLength += Vec3::Distance(Vector3(toWorld * Vector4(m_Samples[i - 1], 1)),
                                        Vector3(toWorld * Vector4(m_Samples[i], 1)));
    m_WorldLengthVersion = version;
    m_WorldLengthValid = true;
    return m_WorldLength;
}

// Sample parameters run from 0 to segments × samples; within a sample the distance is taken as linear.
Spline::SegmentPoint Spline::AtDistance(float distance) const {
    auto above = std::upper_bound(m_Distances.begin(), m_Distances.end(), distance);
    // Finds the interval holding the distance, clamped so that index + 1 exists. At the full
    // length of a 33-sample table upper_bound yields 33, index becomes 31 and the fraction 1,
    // which ends as segment 0, t = 1.
    size_t index = std::clamp<size_t>(size_t(above - m_Distances.begin()), 1, m_Distances.size() - 1) - 1;
    float span = m_Distances[index + 1] - m_Distances[index];
    // Coincident samples span no distance, so the division is skipped.
    float fraction = span > 0 ? Mathf::Clamp01((distance - m_Distances[index]) / span) : 0.0f;
    float parameter = (float(index) + fraction) / c_SamplesPerSegment;
    int segment = std::min(int(parameter), segmentCount() - 1);
    return {segment, std::min(1.0f, parameter - float(segment))};
}

// Inverse of AtDistance(). The parameter counts segments, so 1.5 means halfway through the second
// one and lands on sample 48.
float Spline::DistanceAt(float sampleParameter) const {
    float scaled = sampleParameter * c_SamplesPerSegment;
    size_t index = std::min(size_t(std::max(0.0f, scaled)), m_Distances.size() - 2);
    float fraction = Mathf::Clamp01(scaled - float(index));
    return Mathf::LerpUnclamped(m_Distances[index], m_Distances[index + 1], fraction);
}

Vector3 Spline::Interpolate(float relativePosition) const {
    if (m_Dirty) Rebuild();
    // A lone control point is returned as it is; with none the result is the origin.
    if (m_Samples.empty()) return m_Points.empty() ? Vec3::zero : m_Points.front();
    SegmentPoint at = AtDistance(Mathf::Clamp01(relativePosition) * length());
    return Evaluate(at.segment, at.t);
}

Vector3 Spline::GetTangent(float relativePosition) const {
    if (m_Dirty) Rebuild();
    if (m_Samples.empty()) return Vec3::forward;
    SegmentPoint at = AtDistance(Mathf::Clamp01(relativePosition) * length());
    Vector3 tangent = Vec3::Normalized(Derivative(at.segment, at.t));
    if (tangent == Vec3::zero)  // coincident control points: fall back on the chord
        tangent = Vec3::Normalized(m_Points[at.segment + 1] - m_Points[at.segment]);
    return tangent == Vec3::zero ? Vec3::forward : tangent;
}

float Spline::GetNearestPointTF(const Vector3& localPoint) const {
    if (m_Dirty) Rebuild();
    // A curve of no length has no meaningful position, and the final division would be by zero.
    if (m_Samples.empty() || length() <= 0) return 0.0f;
    size_t best = 0;
    float bestDistance = Mathf::c_Infinity;
    for (size_t i = 0; i < m_Samples.size(); ++i) {
        float d = Vec3::SqrMagnitude(m_Samples[i] - localPoint);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // The true nearest point lies within one sample of the nearest sample; the distance is unimodal there.
    float total = float(m_Samples.size() - 1) / c_SamplesPerSegment;
    // Brackets the search one sample either side of the best, cut off at the curve's ends.
    float low = std::max(0.0f, float(best) - 1) / c_SamplesPerSegment;
    float high = std::min(float(m_Samples.size() - 1), float(best) + 1) / c_SamplesPerSegment;
    auto distanceTo = [&](float parameter) {
        int segment = std::min(int(parameter), segmentCount() - 1);
        return Vec3::SqrMagnitude(Evaluate(segment, std::min(1.0f, parameter - float(segment))) - localPoint);
    };
    for (int i = 0; i < c_NearestRefinements; ++i) {
        // Each round drops the third beyond the worse probe. After 24 rounds a bracket of two
        // samples, 1/16 of a segment, shrinks to a few millionths.
        float a = low + (high - low) / 3, b = high - (high - low) / 3;
        if (distanceTo(a) < distanceTo(b))
            high = b;
        else
            low = a;
    }
    float parameter = std::clamp((low + high) * 0.5f, 0.0f, total);
    return Mathf::Clamp01(DistanceAt(parameter) / length());
}

Vector3 Spline::InterpolateWorld(float relativePosition) const {
    return transform()->TransformPoint(Interpolate(relativePosition));
}

Vector3 Spline::GetTangentWorld(float relativePosition) const {
    // Scale can change the vector's length, hence the second normalization; if it collapses to
    // zero, the object's forward stands in.
    Vector3 tangent = Vec3::Normalized(transform()->TransformVector(GetTangent(relativePosition)));
    return tangent == Vec3::zero ? transform()->forward() : tangent;
}
