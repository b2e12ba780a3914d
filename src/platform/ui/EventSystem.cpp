#include "platform/ui/EventSystem.h"

#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"

namespace {
std::vector<PointerHandler*> HandlersOf(GameObject* object) {
    std::vector<PointerHandler*> handlers;
    if (!object) return handlers;
    for (const auto& component : object->components())
        if (auto* handler = dynamic_cast<PointerHandler*>(component.get()); handler && component->isActiveAndEnabled())
            handlers.push_back(handler);
    return handlers;
}

GameObject* HandlerObjectAbove(GameObject* object) {
    for (GameObject* at = object; at; at = at->parent())
        if (!HandlersOf(at).empty()) return at;
    return nullptr;
}

// Handlers may destroy or deactivate objects, their own or a sibling handler, at once; each handler is
// called only while it still lives.
template <class Call> void Send(GameObject* target, Call&& call) {
    if (!target) return;
    Ref<GameObject> alive(target);
    std::vector<std::pair<Ref<Component>, PointerHandler*>> receivers;
    for (PointerHandler* handler : HandlersOf(target))
        receivers.emplace_back(dynamic_cast<Component*>(handler), handler);
    for (const auto& [component, handler] : receivers) {
        if (!alive) return;
        if (component) call(*handler);
    }
}
}  // namespace

EventSystem& EventSystem::current() { return Engine::Get().System<EventSystem>(); }

// The input's phase comes first, so it has latched the frame's pointer by the time BeginFrame looks at it.
EventSystem::EventSystem() {
    Engine::Get().System<Input>().SetPointerOverUiQuery([this] { return IsPointerOverGameObject(); });
}

void EventSystem::BeginFrame() {
    const Input& input = Engine::Get().System<Input>();
    // The input measures from the bottom left of the window, the interface from the top left.
    Vector2 position = input.pointerPosition();
    position.y = float(input.screenSize().y) - position.y;
    Process({position, input.pointerDown(), input.pointerHeld(), input.pointerUp()});
}

void EventSystem::Process(const PointerState& pointer) {
    // A pointer that neither moved nor went down or up stays over what it was over: walking every canvas
    // each frame cost a fifth of a headless race. A press or a release always looks again.
    const bool look = pointer.pressed || pointer.released || !m_LookedAt || *m_LookedAt != pointer.position;
    GameObject* over = m_Hovered;
    if (look) {
        Graphic* hit = Engine::Get().System<CanvasSystem>().Raycast(pointer.position);
        m_OverGraphic = hit != nullptr;
        over = hit ? HandlerObjectAbove(hit->gameObject()) : nullptr;
        m_LookedAt = pointer.position;
    }

    PointerEventData data;
    data.position = pointer.position;
    data.pressPosition = m_PressPosition;
    data.pointerPress = m_Pressed;
    if (over != m_Hovered.get()) {
        GameObject* left = m_Hovered;
        m_Hovered = over;
        data.pointerEnter = over;
        Send(left, [&](PointerHandler& handler) { handler.OnPointerExit(data); });
        Send(over, [&](PointerHandler& handler) { handler.OnPointerEnter(data); });
    }
    data.pointerEnter = over;

    if (pointer.pressed) {
        m_Pressed = over;
        m_PressPosition = pointer.position;
        data.pressPosition = pointer.position;
        data.pointerPress = over;
        Send(over, [&](PointerHandler& handler) { handler.OnPointerDown(data); });
    }
    if (pointer.released) {
        GameObject* pressed = m_Pressed;
        m_Pressed = nullptr;
        data.pointerPress = pressed;
        Send(pressed, [&](PointerHandler& handler) { handler.OnPointerUp(data); });
        if (pressed && pressed == over) Send(pressed, [&](PointerHandler& handler) { handler.OnPointerClick(data); });
    }
}
