#pragma once
#include "platform/math/Types.h"
#include "platform/math/Vec.h"

/// Rotation helpers with the engine's conventions: degrees, and Euler angles applied Z first, then X, then Y.
/// A rotation applies to a vector as q * v.
namespace Quat {

/// No rotation.
inline constexpr Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};

/// Rotation by z degrees about Z, then x about X, then y about Y (q = qY·qX·qZ). Positive x pitches forward down.
Quaternion Euler(float x, float y, float z);
/// Euler(angles.x, angles.y, angles.z).
Quaternion Euler(const Vector3& angles);
/// Euler angles of q in degrees, each in [0, 360); at x = ±90° all the yaw is reported in y and z is 0.
Vector3 ToEuler(const Quaternion& q);
/// Rotation by angle degrees about axis (any length); identity for a zero axis.
Quaternion AngleAxis(float angle, const Vector3& axis);
/// Rotation whose +Z points along forward and whose +Y is as close to up as possible; identity for a zero forward;
/// when forward is parallel to up, the shortest turn from +Z to forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
/// Shortest-way spherical interpolation, t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// Shortest-way spherical interpolation for any t (extrapolates beyond [0, 1]).
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
/// Shortest-way normalised linear interpolation, t clamped to [0, 1]; cheaper than Slerp, not constant speed.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
/// Angle in degrees (0..180) of the rotation that takes a to b.
float Angle(const Quaternion& a, const Quaternion& b);
/// Turns from towards to by at most maxDegrees; never overshoots.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
/// The opposite rotation.
Quaternion Inverse(const Quaternion& q);
/// Shortest rotation that turns direction from onto direction to (any lengths); identity if either is zero.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

}  // namespace Quat
