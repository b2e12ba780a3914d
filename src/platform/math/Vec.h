#pragma once
#include "platform/math/Types.h"

/// Vector3 helpers with the engine's conventions: +X right, +Y up, +Z forward, angles in degrees.
namespace Vec3 {

/// Unit axes and the two trivial vectors; up/forward/right are +Y/+Z/+X.
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};

/// a + (b − a)·t with t clamped to [0, 1].
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
/// a + (b − a)·t for any t.
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
/// Steps current towards target by at most maxDistanceDelta metres; never overshoots.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
/// Critically damped spring towards target taking about smoothTime seconds; velocity (m/s) is carried by the caller;
/// the change per call is limited to maxSpeed·smoothTime (pass Mathf::c_Infinity for none).
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);

/// Euclidean distance between two points.
float Distance(const Vector3& a, const Vector3& b);
/// Length of v.
float Magnitude(const Vector3& v);
/// Squared length of v; cheaper for comparisons.
float SqrMagnitude(const Vector3& v);
/// Unit vector along v, or zero when v is shorter than 1e-5 (never NaN).
Vector3 Normalized(const Vector3& v);
/// v shortened to maxLength if it is longer.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
/// Dot product.
float Dot(const Vector3& a, const Vector3& b);
/// right × up = forward in these axes, as in the engine.
Vector3 Cross(const Vector3& a, const Vector3& b);
/// Component of v along onNormal (which need not be unit); zero for a zero normal.
Vector3 Project(const Vector3& v, const Vector3& onNormal);
/// v minus its component along planeNormal (which need not be unit); v itself for a zero normal.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
/// Unsigned angle between the directions in degrees, 0..180; 0 when either is (nearly) zero.
float Angle(const Vector3& from, const Vector3& to);
/// Angle in degrees, −180..180, positive for the turn AngleAxis(angle, axis) makes (forward → right about up is +90).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
/// direction mirrored off the plane with this unit normal.
Vector3 Reflect(const Vector3& direction, const Vector3& normal);
/// Component-wise product.
Vector3 Scale(const Vector3& a, const Vector3& b);

}  // namespace Vec3

/// Vector2 helpers.
namespace Vec2 {

/// The two trivial vectors.
inline constexpr Vector2 zero{0.0f, 0.0f};
inline constexpr Vector2 one{1.0f, 1.0f};

/// a + (b − a)·t with t clamped to [0, 1].
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
/// Euclidean distance between two points.
float Distance(const Vector2& a, const Vector2& b);

}  // namespace Vec2
