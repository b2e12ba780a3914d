#pragma once
#include "platform/core/Event.h"

/// The developer overlay drawn with Dear ImGui over the game in the window; once enabled (a developer's run), F1
/// shows and hides it. A player's run leaves it disabled: F1 does nothing and the overlay never shows.
/// Panels subscribe to `onDraw` and make ImGui calls there (and only there: ImGui's frame is open
/// only during the broadcast). Nothing is drawn in headless runs.
class DebugUi {
public:
    /// Off at start.
    static bool enabled();
    /// Switching it off hides the overlay too.
    static void SetEnabled(bool enabled);
    static bool visible();
    /// Shows the overlay only while enabled.
    static void SetVisible(bool visible);
    static void Toggle() { SetVisible(!visible()); }
    /// Raised once per drawn frame while visible, inside the ImGui frame.
    static Event<>& onDraw();
    /// True while the overlay is visible and the pointer is over one of its windows, so the game
    /// should not take the press.
    static bool wantsPointer();
};
