/*
 * Turns input events that arrive at any time into one steady state per frame. The Feed functions
 * only queue events; BeginFrame clears last frame's edges, applies the queue in order through
 * Apply and records each press and release it meets on the way. PrimaryHeld merges mouse, first
 * finger, press keys and press buttons into one pointer, so an edge appears only when the merged
 * result changes.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace {
// One bit per enumerator, as in Bit(): Space, Return and KeypadEnter are 0, 1 and 2, so the mask
// is 1 + 2 + 4 = 7.
constexpr std::uint32_t c_PressKeys =
    (1u << unsigned(KeyCode::Space)) | (1u << unsigned(KeyCode::Return)) | (1u << unsigned(KeyCode::KeypadEnter));
constexpr std::uint32_t c_PressButtons = (1u << unsigned(GamepadButton::A)) | (1u << unsigned(GamepadButton::Trigger));
}  // namespace

Vector2 Input::pointerFraction() const {
    const Vector2Int size = Screen::size();
    // The max keeps a zero-sized screen from dividing by zero. On 540 × 960, position (270, 240)
    // gives (0.5, 0.25).
    return {m_Position.x / float(std::max(1, size.x)), m_Position.y / float(std::max(1, size.y))};
}

void Input::FeedPointer(bool down, float x, float y) { m_Pending.push_back({Kind::Mouse, down, x, y, 0, {}, {}}); }
void Input::FeedPointerMove(float x, float y) { m_Pending.push_back({Kind::MouseMove, false, x, y, 0, {}, {}}); }
void Input::FeedTouch(std::int64_t fingerId, bool down, float x, float y) {
    m_Pending.push_back({Kind::Touch, down, x, y, fingerId, {}, {}});
}
void Input::FeedKey(KeyCode key, bool down) { m_Pending.push_back({Kind::Key, down, 0, 0, 0, key, {}}); }
void Input::FeedGamepadButton(GamepadButton button, bool down) {
    m_Pending.push_back({Kind::Button, down, 0, 0, 0, {}, button});
}
void Input::ReleaseAll() { m_Pending.push_back({Kind::ReleaseAll, false, 0, 0, 0, {}, {}}); }

void Input::SetPressKeysActivateFocus(bool on) {
    // Only the change from on to off swallows held keys; calling it again with off must not
    // swallow a key that is pressing the pointer.
    if (m_PressKeysActivateFocus && !on) {
        m_SwallowedKeys = m_KeysHeld & c_PressKeys;
        m_SwallowedButtons = m_ButtonsHeld & c_PressButtons;
    }
    m_PressKeysActivateFocus = on;
}

bool Input::PrimaryHeld() const {
    const bool pressKeys = !m_PressKeysActivateFocus && ((m_KeysHeld & c_PressKeys & ~m_SwallowedKeys) ||
                                                         (m_ButtonsHeld & c_PressButtons & ~m_SwallowedButtons));
    return m_MouseHeld || m_PrimaryFinger || pressKeys;
}

// Flips window coordinates to +Y up: on a screen 960 high, y = 100 becomes 860.
void Input::MoveTo(float x, float y) { m_Position = {x, float(Screen::height()) - y}; }

void Input::Apply(const Pending& event) {
    switch (event.kind) {
        case Kind::Mouse:
            m_LastDevice = InputDevice::Mouse;
            m_MouseHeld = event.down;
            MoveTo(event.x, event.y);
            break;
        case Kind::MouseMove:
            MoveTo(event.x, event.y);
            break;
        case Kind::Touch:
            if (!m_PrimaryFinger && event.down) m_PrimaryFinger = event.finger;
            // Drops other fingers, and also a release when no finger is primary, because an empty
            // optional differs from any id.
            if (m_PrimaryFinger != event.finger) break;
            m_LastDevice = InputDevice::Touch;
            MoveTo(event.x, event.y);
            if (!event.down) m_PrimaryFinger.reset();
            break;
        case Kind::Key: {
            std::uint32_t bit = Bit(event.key);
            bool wasHeld = m_KeysHeld & bit;
            // Auto-repeat stops here, so the toggle below is always a real change and the key gets
            // one edge per press.
            if (event.down == wasHeld) break;
            m_LastDevice = InputDevice::Keyboard;
            m_KeysHeld ^= bit;
            // Any real change ends the swallowing, so the press after the release counts again.
            m_SwallowedKeys &= ~bit;
            (event.down ? m_KeysDown : m_KeysUp) |= bit;
            break;
        }
        case Kind::Button: {
            std::uint32_t bit = Bit(event.button);
            if (event.down == bool(m_ButtonsHeld & bit)) break;
            m_LastDevice = InputDevice::Gamepad;
            m_ButtonsHeld ^= bit;
            m_SwallowedButtons &= ~bit;
            if (event.down) m_ButtonsDown |= bit;
            break;
        }
        case Kind::ReleaseAll:
            m_MouseHeld = false;
            m_PrimaryFinger.reset();
            // Keys still held get their up edge before the held set is cleared.
            m_KeysUp |= m_KeysHeld;
            m_KeysHeld = 0;
            m_ButtonsHeld = 0;
            m_SwallowedKeys = m_SwallowedButtons = 0;
            break;
    }
}

void Input::BeginFrame() {
    m_PointerDown = m_PointerUp = false;
    m_KeysDown = m_KeysUp = m_ButtonsDown = 0;
    m_LatchedActivateFocus = m_PressKeysActivateFocus;
    // A press key held when the focus took it lifts the pointer now.
    if (const bool now = PrimaryHeld(); now != m_PointerHeld) (now ? m_PointerDown : m_PointerUp) = true;
    for (const Pending& event : m_Pending) {
        // Comparing around each event keeps a press and release within one frame visible: down and
        // up are then both true and held is false. Releasing the mouse while Space still presses
        // gives no edge.
        bool before = PrimaryHeld();
        Apply(event);
        bool after = PrimaryHeld();
        if (!before && after) m_PointerDown = true;
        if (before && !after) m_PointerUp = true;
    }
    m_Pending.clear();
    m_PointerHeld = PrimaryHeld();
}
