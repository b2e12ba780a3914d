#pragma once
#include <functional>
#include <optional>
#include <string>

/// Puts the local publisher's ads and menus on screen: the window shows placeholders (a short countdown the
/// player can close), a headless run shows nothing and closes everything at once. The local backend calls it on
/// the main thread; each "closed" callback may be called during the call or later from the main loop, once.
class PublisherPresenter {
public:
    virtual ~PublisherPresenter() = default;

    virtual void ShowInterstitial(std::function<void()> onClosed) = 0;
    /// watchedToEnd is false when the player closed the video early.
    virtual void ShowRewardedVideo(std::function<void(bool watchedToEnd)> onClosed) = 0;
    /// What a rewarded offer plays when there are no ads: a short in-game moment that ends by itself.
    /// granted is false only when the moment was lost before its end (a scene change took it).
    virtual void ShowBonusMoment(std::function<void(bool granted)> onEnded) = 0;
    virtual void ShowBanner() = 0;
    virtual void ShowCrossPromo() = 0;
    virtual void HideCrossPromo() = 0;
    virtual void ShowConsentSettings(std::function<void()> onClosed) = 0;
    /// onCohortChosen receives the cohort the player picked (none for no cohort); never called if dismissed.
    virtual void ShowCohortDebugMenu(const std::optional<std::string>& currentCohort,
                                     std::function<void(std::optional<std::string>)> onCohortChosen) = 0;
};

/// Shows nothing: ads are watched to the end and settings close at once.
class HeadlessPublisherPresenter final : public PublisherPresenter {
public:
    void ShowInterstitial(std::function<void()> onClosed) override { onClosed(); }
    void ShowRewardedVideo(std::function<void(bool)> onClosed) override { onClosed(true); }
    void ShowBonusMoment(std::function<void(bool)> onEnded) override { onEnded(true); }
    void ShowBanner() override {}
    void ShowCrossPromo() override {}
    void HideCrossPromo() override {}
    void ShowConsentSettings(std::function<void()> onClosed) override { onClosed(); }
    void ShowCohortDebugMenu(const std::optional<std::string>&,
                             std::function<void(std::optional<std::string>)>) override {}
};
