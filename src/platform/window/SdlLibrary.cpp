/*
 * Defines the SDL functions the program calls as thin forwarders, so those calls link against the
 * definitions here while the real library is opened at run time. A forwarder's first call goes
 * through Real, which has Load open the library if it is not open yet and then looks the function
 * up by name; later calls use the pointer kept from then. Load can also be called on its own, to
 * learn whether SDL is available and get a message if not. All of them share one library handle,
 * which is never closed.
 */
#include "platform/window/SdlLibrary.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

namespace {
// The name has no slash, so dlopen looks for it along the dynamic loader's usual search path.
constexpr const char* c_SdlLibrary = "libSDL2-2.0.so.0";
// Null until a load succeeds. It stays open for the life of the process, because the forwarders
// keep raw function pointers into the library.
void* g_Sdl = nullptr;

/// SDL's own function of that name; the paths that open SDL check that it loads first, so a failure here is a
/// call that skipped them.
void* Real(const char* name) {
    // Stays empty when the library loads, which is how the message below tells a missing function
    // from a missing library.
    std::string error;
    // Load runs first on every lookup, so no particular start-up order is needed for the handle;
    // once the library is open it costs only a null check.
    void* function = SdlLibrary::Load(error) ? dlsym(g_Sdl, name) : nullptr;
    if (!function) {
        std::fprintf(stderr, "%s\n",
                     error.empty() ? fmt::format("{} has no {}", c_SdlLibrary, name).c_str() : error.c_str());
        // The forwarders call the result without checking it, so returning null would only move
        // the crash to a place with no message.
        std::abort();
    }
    return function;
}
}  // namespace

// May be called repeatedly: after a success it returns true at once, and after a failure the next
// call tries again. The error text is written only on failure, so a caller's string is left
// untouched otherwise.
bool SdlLibrary::Load(std::string& error) {
    // RTLD_NOW resolves the library's undefined symbols here, so a broken dependency shows up as a
    // failed load and not in the middle of a later call. RTLD_LOCAL keeps SDL's symbols out of the
    // lookup for libraries loaded afterwards.
    if (!g_Sdl) g_Sdl = dlopen(c_SdlLibrary, RTLD_NOW | RTLD_LOCAL);
    // dlerror describes the most recent failure and clears it, so it is read straight after
    // dlopen, before any other dl call.
    if (!g_Sdl) error = fmt::format("Cannot load SDL ({})", dlerror());
    return g_Sdl != nullptr;
}

// Every SDL function the game calls, each passing its arguments on to SDL's own, found on its first call. A call
// of a function missing here fails to link: add its line.
#define TL_SDL_FORWARD(result, name, parameters, arguments)                      \
    result name parameters {                                                     \
        static const auto real = reinterpret_cast<decltype(&name)>(Real(#name)); \
        return real arguments;                                                   \
    }

// This line becomes a function SDL_CaptureMouse that looks up "SDL_CaptureMouse" on its first call
// and passes enabled on. The static initialiser runs once even if several threads make the first
// call together. The result and parameter types must match the declaration in SDL.h, which also
// gives the pointer its type, and the last argument must name the parameters in the same order.
// Functions returning void use the same form, as C++ allows returning a void expression.
TL_SDL_FORWARD(int, SDL_CaptureMouse, (SDL_bool enabled), (enabled))
TL_SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
TL_SDL_FORWARD(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
               (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
               (pixels, width, height, depth, pitch, format))
TL_SDL_FORWARD(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id))
TL_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
               (title, x, y, w, h, flags))
TL_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window))
TL_SDL_FORWARD(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor))
TL_SDL_FORWARD(void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
TL_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
TL_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
TL_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
TL_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
TL_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval))
TL_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
TL_SDL_FORWARD(void, SDL_GameControllerClose, (SDL_GameController * gamecontroller), (gamecontroller))
TL_SDL_FORWARD(SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController * gamecontroller), (gamecontroller))
TL_SDL_FORWARD(Sint16, SDL_GameControllerGetAxis, (SDL_GameController * gamecontroller, SDL_GameControllerAxis axis),
               (gamecontroller, axis))
TL_SDL_FORWARD(Uint8, SDL_GameControllerGetButton,
               (SDL_GameController * gamecontroller, SDL_GameControllerButton button), (gamecontroller, button))
TL_SDL_FORWARD(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * gamecontroller), (gamecontroller))
TL_SDL_FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
TL_SDL_FORWARD(int, SDL_GameControllerRumble,
               (SDL_GameController * gamecontroller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble,
                Uint32 duration_ms),
               (gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms))
TL_SDL_FORWARD(char*, SDL_GetClipboardText, (), ())
TL_SDL_FORWARD(const char*, SDL_GetCurrentAudioDriver, (), ())
TL_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (), ())
TL_SDL_FORWARD(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
TL_SDL_FORWARD(const char*, SDL_GetError, (), ())
TL_SDL_FORWARD(Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y))
TL_SDL_FORWARD(SDL_Window*, SDL_GetKeyboardFocus, (), ())
TL_SDL_FORWARD(SDL_Keymod, SDL_GetModState, (), ())
TL_SDL_FORWARD(SDL_Window*, SDL_GetMouseFocus, (), ())
TL_SDL_FORWARD(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))
TL_SDL_FORWARD(int, SDL_GetNumVideoDisplays, (), ())
TL_SDL_FORWARD(Uint64, SDL_GetPerformanceCounter, (), ())
TL_SDL_FORWARD(Uint64, SDL_GetPerformanceFrequency, (), ())
TL_SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
TL_SDL_FORWARD(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))
TL_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
TL_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags))
TL_SDL_FORWARD(SDL_bool, SDL_IntersectRect, (const SDL_Rect* A, const SDL_Rect* B, SDL_Rect* result), (A, B, result))
TL_SDL_FORWARD(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
TL_SDL_FORWARD(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))
TL_SDL_FORWARD(int, SDL_NumJoysticks, (), ())
TL_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
               (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                int allowed_changes),
               (device, iscapture, desired, obtained, allowed_changes))
TL_SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
TL_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event))
TL_SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event))
TL_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
TL_SDL_FORWARD(int, SDL_SetClipboardText, (const char* text), (text))
TL_SDL_FORWARD(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor))
TL_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
TL_SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
TL_SDL_FORWARD(void, SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface* icon), (window, icon))
TL_SDL_FORWARD(int, SDL_ShowCursor, (int toggle), (toggle))
TL_SDL_FORWARD(void, SDL_WarpMouseInWindow, (SDL_Window * window, int x, int y), (window, x, y))
TL_SDL_FORWARD(Uint32, SDL_WasInit, (Uint32 flags), (flags))
TL_SDL_FORWARD(void, SDL_free, (void* mem), (mem))

#undef TL_SDL_FORWARD
