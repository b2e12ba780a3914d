/*
 * Forwards the game's publisher calls to one backend shared by the whole process, moving callbacks
 * along and keeping no other state. Backend makes a LocalPublisherBackend when none is installed,
 * so callers need no setup; code that wants another one installs it with SetBackend. A process
 * reset drops the backend, and the next call makes a new one.
 */
#include "publisher/PublisherSdk.h"

#include "platform/core/ProcessReset.h"
#include "publisher/LocalPublisherBackend.h"

namespace {
// Registered by the initialiser of a constant that nothing reads; the lambda itself runs only at a
// reset.
[[maybe_unused]] const bool c_BackendReset =
    ProcessReset::Register(ProcessReset::Layer::Publisher, [] { PublisherSdk::SetBackend(nullptr); });
}  // namespace

namespace {
// Null until the first use, and again after a reset.
std::unique_ptr<PublisherBackend> s_Backend;
}  // namespace

// The previous backend is destroyed here, which ends the life of every reference Backend gave out
// to it.
void PublisherSdk::SetBackend(std::unique_ptr<PublisherBackend> backend) { s_Backend = std::move(backend); }

PublisherBackend& PublisherSdk::Backend() {
    // The environment is read at this moment, not at program start.
    if (!s_Backend) s_Backend = std::make_unique<LocalPublisherBackend>(LocalPublisherSettings::FromEnvironment());
    return *s_Backend;
}

std::optional<std::string> PublisherSdk::GetPlayerCohort() { return Backend().GetPlayerCohort(); }

void PublisherSdk::OnGameStarted(const std::string& levelNumber) { Backend().OnGameStarted(levelNumber); }

void PublisherSdk::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                                  const EventProperties& eventProperties) {
    Backend().OnGameFinished(levelComplete, score, levelNumber, eventProperties);
}

void PublisherSdk::TrackCustomEvent(const std::string& eventName, const EventProperties& eventProperties) {
    Backend().TrackCustomEvent(eventName, eventProperties);
}

void PublisherSdk::ShowBanner(std::function<void()> onBannerDisplayed) {
    Backend().ShowBanner(std::move(onBannerDisplayed));
}

void PublisherSdk::SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                       int delayInSecondsBetweenInterstitialAds,
                                                       int maxGamesBetweenInterstitialAds,
                                                       int delayInSecondsBetweenRewardedVideoAndInterstitial) {
    // Four ints in a row: a swapped pair would still compile, so the order must match the
    // declaration.
    Backend().SetInterstitialAdsDisplayConditions(delayInSecondsBeforeFirstInterstitialAd,
                                                  delayInSecondsBetweenInterstitialAds, maxGamesBetweenInterstitialAds,
                                                  delayInSecondsBetweenRewardedVideoAndInterstitial);
}

void PublisherSdk::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                    const std::optional<std::string>& tag) {
    // onComplete is moved on and not called here: the backend alone keeps the promise of exactly
    // one call.
    Backend().ShowInterstitial(std::move(onComplete), ignoreConditions, tag);
}

bool PublisherSdk::IsRewardedVideoAvailable() { return Backend().IsRewardedVideoAvailable(); }

void PublisherSdk::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::optional<std::string>& tag) {
    Backend().ShowRewardedVideo(std::move(onComplete), tag);
}

void PublisherSdk::ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) {
    Backend().ShowCrossPromo(std::move(onSuccess), std::move(onFailure));
}

void PublisherSdk::HideCrossPromo() { Backend().HideCrossPromo(); }

void PublisherSdk::RequestGdprApplicability(std::function<void(bool)> callback) {
    Backend().RequestGdprApplicability(std::move(callback));
}

void PublisherSdk::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    Backend().ShowGDPRSettings(std::move(onSettingsClosed));
}

void PublisherSdk::ShowCohortDebugMenu() { Backend().ShowCohortDebugMenu(); }
