#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Types.h"

/// Turns its object around a point at a distance, looking at it: drag the pointer to turn, use the
/// mouse wheel to come closer or go back. For looking at content, not for the game.
class OrbitCamera final : public Component {
public:
    Vector3 m_Target{0, 0, 0};
    /// Metres from the target.
    float m_Distance = 10.f;
    /// Degrees about Y (0 looks along +Z) and down from the horizon.
    float m_Yaw = 30.f;
    float m_Pitch = 25.f;
    /// Degrees per pixel dragged.
    float m_DragSpeed = 0.3f;

    void Visit(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Subscription m_PointerSubscription;
    Subscription m_WheelSubscription;
    bool m_Dragging = false;
    Vector2 m_LastPointer{0, 0};
};
