#pragma once
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"
#include "platform/window/Window.h"

/// The pixel at x, y (from the top left) of a picture read back from the window.
inline Color32 Pixel(const Texture2D& picture, int x, int y) {
    const std::uint8_t* p = &picture.pixels[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

/// Mesa's drivers leave a few bytes behind each time the last GL context of the process goes and they
/// are unloaded, which the leak checker then cannot even name. Holding one hidden window of our own
/// for the whole test run keeps the driver loaded, as in a game that opens its window once.
inline void KeepDriverLoaded() {
    static const Window* s_Keeper = [] {
        WindowOptions options;
        options.size = {16, 16};
        options.offscreen = true;
        std::string error;
        // Never closed: closing it would unload the driver at exit, just before the leak check.
        Window* window = Window::Open(options, error).release();
        Engine::Get().System<RenderWorld>().SetBackend(nullptr);
        Application::SetHasWindow(false);
        return window;
    }();
    (void)s_Keeper;
}

/// Options of an offscreen window of that size, run for `frames` (−1: until closed) with an optional screenshot.
inline WindowOptions Offscreen(Vector2Int size = {540, 960}, int frames = -1, std::string screenshot = {}) {
    WindowOptions options;
    options.size = size;
    options.offscreen = true;
    options.frames = frames;
    options.screenshot = std::move(screenshot);
    return options;
}
