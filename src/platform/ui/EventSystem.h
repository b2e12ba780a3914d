#pragma once
#include <optional>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"

/// Turns the primary pointer into user-interface events. Each frame it hands the pointer of the engine's
/// Input to Process (tests may call Process themselves) and answers the input's "over the UI" query: the topmost
/// raycast target under the pointer (see CanvasSystem::Raycast) decides what the pointer is over; enter / exit, down,
/// up and click (up over the object the press went down on) go to the pointer handlers of the nearest object at or
/// above the hit graphic that has enabled ones. Reached with `EventSystem::current()`.
class EventSystem final : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Interface; }
    /// The engine's event system; every canvas brings it into being.
    static EventSystem& current();

    EventSystem();
    void BeginFrame() override;

    /// Hit-tests the pointer and delivers this frame's events; a press and a release in one frame give
    /// down, up and click in that order.
    void Process(const PointerState& pointer);

    /// The pointer was over a graphic that blocks it at the last Process.
    bool IsPointerOverGameObject() const { return m_OverGraphic; }
    /// The object that received events under the pointer at the last Process, or null.
    GameObject* currentPointerObject() const { return m_Hovered; }
    /// The object the current press went down on, or null.
    GameObject* pressedObject() const { return m_Pressed; }

private:
    Ref<GameObject> m_Hovered;
    Ref<GameObject> m_Pressed;
    Vector2 m_PressPosition{0, 0};
    bool m_OverGraphic = false;
    /// Where the pointer was when the canvases were last hit-tested; none before the first time.
    std::optional<Vector2> m_LookedAt;
};
