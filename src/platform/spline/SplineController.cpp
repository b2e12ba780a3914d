/*
 * Moves its object along a spline at a steady world speed, one fixed step at a time, and stops at
 * the end it is heading for. The position is stored as a share of the length, clamped to 0…1.
 */
#include "platform/spline/SplineController.h"

#include "platform/core/Archive.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/spline/Spline.h"

REGISTER_COMPONENT(SplineController)

void SplineController::Visit(Archive& archive) {
    archive.Field("m_Spline", m_Spline);
    archive.Field("m_Speed", m_Speed);
    archive.Field("m_RelativePosition", m_RelativePosition);
    archive.Field("m_IgnoreDirection", m_IgnoreDirection);
    archive.Field("m_PlayOnStart", m_PlayOnStart);
}

void SplineController::SetRelativePosition(float relativePosition) {
    m_RelativePosition = Mathf::Clamp01(relativePosition);
}

void SplineController::Start() {
    if (m_PlayOnStart) Play();
}

void SplineController::FixedUpdate() {
    Spline* path = m_Spline.get();
    if (!m_Playing || !path) return;
    float length = path->worldLength();
    // Dividing by world length turns units into a share: speed 10, step 0.02 and length 100 add
    // 0.002.
    if (length > 0) SetRelativePosition(m_RelativePosition + m_Speed * Time::fixedDeltaTime() / length);
    Place();
    // Clamping makes the limits reachable exactly. A path without length is placed once, then
    // playing stops.
    bool atEnd = m_Speed >= 0 ? m_RelativePosition >= 1 : m_RelativePosition <= 0;
    if (atEnd || length <= 0) m_Playing = false;
}

// Needs a spline; FixedUpdate checks before calling.
void SplineController::Place() {
    const Spline& path = *m_Spline;
    Transform& moved = *transform();
    moved.SetPosition(path.InterpolateWorld(m_RelativePosition));
    if (m_IgnoreDirection) return;
    Vector3 facing = path.GetTangentWorld(m_RelativePosition) * (m_Speed < 0 ? -1.0f : 1.0f);
    moved.SetRotation(Quat::LookRotation(facing, path.transform()->up()));
}
