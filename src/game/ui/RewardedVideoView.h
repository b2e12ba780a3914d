#pragma once
#include <functional>

#include "game/ui/View.h"
#include "platform/core/Coroutine.h"
#include "platform/tween/Tween.h"

class Button;
class Image;
class Label;

/// The offer to watch a rewarded video instead of accepting a loss: a countdown with a radial fill;
/// watching to the end runs the watched callback, skipping or letting the countdown run out the skip
/// callback. Exactly one of them runs per offer, and the countdown holds while a video plays.
class RewardedVideoView : public View<RewardedVideoView> {
public:
    /// Seconds of the countdown.
    float m_Timer = 5;
    /// Seconds the panel lingers at "0".
    float m_GhostTime = 1;
    Ref<Image> m_RoundFillImage;
    Ref<Label> m_Countdown;
    /// The watch-video button; interactable while a video can be shown.
    Ref<Button> m_RVFakeButton;
    /// The skip button, bound to OnContinue.
    Ref<Button> m_SkipButton;

    using View<RewardedVideoView>::Init;
    /// Stores the outcomes of the next offer; call before Show.
    void Init(std::function<void()> onRVWatched, std::function<void()> onSkip);
    /// (Re)starts the countdown after delay seconds of game time.
    void Show(float delay);
    void Show() override { Show(0); }
    void Hide() override;
    /// Takes the offer down with no outcome: the race it was made for is gone.
    void Withdraw();
    void CheckRVAvailable();
    /// The watch-video button.
    void OnRVClick();
    /// The skip button.
    void OnContinue();

    bool VideoShowing() const { return m_VideoShowing; }

    void Visit(Archive& archive) override;

private:
    Coroutine Countdown(float delay);
    void StartFill(float from, float seconds);
    /// Runs one outcome of the offer, unless one already ran.
    void Resolve(bool watched);

    float m_ShowTime = 0;
    CoroutineHandle m_Coroutine = 0;
    Tween m_FillTween;
    std::function<void()> m_OnRVWatched;
    std::function<void()> m_OnSkip;
    bool m_VideoShowing = false;
    bool m_Resolved = true;
};
