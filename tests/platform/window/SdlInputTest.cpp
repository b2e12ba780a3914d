/*
 * Feeds hand-made SDL events into the input adapter and checks what the game reads from Input
 * afterwards, with no real controller or keyboard involved. Each step queues events, runs one
 * engine frame and inspects the state that frame latched. Presses and stick positions carry over
 * from one step to the next within a test, so the order of steps matters and a press lasts until
 * its release or the controller's removal is fed.
 */
#include "platform/window/SdlInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace {

// The controller events built here share the id 7, so they count as coming from one device, and
// the removal event further down has to name the same id.
SDL_Event ControllerButton(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = 7;
    event.cbutton.button = button;
    return event;
}

// Travel runs from −1 to 1 and is scaled to SDL's signed 16-bit range, so 0.9 becomes 29490.
SDL_Event Axis(Uint8 axis, float travel) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = 7;
    event.caxis.axis = axis;
    event.caxis.value = Sint16(travel * 32767);
    return event;
}

SDL_Event Key(SDL_Keycode sym, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = sym;
    return event;
}

class SdlInputTest : public ::testing::Test {
protected:
    /// Feeds the events, runs a frame and reads the latched input.
    Input& After(std::initializer_list<SDL_Event> events) {
        // Events go in before the frame, since the frame is what turns them into down, held and up
        // states. An empty list therefore means a frame in which nothing new arrived.
        for (const SDL_Event& event : events) m_Sdl.Feed(event, {540, 960});
        m_Engine.Frame(1.f / 60);
        // This is a reference to the engine's own Input, not a snapshot: after the next call it
        // shows the newer frame.
        return m_Engine.System<Input>();
    }

    // Declared before the adapter, so the engine exists first and is destroyed last.
    Engine m_Engine;
    SdlInput m_Sdl;
};

TEST_F(SdlInputTest, TheControllersAOrTriggerPressesAndReleaseLetsGo) {
    struct Case {
        const char* what;
        SDL_Event press, release;
    };
    const Case cases[] = {
        {"A", ControllerButton(SDL_CONTROLLER_BUTTON_A, true), ControllerButton(SDL_CONTROLLER_BUTTON_A, false)},
        {"right trigger", Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f), Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.1f)},
        {"left trigger", Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.6f), Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0)},
    };
    for (const Case& c : cases) {
        Input& input = After({c.press});
        EXPECT_TRUE(input.pointerDown()) << c.what;
        EXPECT_EQ(input.lastDevice(), InputDevice::Gamepad) << c.what;
        // No event arrives in this frame, so the hold has to be remembered from the press.
        EXPECT_TRUE(After({}).pointerHeld()) << c.what;
        EXPECT_TRUE(After({c.release}).pointerUp()) << c.what;
    }
    // A trigger resting between the two thresholds keeps what it was.
    EXPECT_FALSE(After({Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f)}).pointerHeld());
    // The same travel of 0.4 reads as released before this push and as held after it. The press
    // point lies above 0.4 and no higher than 0.55, the release point below 0.4 and no lower than
    // 0.2, which keeps a jittering trigger from pressing repeatedly.
    EXPECT_TRUE(After({Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.55f)}).pointerHeld());
    EXPECT_TRUE(After({Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f)}).pointerHeld());
    EXPECT_FALSE(After({Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.2f)}).pointerHeld());
}

TEST_F(SdlInputTest, TheDpadAndTheLeftStickMoveTheFocusOncePerPush) {
    struct Case {
        const char* what;
        SDL_Event push, back;
        GamepadButton moves;
    };
    // The stick going right returns only to 0.1, so a stick that does not settle exactly at zero
    // must still count as let go.
    const Case cases[] = {
        {"d-pad down", ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true),
         ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false), GamepadButton::DpadDown},
        {"stick up (SDL's Y grows downwards)", Axis(SDL_CONTROLLER_AXIS_LEFTY, -0.8f),
         Axis(SDL_CONTROLLER_AXIS_LEFTY, 0), GamepadButton::DpadUp},
        {"stick right", Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.7f), Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f),
         GamepadButton::DpadRight},
        {"stick left", Axis(SDL_CONTROLLER_AXIS_LEFTX, -1), Axis(SDL_CONTROLLER_AXIS_LEFTX, 0),
         GamepadButton::DpadLeft},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(After({c.push}).GetButtonDown(c.moves)) << c.what;
        // A stick sends further motion events while it is held; a repeat of the same push must not
        // count as a new one.
        EXPECT_FALSE(After({c.push}).GetButtonDown(c.moves)) << c.what << ": held, it moves no further";
        EXPECT_FALSE(After({c.back}).GetButton(c.moves)) << c.what;
        EXPECT_FALSE(After({}).pointerHeld()) << c.what << ": moving the focus presses nothing";
    }
}

TEST_F(SdlInputTest, BStartAndTheMenuKeysReachTheGame) {
    EXPECT_TRUE(After({ControllerButton(SDL_CONTROLLER_BUTTON_B, true)}).GetButtonDown(GamepadButton::B));
    EXPECT_TRUE(After({ControllerButton(SDL_CONTROLLER_BUTTON_START, true)}).GetButtonDown(GamepadButton::Start));
    const std::pair<SDL_Keycode, KeyCode> keys[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_p, KeyCode::P},
                                                    {SDLK_TAB, KeyCode::Tab},       {SDLK_UP, KeyCode::Up},
                                                    {SDLK_LSHIFT, KeyCode::Shift},  {SDLK_RETURN, KeyCode::Return}};
    for (const auto& [sym, key] : keys) {
        // B and Start are still held from above, yet a key press must make the keyboard the last
        // device used.
        Input& input = After({Key(sym, true)});
        EXPECT_TRUE(input.GetKeyDown(key)) << int(key);
        EXPECT_EQ(input.lastDevice(), InputDevice::Keyboard);
        After({Key(sym, false)});
    }
}

TEST_F(SdlInputTest, AControllerUnpluggedMidPressLetsGo) {
    EXPECT_TRUE(
        After({ControllerButton(SDL_CONTROLLER_BUTTON_A, true), Axis(SDL_CONTROLLER_AXIS_LEFTX, 1)}).pointerHeld());
    // No button release and no return of the stick is fed: the removal alone has to end the press
    // and centre the stick.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7;
    Input& input = After({removed});
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.GetButton(GamepadButton::DpadRight));
}

}  // namespace
