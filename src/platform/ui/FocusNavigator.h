#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"
#include "platform/ui/Selectable.h"

class GameObject;

/// Marks the control that takes the focus when its screen comes up (a menu's PLAY, a pop-up's first choice).
class DefaultFocus final : public Component {};

/// Marks the control that Esc or a controller's B presses while it is on screen: a pop-up's close or "no".
class BackAction final : public Component {};

/// Keyboard and controller navigation of whatever the pointer could press now: the focusable controls are the
/// interactable selectables whose centre the pointer would hit (so a pop-up hides the menu under it). Arrows and
/// the d-pad move the focus to the nearest control that way, Tab (Shift+Tab) to the next (previous) in reading
/// order; Enter, Space or A press the focused control as a pointer click would; Esc or B press the BackAction
/// control on screen, else raise onBackUnanswered. While anything is focusable the press keys belong to the focus
/// (Input::SetPressKeysActivateFocus); otherwise they press the pointer as before. The focus is drawn as a ring of
/// light and dark strips around the control, readable over any colour. Reached as an engine system.
class FocusNavigator final : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Interface; }
    /// Frames between looks at what is focusable while no key asks for one: what shows changes with fades and
    /// phase changes, never within a frame that matters to the player.
    static constexpr int c_LookEveryFrames = 6;

    /// Esc or B went down and no BackAction control was on screen to take it.
    Event<> onBackUnanswered;

    void BeginFrame() override;

    /// The focused control, or null when nothing is focusable.
    Selectable* focused() const { return m_Focused; }
    /// The focusable controls at the last look, in reading order (top to bottom, then left to right).
    const std::vector<Selectable*>& focusable() const { return m_Focusable; }
    /// Looks again at what is focusable now, and keeps, or finds, a focus.
    void Refresh();

private:
    struct Candidate {
        Selectable* selectable;
        Vector2 centre;  // window pixels from the top left
    };
    std::vector<Candidate> Candidates();
    void Focus(Selectable* selectable);
    void MoveFocus(Vector2 direction);
    void Step(int by);
    /// The ring follows the focused control as a child of it, drawn over it.
    void DrawRing();

    Ref<Selectable> m_Focused;
    std::vector<Selectable*> m_Focusable;
    std::vector<Candidate> m_Candidates;
    Ref<GameObject> m_Ring;
    int m_FramesSinceLook = c_LookEveryFrames;
};
