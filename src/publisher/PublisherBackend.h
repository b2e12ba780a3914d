#pragma once
#include <functional>
#include <optional>
#include <string>

#include "publisher/EventProperties.h"

/// What serves the publisher facade: ads, analytics, cohorts and consent. Every call comes from the main
/// thread; an implementation delivers every callback on the main thread too.
class PublisherBackend {
public:
    virtual ~PublisherBackend() = default;

    /// The player's A/B cohort, or none; answerable at any time, also while a scene is being built.
    virtual std::optional<std::string> GetPlayerCohort() = 0;
    virtual void OnGameStarted(const std::string& levelNumber) = 0;
    /// Also counts a played game for the interstitial rules.
    virtual void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                                const EventProperties& eventProperties) = 0;
    virtual void TrackCustomEvent(const std::string& eventName, const EventProperties& eventProperties) = 0;
    /// A design event of the analytics service.
    virtual void TrackDesignEvent(const std::string& eventName) = 0;

    /// Idempotent while the banner is shown.
    virtual void ShowBanner(std::function<void()> onBannerDisplayed) = 0;
    /// −1 disables a rule.
    virtual void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                     int delayInSecondsBetweenInterstitialAds,
                                                     int maxGamesBetweenInterstitialAds,
                                                     int delayInSecondsBetweenRewardedVideoAndInterstitial) = 0;
    /// Calls onComplete exactly once: after the ad closes, after the network found none to show, or during the call
    /// when the display conditions show none.
    virtual void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                  const std::optional<std::string>& tag) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    /// Calls onComplete(true) only when the video was watched to the end.
    virtual void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::optional<std::string>& tag) = 0;
    virtual void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
    virtual void HideCrossPromo() = 0;
    /// Answers whether consent settings apply to this player.
    virtual void RequestGdprApplicability(std::function<void(bool)> callback) = 0;
    virtual void ShowGDPRSettings(std::function<void()> onSettingsClosed) = 0;
    virtual void ShowCohortDebugMenu() = 0;
};
