/*
 * Carries the object along with m_Attach at a fixed world offset and with a fixed rotation. Init
 * has to run with m_Attach set; until then LateUpdate leaves the object alone.
 */
#include "game/racers/KeepWorldRotation.h"

#include "platform/core/Archive.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(KeepWorldRotation)

void KeepWorldRotation::Visit(Archive& archive) { archive.Field("m_Attach", m_Attach); }

void KeepWorldRotation::Init() {
    const Transform* attach = m_Attach;
    if (m_Init || !attach) return;
    m_Offset = transform()->position() - attach->position();
    m_BaseRotation = transform()->rotation();
    m_Init = true;
}

void KeepWorldRotation::LateUpdate() {
    const Transform* attach = m_Attach;
    if (!m_Init || !attach) return;
    // The offset stays in world axes, so a turning m_Attach does not swing the object around.
    transform()->SetPositionAndRotation(attach->position() + m_Offset, m_BaseRotation);
}
