/*
 * Orbits a target point: pointer drags change yaw and pitch, the wheel changes the distance, and
 * LateUpdate places the transform from them. The event subscriptions last from OnEnable to
 * OnDisable.
 */
#include "platform/window/OrbitCamera.h"

#include <cmath>

#include "platform/core/Archive.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/window/Window.h"

REGISTER_COMPONENT(OrbitCamera)

void OrbitCamera::Visit(Archive& archive) {
    archive.Field("m_Target", m_Target);
    archive.Field("m_Distance", m_Distance);
    archive.Field("m_Yaw", m_Yaw);
    archive.Field("m_Pitch", m_Pitch);
    archive.Field("m_DragSpeed", m_DragSpeed);
}

void OrbitCamera::OnEnable() {
    m_PointerSubscription = WindowEvents::onPointer().Subscribe([this](const PointerEvent& event) {
        if (event.kind == PointerEvent::Kind::Down) m_Dragging = true;
        if (event.kind == PointerEvent::Kind::Up) m_Dragging = false;
        if (event.kind == PointerEvent::Kind::Move && m_Dragging) {
            Vector2 moved = event.position - m_LastPointer;
            m_Yaw += moved.x * m_DragSpeed;
            // Stops short of straight up or down.
            m_Pitch = Mathf::Clamp(m_Pitch + moved.y * m_DragSpeed, -89.f, 89.f);
        }
        // Updated even when not dragging, so a new drag doesn't start with a jump.
        m_LastPointer = event.position;
    });
    // Each step scales the distance: two steps take 10 to 8.1.
    m_WheelSubscription = WindowEvents::onWheel().Subscribe(
        [this](float steps) { m_Distance = Mathf::Clamp(m_Distance * std::pow(0.9f, steps), 0.1f, 10000.f); });
}

void OrbitCamera::OnDisable() {
    m_PointerSubscription.Reset();
    m_WheelSubscription.Reset();
    // A release while disabled goes unheard, so the drag ends here.
    m_Dragging = false;
}

void OrbitCamera::LateUpdate() {
    Quaternion turn = Quat::Euler(m_Pitch, m_Yaw, 0.f);
    // Backs away along the turned z axis, which keeps the target straight ahead.
    transform()->SetPositionAndRotation(m_Target - turn * Vector3(0, 0, m_Distance), turn);
}
