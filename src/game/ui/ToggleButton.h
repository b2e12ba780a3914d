#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Button;
class Image;
class Sprite;

/// A two-state button: its image shows one sprite or the other by the state, and a press flips it.
class ToggleButton : public Component {
public:
    Ref<Sprite> m_TrueSprite, m_FalseSprite;
    Ref<Image> m_TargetImage;
    /// The first button among the children when not set.
    Ref<Button> m_Button;

    /// Shows the sprite of the current state.
    virtual void Refresh();
    /// Flips the state, then refreshes.
    virtual void OnPressed();
    virtual void Toggle() = 0;
    virtual bool IsTrue() const = 0;

    void Awake() override;
    void OnEnable() override;
    void Visit(Archive& archive) override;

private:
    Subscription m_ClickSubscription;
};

/// The vibration switch: the saved setting, which also switches the haptics.
class VibrationButton : public ToggleButton {
public:
    bool IsTrue() const override;
    void Toggle() override;
};
