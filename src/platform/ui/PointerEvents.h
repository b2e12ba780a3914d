#pragma once
#include "platform/math/Types.h"

class GameObject;

/// The primary pointer (mouse button or first touch) in one frame, in window pixels from the top left.
struct PointerState {
    Vector2 position{0, 0};
    /// Went down this frame.
    bool pressed = false;
    /// Is down.
    bool held = false;
    /// Went up this frame (a press and a release may share a frame).
    bool released = false;
};

/// What a pointer event handler is told.
struct PointerEventData {
    /// Window pixels from the top left.
    Vector2 position{0, 0};
    /// Where the current press began.
    Vector2 pressPosition{0, 0};
    /// The object under the pointer that receives events (null when over nothing).
    GameObject* pointerEnter = nullptr;
    /// The object the current press went down on.
    GameObject* pointerPress = nullptr;
};

/// Implemented by components that react to the pointer. The event system gives each event to the
/// handlers of the nearest object, from the hit graphic's object upwards, that has an enabled handler.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// Up over the object the press went down on.
    virtual void OnPointerClick(const PointerEventData&) {}
};
