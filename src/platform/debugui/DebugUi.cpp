/*
 * Runs the ImGui overlay: static switches decide whether it is enabled and shown, and a host ties
 * an ImGui context to a window. Events go through ProcessEvent, which says whether the overlay
 * took them, and Draw builds a frame in which onDraw subscribers add their windows. Visible
 * implies enabled.
 */
#include "platform/debugui/DebugUi.h"

#include <SDL.h>
#include <imgui.h>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "platform/debugui/DebugUiHost.h"

namespace {
bool s_Enabled = false;
bool s_Visible = false;
int s_Hosts = 0;
}  // namespace

bool DebugUi::enabled() { return s_Enabled; }
void DebugUi::SetEnabled(bool enabled) {
    s_Enabled = enabled;
    // Disabling also hides the overlay, and enabling it again does not bring it back.
    s_Visible = s_Visible && enabled;
}
bool DebugUi::visible() { return s_Visible; }
void DebugUi::SetVisible(bool visible) { s_Visible = visible && s_Enabled; }

Event<>& DebugUi::onDraw() {
    static Event<> s_OnDraw;
    return s_OnDraw;
}

// The host count comes first because GetIO needs a live ImGui context.
bool DebugUi::wantsPointer() { return s_Hosts > 0 && s_Visible && ImGui::GetIO().WantCaptureMouse; }

DebugUiHost::DebugUiHost(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    ++s_Hosts;
}

DebugUiHost::~DebugUiHost() {
    // The backends are shut down before the context that holds their state is destroyed.
    --s_Hosts;
    ImGui::SetCurrentContext(m_Context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_Context);
}

bool DebugUiHost::ProcessEvent(const SDL_Event& event) {
    // Key repeats are ignored, or holding F1 would make the overlay flicker.
    if (s_Enabled && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
        DebugUi::Toggle();
        return true;
    }
    ImGui::SetCurrentContext(m_Context);
    // ImGui gets events even while hidden, but then none are claimed from the game.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!s_Visible) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DebugUiHost::Draw() {
    if (!s_Visible) return;
    ImGui::SetCurrentContext(m_Context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Always something to see, so F1 answers even before any panel is registered.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::Begin("Frame", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::Text("%.1f ms (%.0f fps)", 1000.0 / double(ImGui::GetIO().Framerate), double(ImGui::GetIO().Framerate));
    ImGui::End();
    // Subscribers must run between NewFrame and Render, the only span in which ImGui accepts
    // windows.
    DebugUi::onDraw().Invoke();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}
