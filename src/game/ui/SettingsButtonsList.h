#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

class CanvasGroup;

/// A fold-out list of settings buttons, opened and closed by its own button.
class SettingsButtonsList : public Component {
public:
    Ref<CanvasGroup> m_CanvasGroup;
    /// Shown only on an iPhone.
    Ref<GameObject> m_SettingsButton;

    /// Fades the list in or out, jumping a running fade to its end first; it takes input at once.
    void SetVisible(bool visible);
    /// The list's button: a light haptic, then the other state.
    void OnListToggle();
    bool Visible() const { return m_Visible; }

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    Tween m_AlphaTween;
    bool m_Visible = false;
};
