/*
 * A coroutine turns the bridge each frame until it no longer points upward, and calls made
 * meanwhile raise the speed it reads. It is started only once, so two never turn the bridge
 * together.
 */
#include "game/obstacles/CoopBridge.h"

#include "platform/anim/AnimationEvents.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec.h"

void CoopBridge::LowerBridge() {
    if (!m_IsLoweringBridge) {
        m_IsLoweringBridge = true;
        StartCoroutine(LoweringRoutine());
    }
    IncrementSpeedStep();
}

void CoopBridge::IncrementSpeedStep() {
    // The first call only starts the bridge at its base speed; the calls that join it speed it up.
    if (!m_FirstIncrementStepFlag) {
        m_FirstIncrementStepFlag = true;
        return;
    }
    // With the defaults, calls one, two and three give 1, 4 and 7 degrees per second.
    m_CurrentSpeed += m_SpeedIncrement;
}

Coroutine CoopBridge::LoweringRoutine() {
    m_CurrentSpeed = m_BaseSpeed;
    Transform* bridge = transform();
    while (Vec3::Dot(bridge->forward(), Vec3::up) > 0) {
        bridge->Rotate(Vector3(m_CurrentSpeed * Time::deltaTime(), 0, 0));
        co_await NextFrame();
    }
    // The last turn may pass level by part of a frame's step, so the x angle is set to exactly 0.
    Vector3 euler = bridge->localEulerAngles();
    bridge->SetLocalEulerAngles({0, euler.y, euler.z});
}

void CoopBridge::Visit(Archive& archive) {
    archive.Field("m_BaseSpeed", m_BaseSpeed);
    archive.Field("m_SpeedIncrement", m_SpeedIncrement);
}

REGISTER_COMPONENT(CoopBridge)
REGISTER_ANIMATION_EVENT(CoopBridge, LowerBridge)
REGISTER_ANIMATION_EVENT(CoopBridge, IncrementSpeedStep)
