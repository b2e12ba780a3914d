#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Screen.h"
#include "platform/math/Types.h"

/// The keys the game reads.
enum class KeyCode : std::uint8_t { Space, Return, KeypadEnter, Escape, F1, Up, Down, Left, Right, Tab, Shift, P };

/// A game controller's buttons as the game reads them: every connected controller feeds the same set. The left
/// stick pushed far enough counts as the d-pad, either trigger pulled far enough as Trigger.
enum class GamepadButton : std::uint8_t { A, B, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Trigger };

/// What the player last used to give input.
enum class InputDevice : std::uint8_t { Mouse, Touch, Keyboard, Gamepad };

/// The player's input as the game reads it, reached as `Engine::Get().System<Input>()`.
///
/// The primary pointer is the mouse's left button or the first finger on the screen; Space and Enter, and a
/// controller's A or trigger, press it too, so a keyboard or a controller can play. While a menu's focus takes
/// those keys (SetPressKeysActivateFocus), they press nothing and only their key or button state is read. Whatever
/// feeds input (the window, the headless driver, the bot, tests) calls the Feed functions at any time; the events are
/// latched at the start of the next frame, so every reader sees the same state for the whole frame. Positions are read
/// in pixels with the origin at the bottom-left corner of the screen, +Y up.
class Input final : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    // Reading: the state latched at the start of this frame.

    /// The primary pointer went down during the last frame (also when it went up again too).
    bool pointerDown() const { return m_PointerDown; }
    /// The primary pointer is down now.
    bool pointerHeld() const { return m_PointerHeld; }
    /// The primary pointer went up during the last frame.
    bool pointerUp() const { return m_PointerUp; }
    /// Where the pointer is (or was last), in pixels from the bottom-left corner.
    Vector2 pointerPosition() const { return m_Position; }
    /// The pointer position as a fraction of the screen size (0…1 on screen).
    Vector2 pointerFraction() const;
    /// The screen in pixels; 540 × 960 until the window tells otherwise.
    Vector2Int screenSize() const { return Screen::size(); }

    bool GetKey(KeyCode key) const { return m_KeysHeld & Bit(key); }
    bool GetKeyDown(KeyCode key) const { return m_KeysDown & Bit(key); }
    bool GetKeyUp(KeyCode key) const { return m_KeysUp & Bit(key); }
    bool GetButton(GamepadButton button) const { return m_ButtonsHeld & Bit(button); }
    bool GetButtonDown(GamepadButton button) const { return m_ButtonsDown & Bit(button); }
    /// The device of the last press, key, button or touch; the mouse before any.
    InputDevice lastDevice() const { return m_LastDevice; }

    /// While on, Space, Enter, A and the triggers activate a menu's focus instead of pressing the pointer. Takes
    /// effect at the next frame's latch. A key held when it goes off presses nothing until it is let go and pressed
    /// again (the Enter that started a race does not walk); one held when it goes on lifts the pointer.
    void SetPressKeysActivateFocus(bool on);
    /// The setting the frame's state was latched with.
    bool pressKeysActivateFocus() const { return m_LatchedActivateFocus; }

    /// Whether the pointer is over a user-interface element, as the UI event system answers it;
    /// false while nothing answers.
    bool IsPointerOverUi() const { return m_OverUi && m_OverUi(); }
    /// The UI event system installs its answer here (an empty function removes it).
    void SetPointerOverUiQuery(std::function<bool()> query) { m_OverUi = std::move(query); }

    // Feeding: window coordinates in pixels from the top-left corner, as windowing systems report
    // them. Every call takes effect at the start of the next frame, in call order.

    /// The mouse's primary button went down or up at this point.
    void FeedPointer(bool down, float x, float y);
    /// The mouse moved.
    void FeedPointerMove(float x, float y);
    /// A finger went down, moved (`down` still true) or went up. The first finger down while no
    /// other is primary becomes the primary pointer until it lifts; others are ignored.
    void FeedTouch(std::int64_t fingerId, bool down, float x, float y);
    /// A key went down or up; a down while already down (auto-repeat) changes nothing.
    void FeedKey(KeyCode key, bool down);
    /// A controller's button went down or up; repeats change nothing.
    void FeedGamepadButton(GamepadButton button, bool down);
    /// Everything held goes up, e.g. when the window loses focus and would miss the releases.
    void ReleaseAll();

    void BeginFrame() override;

private:
    enum class Kind : std::uint8_t { Mouse, MouseMove, Touch, Key, Button, ReleaseAll };
    struct Pending {
        Kind kind;
        bool down;
        float x, y;
        std::int64_t finger;
        KeyCode key;
        GamepadButton button;
    };
    static std::uint32_t Bit(KeyCode key) { return 1u << unsigned(key); }
    static std::uint32_t Bit(GamepadButton button) { return 1u << unsigned(button); }
    bool PrimaryHeld() const;
    void Apply(const Pending& event);
    void MoveTo(float x, float y);

    std::vector<Pending> m_Pending;

    // Sources of the primary press.
    bool m_MouseHeld = false;
    std::optional<std::int64_t> m_PrimaryFinger;
    std::uint32_t m_KeysHeld = 0;
    std::uint32_t m_ButtonsHeld = 0;
    bool m_PressKeysActivateFocus = false;
    bool m_LatchedActivateFocus = false;
    /// Press keys and buttons held when the focus gave them back, ignored until released.
    std::uint32_t m_SwallowedKeys = 0, m_SwallowedButtons = 0;
    InputDevice m_LastDevice = InputDevice::Mouse;

    // Latched for this frame.
    bool m_PointerDown = false, m_PointerHeld = false, m_PointerUp = false;
    std::uint32_t m_KeysDown = 0, m_KeysUp = 0;
    std::uint32_t m_ButtonsDown = 0;
    Vector2 m_Position{0, 0};

    std::function<bool()> m_OverUi;
};
