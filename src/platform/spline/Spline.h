#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Types.h"

class Archive;

/// A smooth curve through control points given in the local space of its object: one cubic Hermite
/// segment between each pair of neighbouring points, with Catmull-Rom tangents. Positions along it
/// are relative (0 at the first point, 1 at the last) and proportional to arc length, so equal steps
/// of relative position cover equal distances.
class Spline final : public Component {
public:
    /// Control points in local space; the curve passes through each of them in order.
    const std::vector<Vector3>& points() const { return m_Points; }
    void SetPoints(std::vector<Vector3> points);
    /// Number of cubic segments (one fewer than the points; 0 with fewer than 2 points).
    int segmentCount() const;

    /// Arc length in local units.
    float length() const;
    /// Arc length in world units, following the object's current transform.
    float worldLength() const;

    /// Local point at a relative position (clamped to 0…1).
    Vector3 Interpolate(float relativePosition) const;
    /// Unit local tangent (direction of travel) at a relative position (clamped to 0…1).
    Vector3 GetTangent(float relativePosition) const;
    /// Unit local tangent at the end of the last segment: the direction the curve leaves in.
    Vector3 GetLastSegmentEndTangent() const { return GetTangent(1.0f); }
    /// Relative position (0…1) of the point of the curve nearest to a local point.
    float GetNearestPointTF(const Vector3& localPoint) const;

    /// Interpolate in world space.
    Vector3 InterpolateWorld(float relativePosition) const;
    /// GetTangent in world space (unit).
    Vector3 GetTangentWorld(float relativePosition) const;

    void Visit(Archive& archive) override;

private:
    struct SegmentPoint {
        int segment;
        float t;
    };
    void Rebuild() const;
    SegmentPoint AtDistance(float distance) const;
    float DistanceAt(float sampleParameter) const;
    Vector3 Evaluate(int segment, float t) const;
    Vector3 Derivative(int segment, float t) const;
    Vector3 TangentAt(int point) const;

    std::vector<Vector3> m_Points;

    // Arc-length table: samples at even parameter steps, built on first use after a change.
    mutable bool m_Dirty = true;
    mutable std::vector<Vector3> m_Samples;
    mutable std::vector<float> m_Distances;
    mutable float m_WorldLength = 0;
    mutable std::uint32_t m_WorldLengthVersion = 0;
    mutable bool m_WorldLengthValid = false;
};
