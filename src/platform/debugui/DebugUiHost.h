#pragma once

struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

/// Runs ImGui in an SDL window with an OpenGL 3.3 context; owned by the window while it is open.
/// Each host has an ImGui context of its own, so two windows may be open at once.
class DebugUiHost {
public:
    /// Needs the window's context to be current; borrows the window for its whole life.
    DebugUiHost(SDL_Window* window, void* glContext);
    ~DebugUiHost();
    DebugUiHost(const DebugUiHost&) = delete;
    DebugUiHost& operator=(const DebugUiHost&) = delete;

    /// Passes the event to ImGui; F1 toggles the overlay. True when the overlay takes the event.
    bool ProcessEvent(const SDL_Event& event);
    /// Builds and draws the overlay over the current frame when it is visible.
    void Draw();

private:
    ImGuiContext* m_Context;
};
