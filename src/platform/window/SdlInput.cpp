/*
 * Sorts SDL events by type and sends each on along one or two paths: the engine's Input, and the
 * window's pointer and wheel listeners, which hear mouse and touch only. Keys and the A, B and
 * Start buttons go straight through. D-pads, sticks and triggers are first stored per controller,
 * then merged over all controllers, and just the changes are fed on. That merging relies on state
 * kept between events: the fingers that are down, each controller's held directions, and the
 * combination last fed.
 */
#include "platform/window/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace WindowEvents {
// The event is a function-local static, built on the first call, so a listener may subscribe at
// any point, even during static initialisation.
Event<const PointerEvent&>& onPointer() {
    static Event<const PointerEvent&> s_Event;
    return s_Event;
}
Event<float>& onWheel() {
    static Event<float> s_Event;
    return s_Event;
}
}  // namespace WindowEvents

namespace {
void Pointer(PointerEvent::Kind kind, int id, Vector2 position) {
    WindowEvents::onPointer().Invoke(PointerEvent{kind, id, position});
}

// Translates by keycode, which follows the keyboard layout, not by physical position. For a key
// without a case it returns false and leaves the output as it was, and the caller then drops the
// event.
bool KeyOf(SDL_Keycode sym, KeyCode& key) {
    switch (sym) {
        case SDLK_SPACE:
            key = KeyCode::Space;
            return true;
        case SDLK_RETURN:
            key = KeyCode::Return;
            return true;
        case SDLK_KP_ENTER:
            key = KeyCode::KeypadEnter;
            return true;
        case SDLK_ESCAPE:
            key = KeyCode::Escape;
            return true;
        case SDLK_UP:
            key = KeyCode::Up;
            return true;
        case SDLK_DOWN:
            key = KeyCode::Down;
            return true;
        case SDLK_LEFT:
            key = KeyCode::Left;
            return true;
        case SDLK_RIGHT:
            key = KeyCode::Right;
            return true;
        case SDLK_TAB:
            key = KeyCode::Tab;
            return true;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            key = KeyCode::Shift;
            return true;
        case SDLK_p:
            key = KeyCode::P;
            return true;
        default:
            return false;
    }
}

// D-pad buttons return false here on purpose: Feed then tries DpadBit, because directions have to
// be merged with the sticks before they reach Input.
bool ButtonOf(std::uint8_t sdlButton, GamepadButton& button) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            button = GamepadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            button = GamepadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            button = GamepadButton::Start;
            return true;
        default:
            return false;
    }
}

/// Pressed past c_PressTravel, released below c_ReleaseTravel, unchanged between.
bool Past(bool wasPressed, float travel) {
    // With 0.5 and 0.3 as thresholds, a travel of 0.4 keeps a pressed control pressed and a
    // released one released. Exactly 0.5 presses and exactly 0.3 releases.
    return wasPressed ? travel > SdlInput::c_ReleaseTravel : travel >= SdlInput::c_PressTravel;
}

void SetBit(std::uint8_t& bits, std::uint8_t bit, bool on) { bits = on ? bits | bit : bits & ~bit; }
}  // namespace

// Each direction is a non-zero bit, so Feed can use the result directly as a condition.
std::uint8_t SdlInput::DpadBit(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return c_Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return c_Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return c_Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return c_Right;
        default:
            return 0;
    }
}

// An entry can have a null controller, since Feed also creates entries by indexing the map when a
// button or axis event comes first.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : m_Pads)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
}

// Travel is signed, and Past expects a positive push, so left and up are tested with the sign
// flipped. Both opposite bits are updated on every event: at -0.6, left sees 0.6 and is set while
// right sees -0.6 and is cleared, so a jump from one side to the other leaves no stale direction.
void SdlInput::FeedAxis(Pad& pad, int axis, float travel) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            SetBit(pad.stick, c_Left, Past(pad.stick & c_Left, -travel));
            SetBit(pad.stick, c_Right, Past(pad.stick & c_Right, travel));
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's stick Y grows downwards
            SetBit(pad.stick, c_Up, Past(pad.stick & c_Up, -travel));
            SetBit(pad.stick, c_Down, Past(pad.stick & c_Down, travel));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            pad.leftTrigger = Past(pad.leftTrigger, travel);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            pad.rightTrigger = Past(pad.rightTrigger, travel);
            break;
        default:
            break;
    }
}

