#pragma once
#include <cstdint>
#include <map>

#include "platform/core/Event.h"
#include "platform/math/Types.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

/// A pointer change in window pixels from the top left: the mouse (id −1) or a finger (id ≥ 0).
struct PointerEvent {
    enum class Kind { Down, Up, Move };
    Kind kind;
    int id;
    Vector2 position;
};

/// What the window hears from the player, raised as the events arrive at the start of a frame (before
/// Engine::Frame). Events the debug overlay takes are not raised.
namespace WindowEvents {
Event<const PointerEvent&>& onPointer();
/// Mouse wheel steps, positive away from the player.
Event<float>& onWheel();
}  // namespace WindowEvents

/// Turns SDL's events into the engine's Input and the window's own listeners: mouse, touch, the keys the game
/// reads, and game controllers through SDL's game controller API, opened as they are plugged in and closed as
/// they go. A controller's left stick counts as its d-pad and its triggers as one button, each past a threshold
/// with some slack on the way back, so that a stick resting near the line does not flicker. Needs a running engine.
class SdlInput {
public:
    /// How far a stick or trigger goes (of its full travel) before it counts as pressed, and how far back before
    /// it counts as released.
    static constexpr float c_PressTravel = 0.5f;
    static constexpr float c_ReleaseTravel = 0.3f;

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// drawableSize: the window's size in drawn pixels, which touch positions are fractions of; pixelsPerPoint: drawn
    /// pixels per screen coordinate of the mouse (2 on a HiDPI display), so that every position is in drawn pixels.
    void Feed(const SDL_Event& event, Vector2Int drawableSize, Vector2 pixelsPerPoint = {1, 1});

private:
    enum Direction : std::uint8_t { c_Up = 1, c_Down = 2, c_Left = 4, c_Right = 8 };
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::uint8_t dpad = 0;
        std::uint8_t stick = 0;
        bool leftTrigger = false;
        bool rightTrigger = false;
    };
    /// The direction of a d-pad button, 0 for any other button.
    static std::uint8_t DpadBit(std::uint8_t sdlButton);
    void FeedAxis(Pad& pad, int axis, float travel);
    /// Feeds the directions and the trigger of every pad, combined.
    void FeedPadState();

    std::map<std::int64_t, int> m_Fingers;
    /// By joystick instance id.
    std::map<std::int32_t, Pad> m_Pads;
    std::uint8_t m_Directions = 0;
    bool m_Trigger = false;
};
