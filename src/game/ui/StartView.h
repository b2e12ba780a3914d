#pragma once
#include <vector>

#include "game/ui/View.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"

class Button;
class EventTrigger;
class Label;
class Transform;

/// A tier threshold of the start gauge: an arrow stopped closer to the bottom than m_Rotation gets m_Tier.
struct ArrowAngle {
    Ref<Transform> m_Rotation;
    int m_Tier = 0;
    void Visit(Archive& archive);
};

/// The pinball start's screen: an arrow swings between two end rotations until the player taps; the
/// closer it stops to the bottom, the better the start tier (0, "PERFECT!"). A rewarded video gives tier 0
/// outright ("SUPER\nSTART!"). Then the launchers fire.
class StartView : public View<StartView> {
public:
    /// Seconds of one sweep from one end to the other.
    float m_SwingDuration = 1;
    /// Seconds between the tap and the launch.
    float m_WaitAfterTapDuration = 0.8f;
    Ref<Label> m_Wording;
    /// Its parent holds the whole gauge.
    Ref<Transform> m_Arrow;
    Ref<Transform> m_TopRotation;
    Ref<Transform> m_BottomRotation;
    /// Tested in order, from the narrowest threshold to the widest.
    std::vector<ArrowAngle> m_Angles;
    Ref<Button> m_RVButton;
    /// The touch area that stops the arrow.
    Ref<EventTrigger> m_ArrowInputTrigger;
    /// Stops the arrow on the release of the touch rather than on its press.
    bool PollInputUp = false;

    /// Binds the tap to the press of the input trigger (or, with PollInputUp, to the release).
    void Awake() override;
    void Show() override;
    /// Also stops the swing: a start screen taken down (by a reset, say) launches nothing.
    void Hide() override;
    /// The tap on the touch area.
    void OnPlayButton() { m_TapFlag = true; }
    /// The video button can be pressed exactly when a video is available.
    void CheckRVAvailable();
    /// Plays a video for a super start; a failed one lets the player tap again.
    void OnRVButton();
    /// The tier where the arrow points now; 3 beyond every threshold.
    int GetTier() const;

    void Visit(Archive& archive) override;

private:
    Coroutine SwingSequence();

    bool m_TapFlag = false;
    bool m_RVFlag = false;
    CoroutineHandle m_Swing = 0;
    Subscription m_TapSubscription;
};
