/*
 * Turns a part each frame by blending its rest angles with the full-lean angles. Update maps the
 * body's z velocity to −1…1, passes it through the curve and hands the result to SlerpVectors,
 * which treats both angle triples as vectors.
 */
#include "game/racers/RotateBasedOnVelocity.h"

#include <cmath>

#include "platform/core/Archive.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"
#include "platform/physics/Rigidbody.h"

REGISTER_COMPONENT(RotateBasedOnVelocity)

namespace {
// Spherical interpolation of two vectors as directions with lengths blended linearly, t clamped to 0…1.
Vector3 SlerpVectors(const Vector3& from, const Vector3& to, float t) {
    t = Mathf::Clamp01(t);
    float fromLength = Vec3::Magnitude(from), toLength = Vec3::Magnitude(to);
    // A near-zero vector has no direction, so the blend is linear: (0, 0, 0) to (20, 0, 0) at 0.5
    // gives (10, 0, 0).
    if (fromLength < 1e-6f || toLength < 1e-6f) return Vec3::Lerp(from, to, t);
    Vector3 a = from / fromLength, b = to / toLength;
    // Rounding can push the dot product just past 1, where acos returns NaN.
    float angle = std::acos(Mathf::Clamp(Vec3::Dot(a, b), -1.0f, 1.0f));
    float length = Mathf::Lerp(fromLength, toLength, t);
    // For nearly parallel directions sin(angle) is close to zero and can't be divided by.
    if (angle < 1e-5f) return Vec3::Normalized(Vec3::Lerp(a, b, t)) * length;
    Vector3 direction = (std::sin((1 - t) * angle) * a + std::sin(t * angle) * b) / std::sin(angle);
    return direction * length;
}
}  // namespace

void RotateBasedOnVelocity::Visit(Archive& archive) {
    archive.Field("m_LinkedRB", m_LinkedRB);
    archive.Field("m_RotationCurve", m_RotationCurve);
    archive.Field("m_MaxVelocity", m_MaxVelocity);
    archive.Field("m_MaxVelocityRotation", m_MaxVelocityRotation);
}

void RotateBasedOnVelocity::Awake() { m_BaseRotation = transform()->localEulerAngles(); }

void RotateBasedOnVelocity::Update() {
    const Rigidbody* rb = m_LinkedRB;
    if (!rb) return;
    float t = Mathf::Clamp(rb->velocity().z / m_MaxVelocity, -1.0f, 1.0f);
    transform()->SetLocalEulerAngles(SlerpVectors(m_BaseRotation, m_MaxVelocityRotation, m_RotationCurve.Evaluate(t)));
}
