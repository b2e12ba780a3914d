#pragma once
#include <limits>
#include <numbers>

/// Scalar helpers with the engine's conventions: angles in degrees, interpolation factors clamped unless named
/// Unclamped.
namespace Mathf {

/// The smallest positive float (a denormal); the floor of Approximately's tolerance.
inline constexpr float c_Epsilon = std::numeric_limits<float>::denorm_min();
/// π as a float.
inline constexpr float c_PI = std::numbers::pi_v<float>;
/// Positive infinity; "no limit" for SmoothDamp's maxSpeed.
inline constexpr float c_Infinity = std::numeric_limits<float>::infinity();
/// Multiply degrees by this to get radians.
inline constexpr float c_Deg2Rad = c_PI / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float c_Rad2Deg = 180.0f / c_PI;

/// value limited to [min, max].
float Clamp(float value, float min, float max);
/// value limited to [min, max].
int Clamp(int value, int min, int max);
/// value limited to [0, 1].
float Clamp01(float value);

/// a + (b − a)·t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
/// a + (b − a)·t for any t.
float LerpUnclamped(float a, float b, float t);
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Steps current towards target by at most maxDelta (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
/// Like Lerp, but eases in and out (3t² − 2t³) with t clamped to [0, 1].
float SmoothStep(float from, float to, float t);

/// Critically damped spring towards target that takes about smoothTime seconds; velocity (units/s) is carried
/// between calls by the caller; the change per call is limited to maxSpeed·smoothTime (pass c_Infinity for none).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

/// t wrapped into [0, length]; works for negative t.
float Repeat(float t, float length);
/// value wrapped into [0, count), negative values included; count must be positive.
int PositiveModulo(int value, int count);
/// t bounced back and forth between 0 and length.
float PingPong(float t, float length);

/// True when a and b differ by less than a millionth of the larger, or by less than 8·c_Epsilon near zero.
bool Approximately(float a, float b);

/// a + b, held at the largest or smallest int instead of wrapping: saved counts (levels, wins, coins) may sit at
/// the extremes a hand-edited file allows.
int SaturatingAdd(int a, int b);
/// a − b, held the same way.
int SaturatingSubtract(int a, int b);
/// The largest integer not above value, held within int's range; NaN gives 0.
int SaturatingFloorToInt(double value);
/// Nearest integer; halves go to the even neighbour (2.5 → 2, 3.5 → 4, −2.5 → −2).
int RoundToInt(float value);
/// Smallest integer not below value.
int CeilToInt(float value);
/// Largest integer not above value.
int FloorToInt(float value);
/// 1 for zero and positive values, −1 for negative ones.
float Sign(float value);

/// Shortest signed difference from current to target in degrees, in (−180, 180].
float DeltaAngle(float current, float target);
/// Lerp between angles in degrees the short way round; t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
/// MoveTowards for angles in degrees, taking the short way round; lands exactly on target.
float MoveTowardsAngle(float current, float target, float maxDelta);

}  // namespace Mathf
