/*
 * Computes the engine's vector operations. Vec3 lengths derive from Dot through SqrMagnitude and
 * Magnitude, so comparisons can stay squared and take a root only when a direction or length is
 * needed. Divisions by a length are guarded, each function choosing its own result for a zero
 * vector. Nothing is stored here: SmoothDamp's velocity lives with the caller, who must pass it
 * back on the next call.
 */
#include "platform/math/Vec.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace Vec3 {

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = SqrMagnitude(toTarget);
    // The zero test keeps the division below from being 0/0. A negative step fails the second test
    // and so moves away from the target: from 0 towards 3 with −1 gives −1.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    // The scalar spring of Mathf::SmoothDamp, with the speed limit applied to the length of the change.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // The speed limit pulls the goal closer instead of capping the result: from 10 to 0 with
    // maxSpeed·smoothTime = 2, the spring aims at 8. The overshoot test still uses the real
    // target.
    const Vector3 limitedTarget = current - change;

    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;

    // Passing the target on a long frame lands on it and stops rather than swinging back.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = zero;
    }
    return output;
}

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }

float SqrMagnitude(const Vector3& v) { return Dot(v, v); }

Vector3 Normalized(const Vector3& v) {
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : zero;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqrLength = SqrMagnitude(v);
    if (sqrLength <= maxLength * maxLength) return v;
    // Reached only when the length is above zero, so this never divides by zero.
    return v * (maxLength / std::sqrt(sqrLength));
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = SqrMagnitude(onNormal);
    // c_Epsilon is the smallest denormal, so just a squared length of exactly zero counts as no
    // normal.
    if (sqrLength < Mathf::c_Epsilon) return zero;
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqrLength = SqrMagnitude(planeNormal);
    if (sqrLength < Mathf::c_Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqrLength);
}

float Angle(const Vector3& from, const Vector3& to) {
    if (SqrMagnitude(from) < 1e-15f || SqrMagnitude(to) < 1e-15f) return 0.0f;
    // atan2 keeps full precision at both ends, where acos of the dot product loses it.
    return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * Mathf::c_Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Sign(0) is 1, so exactly opposite directions give +180 about any axis.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

}  // namespace Vec3

namespace Vec2 {

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

float Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }

}  // namespace Vec2
