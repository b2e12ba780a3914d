#pragma once
#include <string>
#include <vector>

#include "publisher/PublisherPresenter.h"

/// A presenter that closes everything at once, like the headless one, and writes what it showed to a log.
/// With holdRewardedVideo a rewarded video, or the bonus moment played without ads, stays on screen until the test
/// calls heldVideo.
class RecordingPresenter final : public PublisherPresenter {
public:
    explicit RecordingPresenter(std::vector<std::string>& log) : m_Log(log) {}

    bool holdRewardedVideo = false;
    std::function<void(bool watchedToEnd)> heldVideo;

    void ShowInterstitial(std::function<void()> onClosed) override {
        m_Log.push_back("interstitial");
        onClosed();
    }
    void ShowRewardedVideo(std::function<void(bool)> onClosed) override { Play("rewarded", std::move(onClosed)); }
    void ShowBonusMoment(std::function<void(bool)> onEnded) override { Play("bonus", std::move(onEnded)); }
    void ShowBanner() override { m_Log.push_back("banner"); }
    void ShowCrossPromo() override { m_Log.push_back("cross-promo"); }
    void HideCrossPromo() override { m_Log.push_back("hide cross-promo"); }
    void ShowConsentSettings(std::function<void()> onClosed) override {
        m_Log.push_back("consent");
        onClosed();
    }
    void ShowCohortDebugMenu(const std::optional<std::string>&,
                             std::function<void(std::optional<std::string>)>) override {
        m_Log.push_back("cohort menu");
    }

private:
    void Play(const char* what, std::function<void(bool)> onEnded) {
        m_Log.push_back(what);
        if (holdRewardedVideo)
            heldVideo = std::move(onEnded);
        else
            onEnded(true);
    }

    std::vector<std::string>& m_Log;
};
