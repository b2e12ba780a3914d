/*
 * Opens an SDL window with an OpenGL context and drives the game in it. Window::Open looks for a
 * display, starts SDL video, creates window and context and hands the renderer to the engine's
 * RenderWorld; the destructor takes this apart again while the context is still alive. RunWindow
 * repeats event pump, engine frame, overlay and present, and takes a screenshot before the
 * present. The window's size and place go through PlayerPrefs: written on moves and resizes, read
 * by PlaceWindow on a later start.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/debugui/DebugUi.h"
#include "platform/debugui/DebugUiHost.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextureFiles.h"
#include "platform/window/SdlLibrary.h"

namespace {

// Uses drawable pixels, not window points, so that Screen agrees with the surface GL draws to on a
// HiDPI display.
void RefreshScreenSize(SDL_Window* window) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    Screen::SetSize({width, height});
}

/// Drawable pixels per window point: 1, or 2 on a HiDPI display. SDL reports the pointer in points.
Vector2 PixelsPerPoint(SDL_Window* window) {
    int pointsX = 0, pointsY = 0, pixelsX = 0, pixelsY = 0;
    SDL_GetWindowSize(window, &pointsX, &pointsY);
    SDL_GL_GetDrawableSize(window, &pixelsX, &pixelsY);
    // A window without a size would divide by zero below; one pixel per point stands in.
    if (pointsX <= 0 || pointsY <= 0) return {1, 1};
    return {float(pixelsX) / float(pointsX), float(pixelsY) / float(pointsY)};
}

// Where the player left the window, in the preferences.
constexpr const char* c_WindowXKey = "WindowX";
constexpr const char* c_WindowYKey = "WindowY";
constexpr const char* c_WindowWidthKey = "WindowWidth";
constexpr const char* c_WindowHeightKey = "WindowHeight";
// A window made to fit the display: portrait 9:16 in this share of its usable height.
constexpr float c_DisplayHeightShare = 0.9f;
constexpr int c_PortraitWidth = 9, c_PortraitHeight = 16;

struct Placement {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    Vector2Int size;
};

/// The window where the player left it when that still lies on a display, else portrait 9:16 in 90 % of the
/// first display's usable height, centred; the asked size when one was asked.
Placement PlaceWindow(const WindowOptions& options) {
    Placement placement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size};
    // A chosen size and an offscreen run use neither the preferences nor the display's
    // measurements.
    if (options.sizeChosen || options.offscreen) return placement;
    const SDL_Rect remembered{PlayerPrefs::GetInt(c_WindowXKey), PlayerPrefs::GetInt(c_WindowYKey),
                              PlayerPrefs::GetInt(c_WindowWidthKey), PlayerPrefs::GetInt(c_WindowHeightKey)};
    // A remembered width or height of zero or less means there is nothing to restore, and the loop
    // does not run at all.
    for (int display = 0; remembered.w > 0 && remembered.h > 0 && display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) continue;
        SDL_Rect inside;
        // The overlap must equal the whole remembered window, so one that straddles two displays
        // or reaches under a desktop panel is not restored but placed afresh.
        if (SDL_IntersectRect(&usable, &remembered, &inside) && inside.w == remembered.w && inside.h == remembered.h)
            return {remembered.x, remembered.y, {remembered.w, remembered.h}};
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return placement;
    // A usable height of 1000 gives a window 900 high and 900 * 9 / 16 = 506 wide, the fraction
    // dropped. Multiplying before dividing matters, as 9 / 16 alone is 0 in integers.
    const int height = int(float(usable.h) * c_DisplayHeightShare);
    placement.size = {height * c_PortraitWidth / c_PortraitHeight, height};
    return placement;
}

/// Keeps the windowed size and place for the next start.
void RememberPlacement(SDL_Window* window) {
    // The size of a fullscreen or maximized window is the display's, not one to go back to.
    // Offscreen windows are created hidden, so their runs leave the player's preferences alone.
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN)) return;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    PlayerPrefs::SetInt(c_WindowXKey, x);
    PlayerPrefs::SetInt(c_WindowYKey, y);
    PlayerPrefs::SetInt(c_WindowWidthKey, width);
    PlayerPrefs::SetInt(c_WindowHeightKey, height);
}

void ToggleFullscreen(SDL_Window* window) {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test also
    // finds the desktop fullscreen set below.
    const bool fullscreen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SetIcon(SDL_Window* window, const std::string& file) {
    Texture2D picture;
    if (file.empty() || !TextureFiles::ReadPng(file, picture)) return;
    // The surface borrows the pixels of `picture`, 4 bytes each, so `picture` must outlive it;
    // freeing the surface does not free them.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 32,
                                                               picture.width * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

/// Without a display SDL falls back to drivers that draw nowhere (its Wayland probe complaining on the way), and a
/// player would wait for a window that never shows. A driver named in SDL_VIDEODRIVER is a choice, not a fallback.
bool DriverAsked() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && *asked;
}

// Reads only the environment, so it can answer before SDL video starts. A variable that is set but
// empty counts as unset.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return DriverAsked() || (x11 && *x11) || (wayland && *wayland);
}

// Asked once SDL video runs and has picked its driver; no driver at all counts as showing nothing.
bool ShowsWindows(const char* driver) {
    if (DriverAsked()) return true;
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

}  // namespace

// The SDL window and the GL context are raw handles, released by hand in ~Window or on the failure
// path of Open. The renderer and debug UI must be destroyed before the context they were made
// with.
struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<DebugUiHost> debugUi;
    SdlInput input;
};

Window::Window(std::unique_ptr<State> state) : m_State(std::move(state)) {}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (!SdlLibrary::Load(error)) return nullptr;
    // SDL reads this hint while the video subsystem starts, so setting it later would have no
    // effect.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    constexpr const char* c_Offscreen = "use --offscreen to draw without one";
    if (!options.offscreen && !HasDisplay()) {
        error = fmt::format("No display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset): {}", c_Offscreen);
        return nullptr;
    }
    // SDL counts the starts of a subsystem, so every way out after this one succeeds needs a
    // matching SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("Cannot start the video system: {}", SDL_GetError());
        return nullptr;
    }
    // The environment can name a display that does not answer: HasDisplay passes, and SDL falls
    // back to another driver. Only the driver in use tells. The message is built before the
    // subsystem quits, while the driver's name can still be asked for.
    if (!options.offscreen && !ShowsWindows(SDL_GetCurrentVideoDriver())) {
        error = fmt::format("No display to open a window on (SDL found only its '{}' video driver): {}",
                            SDL_GetCurrentVideoDriver(), c_Offscreen);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto state = std::make_unique<State>();
    // The GL attributes must be set before SDL_CreateWindow, which picks the pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const Placement placement = PlaceWindow(options);
    state->window = SDL_CreateWindow("Tumbleleg", placement.x, placement.y, placement.size.x, placement.size.y, flags);
    if (state->window) {
        SetIcon(state->window, options.icon);
        state->context = SDL_GL_CreateContext(state->window);
    }
    // epoxy reports the version as major * 10 + minor, so 3.3 is 33. The context test comes first
    // because epoxy needs a current context, which SDL_GL_CreateContext has made by then.
    if (!state->context || epoxy_gl_version() < 33) {
        error = fmt::format("Cannot open a {}x{} window with OpenGL 3.3: {}", placement.size.x, placement.size.y,
                            state->window ? SDL_GetError() : "no window");
        // Either handle may be missing here, as this path serves a failed window, a failed context
        // and a too old GL version alike.
        if (state->context) SDL_GL_DeleteContext(state->context);
        if (state->window) SDL_DestroyWindow(state->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
    // Controllers are optional: without their subsystem the game plays on with keyboard, mouse and touch.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Debug::Log(fmt::format("No game controller support: {}", SDL_GetError()));
    RefreshScreenSize(state->window);
    // Built only now that the GL context is current; the debug UI likewise gets the finished
    // window and context.
    state->renderer = std::make_unique<GlRenderer>();
    state->renderer->SetRenderScale(options.renderScale);
    state->debugUi = std::make_unique<DebugUiHost>(state->window, state->context);
    // RenderWorld gets a plain pointer while State keeps ownership, which is why the destructor
    // has to take it back.
    Engine::Get().System<RenderWorld>().SetBackend(state->renderer.get());
    Application::SetHasWindow(true);
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

// Runs from the users of GL down to SDL itself: first the render world lets go of the renderer,
// then debug UI and renderer go while the context exists, then context, window and subsystems.
Window::~Window() {
    State& s = *m_State;
    // The engine may already be gone, and a backend that somebody else has set in the meantime is
    // left in place.
    if (Engine::Exists() && Engine::Get().System<RenderWorld>().backend() == s.renderer.get())
        Engine::Get().System<RenderWorld>().SetBackend(nullptr);
    Application::SetHasWindow(false);
    s.debugUi.reset();
    s.renderer.reset();
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    m_State.reset();  // its controllers close before their subsystem
    // Open carries on when the controller subsystem fails to start, so it is only quit when it is
    // running.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Empties the whole queue even after a close request, so later events of the same batch are still
// handled. The debug UI sees each event first, and one it claims reaches neither the window
// handling nor the game's input.
bool Window::PumpEvents() {
    State& s = *m_State;
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (s.debugUi->ProcessEvent(event)) continue;
        if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            open = false;
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Audio::SetFocused(true);
                    Engine::Get().SendApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The releases would be missed while away.
                    Engine::Get().System<Input>().ReleaseAll();
                    Audio::SetFocused(false);
                    Engine::Get().SendApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Engine::Get().SendApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Engine::Get().SendApplicationPause(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The screen size is refreshed before the next engine frame, so that frame
                    // already sees the new size.
                    RefreshScreenSize(s.window);
                    RememberPlacement(s.window);
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    RememberPlacement(s.window);
                    break;
                default:
                    break;
            }
        }
        // Key repeats are skipped, or holding F11 would flip the window back and forth. The key
        // press still goes on to the input below.
        if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F11)
            ToggleFullscreen(s.window);
        // Measured for each event, because a resize earlier in the same batch changes the size and
        // the scale that pointer positions are converted with.
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(s.window, &width, &height);
        s.input.Feed(event, {width, height}, PixelsPerPoint(s.window));
    }
    return open;
}

void Window::DrawOverlay() { m_State->debugUi->Draw(); }

void Window::Present() { SDL_GL_SwapWindow(m_State->window); }

void Window::KeepPlacement() { RememberPlacement(m_State->window); }

Texture2D Window::ReadPixels() const { return m_State->renderer->ReadPixels(); }

GlRenderer& Window::renderer() { return *m_State->renderer; }

namespace {
/// What each drawn frame cost: its time from the top of the loop to the end of its present, and what it drew.
class FrameStats {
public:
    void Add(double milliseconds, int drawCalls, std::int64_t triangles) {
        m_Milliseconds.push_back(milliseconds);
        m_DrawCalls += drawCalls;
        m_Triangles += triangles;
    }
    /// One JSON line; fps over the frames' own time, so a window's vsync wait does not count.
    std::string Json() const {
        // Sorts a copy, so the order in which frames were recorded stays as it was.
        std::vector<double> sorted = m_Milliseconds;
        std::sort(sorted.begin(), sorted.end());
        // At least 1, so that a run without frames reports averages of 0 instead of dividing by
        // zero.
        const double frames = double(std::max<size_t>(sorted.size(), 1));
        double total = 0;
        for (double ms : sorted) total += ms;
        // Nearest rank: the smallest time that at least this share of the frames does not exceed.
        // With 5 frames, 0.5 gives ceil(2.5) = 3, index 2, the middle one; with 10 frames, 0.99
        // gives ceil(9.9) = 10, index 9, the slowest.
        auto rank = [&](double share) {
            if (sorted.empty()) return 0.0;
            return sorted[std::min(sorted.size() - 1, size_t(std::ceil(share * double(sorted.size()))) - 1)];
        };
        // The rate is frames divided by their summed time: 4 frames of 5 ms each give 1000 * 4 /
        // 20 = 200. Doubled braces print as single ones.
        return fmt::format(
            R"({{"fps": {:.1f}, "p50_ms": {:.2f}, "p99_ms": {:.2f}, "max_ms": {:.2f}, "draw_calls": {:.1f}, "triangles": {:.0f}}})",
            total > 0 ? 1000 * double(sorted.size()) / total : 0.0, rank(0.5), rank(0.99),
            sorted.empty() ? 0.0 : sorted.back(), double(m_DrawCalls) / frames, double(m_Triangles) / frames);
    }

private:
    // Every frame's time is kept until the end, since the percentiles need them all; the two
    // counters only need sums.
    std::vector<double> m_Milliseconds;
    std::int64_t m_DrawCalls = 0;
    std::int64_t m_Triangles = 0;
};
}  // namespace

int RunWindow(const WindowOptions& options) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, error);
    if (!window) {
        Debug::LogError(error);
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    Engine& engine = Engine::Get();
    auto frameStart = Clock::now();
    bool closed = false, captured = false;
    int code = 0;
    // Marks the picture as taken even when writing fails, so the code after the loop does not try
    // again; the failure shows in the exit code.
    auto capture = [&] {
        if (options.screenshot.empty()) return;
        captured = true;
        if (!TextureFiles::WritePng(options.screenshot, window->ReadPixels())) code = 1;
    };
    FrameStats stats;
    for (int frame = 1;; ++frame) {
        const auto top = Clock::now();
        // Read anew each frame, so a rate the game changes while running takes effect with the
        // next one.
        int rate = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
        double step = 1.0 / rate;
        if (!window->PumpEvents()) closed = true;
        // A close or quit request ends the loop before another engine frame runs.
        if (closed || engine.quitRequested()) break;
        auto now = Clock::now();
        // The first frame has no predecessor to measure from and is given one regular step.
        double elapsed = frame == 1 ? step : std::chrono::duration<double>(now - frameStart).count();
        frameStart = now;
        // After a stall of 3 seconds the game moves on by only 0.25, so it does not leap ahead.
        // Offscreen the step is fixed, whatever the frame really took.
        const double frameSeconds = options.offscreen ? step : std::min(elapsed, 0.25);
        engine.Frame(float(frameSeconds));
        Audio::AdvanceFrame(frameSeconds);
        // A limit of 10 stays 10; without one, an offscreen run gets a single frame and a window
        // gets -1, which never ends the loop.
        const int frames = options.frames > 0 ? options.frames : options.offscreen ? 1 : -1;
        bool last = closed || (frames > 0 && frame >= frames);
        // The overlay goes into the picture too: the debug panel's screenshot is how a reviewer sees it.
        window->DrawOverlay();
        // Must come before Present, because the back buffer's contents are undefined after the
        // swap.
        if (last) capture();
        window->Present();
        if (options.frameStats)
            stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - top).count(),
                      window->renderer().drawCalls(), window->renderer().triangles());
        if (last) break;
        // The swap waits for the display with vsync; the sleep keeps the game's frame rate on displays that
        // refresh faster. Without vsync nothing holds the frame rate back.
        if (!options.offscreen && options.vsync)
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(step));
    }
    // Reached without a picture when a close or quit request ended the loop. Rendering again does
    // not advance the game.
    if (!captured && !options.screenshot.empty()) {
        // The last shown frame is gone with the swap; draw the same state once more to keep it.
        engine.System<RenderWorld>().Render();
        window->DrawOverlay();
        capture();
    }
    // `window` lives until the function returns, so its place can still be read, and the game
    // hears of the quit while the window exists.
    window->KeepPlacement();
    engine.SendApplicationQuit();
    if (options.frameStats) std::printf("%s\n", stats.Json().c_str());
    return code;
}
