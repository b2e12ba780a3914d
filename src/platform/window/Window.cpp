#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/debugui/DebugUi.h"
#include "platform/debugui/DebugUiHost.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextureFiles.h"

namespace {

void RefreshScreenSize(SDL_Window* window) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    Screen::SetSize({width, height});
}

/// Without a display SDL falls back to drivers that draw nowhere (its Wayland probe complaining on the way), and a
/// player would wait for a window that never shows. A driver named in SDL_VIDEODRIVER is a choice, not a fallback.
bool DriverAsked() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && *asked;
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return DriverAsked() || (x11 && *x11) || (wayland && *wayland);
}

bool ShowsWindows(const char* driver) {
    if (DriverAsked()) return true;
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

}  // namespace

struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<DebugUiHost> debugUi;
    SdlInput input;
};

Window::Window(std::unique_ptr<State> state) : m_State(std::move(state)) {}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    constexpr const char* c_Offscreen = "use --offscreen to draw without one";
    if (!options.offscreen && !HasDisplay()) {
        error = fmt::format("No display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset): {}", c_Offscreen);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("Cannot start the video system: {}", SDL_GetError());
        return nullptr;
    }
    if (!options.offscreen && !ShowsWindows(SDL_GetCurrentVideoDriver())) {
        error = fmt::format("No display to open a window on (SDL found only its '{}' video driver): {}",
                            SDL_GetCurrentVideoDriver(), c_Offscreen);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto state = std::make_unique<State>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    state->window = SDL_CreateWindow("Tumbleleg", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                                     options.size.y, flags);
    if (state->window) state->context = SDL_GL_CreateContext(state->window);
    if (!state->context || epoxy_gl_version() < 33) {
        error = fmt::format("Cannot open a {}x{} window with OpenGL 3.3: {}", options.size.x, options.size.y,
                            state->window ? SDL_GetError() : "no window");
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
    state->renderer = std::make_unique<GlRenderer>();
    state->debugUi = std::make_unique<DebugUiHost>(state->window, state->context);
    Engine::Get().System<RenderWorld>().SetBackend(state->renderer.get());
    Application::SetHasWindow(true);
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::~Window() {
    State& s = *m_State;
    if (Engine::Exists() && Engine::Get().System<RenderWorld>().backend() == s.renderer.get())
        Engine::Get().System<RenderWorld>().SetBackend(nullptr);
    Application::SetHasWindow(false);
    s.debugUi.reset();
    s.renderer.reset();
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    m_State.reset();  // its controllers close before their subsystem
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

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
                    Engine::Get().SendApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The releases would be missed while away.
                    Engine::Get().System<Input>().ReleaseAll();
                    Engine::Get().SendApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Engine::Get().SendApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Engine::Get().SendApplicationPause(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    RefreshScreenSize(s.window);
                    break;
                default:
                    break;
            }
        }
        int width = 0, height = 0;
        SDL_GetWindowSize(s.window, &width, &height);
        s.input.Feed(event, {width, height});
    }
    return open;
}

void Window::DrawOverlay() { m_State->debugUi->Draw(); }

void Window::Present() { SDL_GL_SwapWindow(m_State->window); }

Texture2D Window::ReadPixels() const { return m_State->renderer->ReadPixels(); }

GlRenderer& Window::renderer() { return *m_State->renderer; }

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
    auto capture = [&] {
        if (options.screenshot.empty()) return;
        captured = true;
        if (!TextureFiles::WritePng(options.screenshot, window->ReadPixels())) code = 1;
    };
    for (int frame = 1;; ++frame) {
        int rate = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
        double step = 1.0 / rate;
        if (!window->PumpEvents()) closed = true;
        if (closed || engine.quitRequested()) break;
        auto now = Clock::now();
        double elapsed = frame == 1 ? step : std::chrono::duration<double>(now - frameStart).count();
        frameStart = now;
        engine.Frame(float(options.offscreen ? step : std::min(elapsed, 0.25)));
        const int frames = options.frames > 0 ? options.frames : options.offscreen ? 1 : -1;
        bool last = closed || (frames > 0 && frame >= frames);
        // The overlay goes into the picture too: the debug panel's screenshot is how a reviewer sees it.
        window->DrawOverlay();
        if (last) capture();
        window->Present();
        if (last) break;
        // The swap waits for the display with vsync; the sleep keeps the game's frame rate on displays that
        // refresh faster. Without vsync nothing holds the frame rate back.
        if (!options.offscreen && options.vsync)
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(step));
    }
    if (!captured && !options.screenshot.empty()) {
        // The last shown frame is gone with the swap; draw the same state once more to keep it.
        engine.System<RenderWorld>().Render();
        window->DrawOverlay();
        capture();
    }
    engine.SendApplicationQuit();
    return code;
}
