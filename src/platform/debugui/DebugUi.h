#pragma once
#include "platform/core/Event.h"

/// The developer overlay drawn with Dear ImGui over the game in the window; F1 shows and hides it.
/// Panels subscribe to `onDraw` and make ImGui calls there (and only there: ImGui's frame is open
/// only during the broadcast). Nothing is drawn in headless runs.
class DebugUi {
public:
    static bool visible();
    static void SetVisible(bool visible);
    static void Toggle() { SetVisible(!visible()); }
    /// Raised once per drawn frame while visible, inside the ImGui frame.
    static Event<>& onDraw();
    /// True while the overlay is visible and the pointer is over one of its windows, so the game
    /// should not take the press.
    static bool wantsPointer();
};
