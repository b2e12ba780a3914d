#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "publisher/LocalPublisherSettings.h"
#include "publisher/PublisherBackend.h"
#include "publisher/PublisherPresenter.h"

/// The publisher services of this build, on the player's machine: the cohort comes from the settings, every
/// report is appended as one JSON object per line to analytics.jsonl in the data folder, interstitials follow
/// their display conditions, and ads and menus go to a presenter (headless unless the window installs one).
/// Without ad inventory (the default) the display conditions still run and decide, but an interstitial they allow
/// finds nothing to show and completes from the main loop, no banner or cross-promotion is shown (the cross-promotion's
/// onFailure answers), and a rewarded video becomes the presenter's bonus moment.
/// Callbacks reach the game from the main loop (PublisherCallbacks), except an interstitial the display conditions
/// refuse, whose completion runs during the call.
class LocalPublisherBackend final : public PublisherBackend {
public:
    /// Interstitial rules until the game sets its own, in seconds and games; −1 disables a rule.
    static constexpr int c_DefaultDelayBeforeFirstInterstitial = 30;
    static constexpr int c_DefaultDelayBetweenInterstitials = 30;
    static constexpr int c_DefaultMaxGamesBetweenInterstitials = -1;
    static constexpr int c_DefaultDelayAfterRewardedVideo = -1;
    static constexpr const char* c_AnalyticsFileName = "analytics.jsonl";

    explicit LocalPublisherBackend(LocalPublisherSettings settings);

    /// Replaces the presenter (the window's placeholders); null goes back to the headless one.
    void SetPresenter(std::unique_ptr<PublisherPresenter> presenter);
    /// Moves the player to another cohort (the cohort debug menu does).
    void SetCohort(std::optional<std::string> cohort) { m_Settings.cohort = std::move(cohort); }
    /// The presenter in use; borrowed until the next SetPresenter.
    PublisherPresenter& presenter() const { return *m_Presenter; }
    /// The file the reports are appended to.
    std::filesystem::path analyticsFile() const;

    std::optional<std::string> GetPlayerCohort() override { return m_Settings.cohort; }
    void OnGameStarted(const std::string& levelNumber) override;
    void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                        const EventProperties& eventProperties) override;
    void TrackCustomEvent(const std::string& eventName, const EventProperties& eventProperties) override;
    void TrackDesignEvent(const std::string& eventName) override;
    void ShowBanner(std::function<void()> onBannerDisplayed) override;
    void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                             int delayInSecondsBetweenInterstitialAds,
                                             int maxGamesBetweenInterstitialAds,
                                             int delayInSecondsBetweenRewardedVideoAndInterstitial) override;
    void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                          const std::optional<std::string>& tag) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::optional<std::string>& tag) override;
    void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    void HideCrossPromo() override;
    void RequestGdprApplicability(std::function<void(bool)> callback) override;
    void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;
    void ShowCohortDebugMenu() override;

private:
    struct InterstitialConditions {
        int delayBeforeFirst = c_DefaultDelayBeforeFirstInterstitial;
        int delayBetween = c_DefaultDelayBetweenInterstitials;
        int maxGamesBetween = c_DefaultMaxGamesBetweenInterstitials;
        int delayAfterRewardedVideo = c_DefaultDelayAfterRewardedVideo;
    };

    bool InterstitialAllowed() const;
    bool HasAds() const { return m_Settings.ads == AdInventory::Placeholder; }
    /// Writes one line: the envelope (`time`, `session`, `version`, `cohort`), then the record.
    void Append(nlohmann::json record);
    /// UTC clock time as ISO 8601 with milliseconds; it never runs backwards within a session, whatever the
    /// system clock does.
    std::string ClockTime() const;

    LocalPublisherSettings m_Settings;
    std::unique_ptr<PublisherPresenter> m_Presenter;
    InterstitialConditions m_Conditions;
    /// Real seconds since start of the last interstitial and rewarded video closed; negative before the first.
    double m_LastInterstitialTime = -1;
    double m_LastRewardedVideoTime = -1;
    int m_GamesSinceInterstitial = 0;
    bool m_AdShowing = false;
    bool m_BannerShown = false;
    std::ofstream m_Analytics;
    bool m_AnalyticsFailed = false;
    /// New at each start of the game, so that the lines of one run can be told from those of the others.
    std::string m_Session;
    std::chrono::system_clock::time_point m_StartClock = std::chrono::system_clock::now();
    std::chrono::steady_clock::time_point m_StartSteady = std::chrono::steady_clock::now();
};
