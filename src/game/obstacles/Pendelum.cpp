#include "game/obstacles/Pendelum.h"

#include <cmath>
#include <utility>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

void Pendelum::Awake() {
    float z = transform()->localEulerAngles().z;
    float a = m_MaxAngle;
    m_Progress = (z + a) / (2 * a);
    m_Duration = 2 * a / std::abs(m_Speed);
    m_MinRotation = Quat::AngleAxis(-a, Vec3::forward);
    m_MaxRotation = Quat::AngleAxis(a, Vec3::forward);
    if (m_InvertDir) {
        std::swap(m_MinRotation, m_MaxRotation);
        m_Progress = 1 - m_Progress;
    }
    m_Velocity = 0;
}

void Pendelum::FixedUpdate() {
    // Heading for the next whole half swing with a smoothing time that shrinks on the way: the swing
    // leaves an end slowly and arrives at the other at full speed, which reads as a weight swinging.
    float target = std::floor(m_Progress + 1);
    m_Progress = Mathf::SmoothDamp(m_Progress, target, m_Velocity, (target - m_Progress) * m_Duration,
                                   Mathf::c_Infinity, Time::fixedDeltaTime());
    transform()->SetLocalRotation(Quat::Slerp(m_MinRotation, m_MaxRotation, Mathf::PingPong(m_Progress, 1)));
}

void Pendelum::Visit(Archive& archive) {
    archive.Field("m_Speed", m_Speed);
    archive.Field("m_MaxAngle", m_MaxAngle);
    archive.Field("m_InvertDir", m_InvertDir);
}

REGISTER_COMPONENT(Pendelum)
