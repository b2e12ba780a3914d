#pragma once
#include <memory>
#include <string>

#include "platform/math/Types.h"
#include "platform/render/Texture2D.h"
#include "platform/window/SdlInput.h"

class GlRenderer;

/// How the desktop window opens and how long it runs.
struct WindowOptions {
    /// Window size, portrait by default; the drawing is at the drawable size, more pixels on a HiDPI display.
    Vector2Int size{540, 960};
    /// The size was asked for. Otherwise a window on a display opens where the player left it last time, or
    /// else portrait 9:16 in 90 % of the display's usable height.
    bool sizeChosen = false;
    /// Desktop fullscreen from the start (F11 switches either way).
    bool fullscreen = false;
    bool vsync = true;
    /// No display: SDL's offscreen driver still gives a real GL context (Mesa). Frames then advance
    /// by a fixed 1 / target frame rate, as in the headless driver, so pictures are reproducible.
    bool offscreen = false;
    /// Quit after this many frames; −1 runs until the window is closed or the game quits, except
    /// offscreen, where nobody can close it: there it means one frame.
    int frames = -1;
    /// When set, the last frame is written there as PNG.
    std::string screenshot;
    /// When set, one JSON line of frame statistics is printed at exit (see RunWindow).
    bool frameStats = false;
    /// The scene's render scale (see GlRenderer::SetRenderScale); 0 chooses.
    float renderScale = 0.f;
    /// A PNG shown as the window's icon; none when empty (or unreadable, after one error line).
    std::string icon;
};

/// The open SDL window with its GL context and renderer, attached to the engine's render world.
/// Needs a running engine for its whole life.
class Window {
public:
    /// Null, with one line in `error`, when no window or OpenGL 3.3 context can be made, or when there is no
    /// display to show a window that is not offscreen.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles pending events (input, focus, pause, resize); false once the window was asked to close.
    bool PumpEvents();
    /// Draws the debug overlay, when shown, over the frame the engine just rendered.
    void DrawOverlay();
    /// Shows the frame the engine just rendered.
    void Present();
    /// Keeps the windowed size and place in the preferences for the next start (not when fullscreen).
    void KeepPlacement();
    /// The frame the engine just rendered, with the overlay once drawn (call before Present).
    Texture2D ReadPixels() const;
    GlRenderer& renderer();

private:
    struct State;
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> m_State;
};

/// Opens the window and runs `Engine::Get().Frame` at Application::targetFrameRate (60 when unset), or
/// uncapped without vsync, until the window closes, the game quits or `frames` have run, then
/// writes the screenshot. With no display to show it on, it fails at once (use offscreen). Returns
/// the process exit code: 0, or 1 when the window cannot open or the picture cannot be written.
int RunWindow(const WindowOptions& options);
