#pragma once
#include "framework/structure/SingletonMB.h"
#include "platform/core/Event.h"

class GameObject;

/// Asks before quitting when the player presses Esc (or a controller's B) on the main menu with nothing else on
/// screen to take it; its Cancel (or Esc again) goes back to the menu, its Quit quits (saving, as every quit does).
class QuitQuestion : public SingletonMB<QuitQuestion> {
public:
    /// The question's panel, shown while it is asked.
    Ref<GameObject> m_Panel;

    bool Asked() const;
    void Ask();
    void Cancel();

    void Awake() override;

private:
    Subscription m_BackUnanswered;
};