// Rebuilds the combined state from all pads each time, so a direction held on two pads, or on both
// stick and d-pad, is released only when the last one lets go. Call it after any change to a pad.
void SdlInput::FeedPadState() {
    std::uint8_t directions = 0;
    bool trigger = false;
    for (const auto& [id, pad] : m_Pads) {
        directions |= pad.dpad | pad.stick;
        trigger = trigger || pad.leftTrigger || pad.rightTrigger;
    }
    Input& input = Engine::Get().System<Input>();
    constexpr std::pair<std::uint8_t, GamepadButton> c_Directions[] = {{c_Up, GamepadButton::DpadUp},
                                                                       {c_Down, GamepadButton::DpadDown},
                                                                       {c_Left, GamepadButton::DpadLeft},
                                                                       {c_Right, GamepadButton::DpadRight}};
    // Only bits that differ from the last feed are sent: going from up (1) to up and right (9)
    // feeds a single press of DpadRight.
    for (const auto& [bit, button] : c_Directions)
        if ((directions & bit) != (m_Directions & bit)) input.FeedGamepadButton(button, directions & bit);
    if (trigger != m_Trigger) input.FeedGamepadButton(GamepadButton::Trigger, trigger);
    // Stored only after the comparisons above, which need the previous values.
    m_Directions = directions;
    m_Trigger = trigger;
}

void SdlInput::Feed(const SDL_Event& event, Vector2Int drawableSize, Vector2 pixelsPerPoint) {
    Input& input = Engine::Get().System<Input>();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their mouse echo would count them twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // SDL reports the mouse in screen coordinates; at 2 pixels per point, (100, 50)
            // becomes (200, 100), the same space as the touch positions.
            const Vector2 position = Vector2(float(event.button.x), float(event.button.y)) * pixelsPerPoint;
            input.FeedPointer(event.type == SDL_MOUSEBUTTONDOWN, position.x, position.y);
            Pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, -1,
                    position);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 position = Vector2(float(event.motion.x), float(event.motion.y)) * pixelsPerPoint;
            input.FeedPointerMove(position.x, position.y);
            Pointer(PointerEvent::Kind::Move, -1, position);
            break;
        }
        case SDL_MOUSEWHEEL:
            WindowEvents::onWheel().Invoke(event.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL finger ids are arbitrary 64-bit numbers; the listeners see small ones, the lowest free one for
            // each new touch.
            const std::int64_t finger = event.tfinger.fingerId;
            // A second down event for a finger already known keeps the number it has.
            if (event.type == SDL_FINGERDOWN && !m_Fingers.count(finger)) {
                // With fingers 0, 1 and 2 down, lifting 1 frees that number and the next touch
                // takes it.
                int id = 0;
                while (std::any_of(m_Fingers.begin(), m_Fingers.end(), [&](auto& f) { return f.second == id; })) ++id;
                m_Fingers[finger] = id;
            }
            auto found = m_Fingers.find(finger);
            // A move or lift of a finger whose press was never seen is ignored.
            if (found == m_Fingers.end()) break;
            Vector2 position(event.tfinger.x * float(drawableSize.x), event.tfinger.y * float(drawableSize.y));
            PointerEvent::Kind kind = event.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                      : event.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                                   : PointerEvent::Kind::Move;
            // Input gets SDL's own finger id, while the listeners get the small number.
            input.FeedTouch(finger, kind != PointerEvent::Kind::Up, position.x, position.y);
            Pointer(kind, found->second, position);
            // Erased last, because the listeners' call above still reads the number through this
            // iterator.
            if (kind == PointerEvent::Kind::Up) m_Fingers.erase(found);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key{};
            // Auto-repeats are dropped, so a held key feeds one press.
            if (!event.key.repeat && KeyOf(event.key.keysym.sym, key)) input.FeedKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // The device index of the event is not the instance id the controller's own events carry.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
                m_Pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))].controller = controller;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here the event carries the instance id, unlike the added event, so it can be looked
            // up directly.
            if (auto found = m_Pads.find(event.cdevice.which); found != m_Pads.end()) {
                if (found->second.controller) SDL_GameControllerClose(found->second.controller);
                // The pad must be gone before FeedPadState runs below, or its held directions and
                // triggers would still count in the combination.
                m_Pads.erase(found);
                // What it held is let go, as if released.
                input.FeedGamepadButton(GamepadButton::A, false);
                input.FeedGamepadButton(GamepadButton::B, false);
                input.FeedGamepadButton(GamepadButton::Start, false);
                FeedPadState();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            GamepadButton button{};
            if (ButtonOf(event.cbutton.button, button)) {
                input.FeedGamepadButton(button, down);
            } else if (const std::uint8_t bit = DpadBit(event.cbutton.button)) {
                SetBit(m_Pads[event.cbutton.which].dpad, bit, down);
                FeedPadState();
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Scales SDL's 16-bit value to about -1 to 1; 16384 gives just over 0.5 and counts as
            // pressed, 16383 does not.
            FeedAxis(m_Pads[event.caxis.which], event.caxis.axis, float(event.caxis.value) / 32767.f);
            FeedPadState();
            break;
        default:
            break;
    }
}
