#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "publisher/EventProperties.h"
#include "publisher/PublisherBackend.h"

/// The one way the game reaches the publisher services. Each operation forwards to the installed backend;
/// until one is installed, a local backend with the settings of the environment serves.
class PublisherSdk {
public:
    PublisherSdk() = delete;

    /// Replaces the backend; null goes back to the default local one (made again on next use).
    static void SetBackend(std::unique_ptr<PublisherBackend> backend);
    /// The backend in use; borrowed until the next SetBackend.
    static PublisherBackend& Backend();

    /// The player's cohort name, or none.
    static std::optional<std::string> GetPlayerCohort();
    /// levelNumber: the level number text ("007").
    static void OnGameStarted(const std::string& levelNumber);
    static void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                               const EventProperties& eventProperties);
    static void TrackCustomEvent(const std::string& eventName, const EventProperties& eventProperties);
    static void ShowBanner(std::function<void()> onBannerDisplayed);
    /// −1 disables a rule.
    static void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                    int delayInSecondsBetweenInterstitialAds,
                                                    int maxGamesBetweenInterstitialAds,
                                                    int delayInSecondsBetweenRewardedVideoAndInterstitial);
    /// Calls onComplete exactly once: after the ad closes, or at once when the conditions show no ad.
    static void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions = false,
                                 const std::optional<std::string>& tag = std::nullopt);
    static bool IsRewardedVideoAvailable();
    /// onComplete(true) when the video was watched to the end and the reward is due, else onComplete(false).
    static void ShowRewardedVideo(std::function<void(bool)> onComplete,
                                  const std::optional<std::string>& tag = std::nullopt);
    static void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure);
    static void HideCrossPromo();
    /// callback(true) when consent settings apply to this player.
    static void RequestGdprApplicability(std::function<void(bool)> callback);
    static void ShowGDPRSettings(std::function<void()> onSettingsClosed);
    static void ShowCohortDebugMenu();
};
