#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/math/Mathf.h"

namespace Quat {
namespace {

// Below this cos(pitch) the yaw and roll axes coincide and only their sum is defined. Folding it all into yaw costs
// at most this much rotation error (radians) and keeps the angles of a float Euler(90, y, 0) readable.
constexpr double c_GimbalCos = 1e-4;
constexpr double c_Rad2Deg = 180.0 / std::numbers::pi;

float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    // Rounding to float can land on 360 itself; +0 also replaces −0.
    return result >= 360.0f || result == 0.0f ? 0.0f : result;
}

}  // namespace

Quaternion Euler(float x, float y, float z) {
    const Quaternion qx = glm::angleAxis(x * Mathf::c_Deg2Rad, Vec3::right);
    const Quaternion qy = glm::angleAxis(y * Mathf::c_Deg2Rad, Vec3::up);
    const Quaternion qz = glm::angleAxis(z * Mathf::c_Deg2Rad, Vec3::forward);
    return qy * qx * qz;
}

Quaternion Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }

Vector3 ToEuler(const Quaternion& q) {
    // Work in double from the normalised quaternion, so that y and z stay accurate close to the gimbal pole.
    const double length = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (length == 0.0) return Vec3::zero;
    const double w = q.w / length, x = q.x / length, y = q.y / length, z = q.z / length;

    // Entries of the matrix Ry·Rx·Rz: m12 = −sin(pitch), (m02, m22) = cos(pitch)·(sin, cos)(yaw),
    // (m10, m11) = cos(pitch)·(sin, cos)(roll).
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double cosPitch = std::hypot(m10, m11);
    double pitch, yaw, roll;
    if (cosPitch < c_GimbalCos) {
        pitch = m12 < 0.0 ? 90.0 : -90.0;
        yaw = std::atan2(-m20, m00) * c_Rad2Deg;
        roll = 0.0;
    } else {
        pitch = std::atan2(-m12, cosPitch) * c_Rad2Deg;
        yaw = std::atan2(m02, m22) * c_Rad2Deg;
        roll = std::atan2(m10, m11) * c_Rad2Deg;
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quaternion AngleAxis(float angle, const Vector3& axis) {
    const Vector3 unitAxis = Vec3::Normalized(axis);
    if (unitAxis == Vec3::zero) return identity;
    return glm::angleAxis(angle * Mathf::c_Deg2Rad, unitAxis);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Vec3::Normalized(forward);
    if (f == Vec3::zero) return identity;
    const Vector3 r = Vec3::Normalized(Vec3::Cross(up, f));
    // Looking straight along up leaves the roll undefined; the shortest turn from +Z is the least surprising.
    if (r == Vec3::zero) return FromToRotation(Vec3::forward, f);
    const Vector3 u = Vec3::Cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and −q are the same rotation; flipping b to a's hemisphere takes the short way.
    Quaternion target = b;
    if (glm::dot(a, b) < 0.0f) target = -b;
    // The angle from chord lengths stays accurate for nearly equal rotations, where acos(cosTheta) does not.
    const float theta = 2.0f * std::atan2(glm::length(target - a), glm::length(target + a));
    const float sinTheta = std::sin(theta);
    // Coincident rotations: the arc and the straight line are the same, and the division below would be 0/0.
    if (sinTheta < 1e-6f) return glm::normalize(a + (target - a) * t);
    return glm::normalize(a * (std::sin((1.0f - t) * theta) / sinTheta) + target * (std::sin(t * theta) / sinTheta));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const Quaternion target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + target * t);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The half angle from the relative rotation via atan2 is exact for small angles, unlike acos of the dot product.
    const Quaternion relative = glm::conjugate(a) * b;
    const float vectorLength = Vec3::Magnitude(Vector3(relative.x, relative.y, relative.z));
    return 2.0f * std::atan2(vectorLength, std::fabs(relative.w)) * Mathf::c_Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 f = Vec3::Normalized(from);
    const Vector3 t = Vec3::Normalized(to);
    if (f == Vec3::zero || t == Vec3::zero) return identity;
    const float cosAngle = Vec3::Dot(f, t);
    const Vector3 axis = Vec3::Cross(f, t);
    // Opposite directions: every axis perpendicular to from is as short; one perpendicular to right makes
    // forward → back a pure yaw.
    if (cosAngle < 0.0f && Vec3::SqrMagnitude(axis) < 1e-12f) {
        Vector3 perpendicular = Vec3::Cross(Vec3::right, f);
        if (Vec3::SqrMagnitude(perpendicular) < 1e-6f) perpendicular = Vec3::Cross(Vec3::up, f);
        return glm::angleAxis(Mathf::c_PI, Vec3::Normalized(perpendicular));
    }
    // (1 + cos θ, sin θ·axis) is the half-angle quaternion scaled by 2·cos(θ/2).
    return glm::normalize(Quaternion(1.0f + cosAngle, axis.x, axis.y, axis.z));
}

}  // namespace Quat
