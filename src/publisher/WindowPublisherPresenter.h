#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "publisher/PublisherPresenter.h"

class Button;
class Canvas;
class GameObject;

/// The publisher's ads and menus of a windowed run, as placeholder panels on one screen-space canvas over the
/// game. Panels are made when asked for and destroyed when closed; full-screen ones catch every tap, so the game
/// never reacts under them. Countdowns run on real time, so an ad shown while the game is paused still ends.
/// Needs a running engine when a panel is asked for. The canvas lives in the engine's scene and is made again
/// after a scene change destroyed it; a panel destroyed that way reports itself closed (an unfinished rewarded
/// video as not watched), so nothing waits for it forever.
class WindowPublisherPresenter final : public PublisherPresenter {
public:
    /// Above every game canvas.
    static constexpr int c_SortingOrder = 30000;
    /// Seconds before an interstitial can be closed.
    static constexpr float c_InterstitialSeconds = 3;
    /// Seconds a rewarded video must run before it pays.
    static constexpr float c_RewardedVideoSeconds = 5;
    /// Seconds of the bonus moment a rewarded offer plays without ads.
    static constexpr float c_BonusMomentSeconds = 3;
    /// The localisation keys of the bonus moment's title and of its last words.
    static constexpr const char* c_BonusTitleKey = "UI_BonusMoment";
    static constexpr const char* c_BonusGrantedKey = "UI_BonusGranted";
    static constexpr const char* c_CanvasName = "PublisherOverlay";
    /// The cohort menu's entry for no cohort.
    static constexpr const char* c_NoCohort = "none";

    /// cohorts: the cohorts the debug menu offers, in this order; "none" follows them.
    explicit WindowPublisherPresenter(std::vector<std::string> cohorts);
    /// Takes its canvas down without calling what still waits on it: its owner is going too.
    ~WindowPublisherPresenter() override;
    WindowPublisherPresenter(const WindowPublisherPresenter&) = delete;
    WindowPublisherPresenter& operator=(const WindowPublisherPresenter&) = delete;

    /// Closable once its countdown has ended.
    void ShowInterstitial(std::function<void()> onClosed) override;
    /// Closable at any time; watched to the end once its countdown has ended.
    void ShowRewardedVideo(std::function<void(bool watchedToEnd)> onClosed) override;
    /// A title and a countdown over the dimmed game, which end by themselves and grant the reward.
    void ShowBonusMoment(std::function<void(bool granted)> onEnded) override;
    /// A strip along the bottom for the rest of the run, brought back after a scene change.
    void ShowBanner() override;
    void ShowCrossPromo() override;
    void HideCrossPromo() override;
    void ShowConsentSettings(std::function<void()> onClosed) override;
    /// Lists the cohorts and "none", the current one marked; a current cohort missing from the list is added.
    void ShowCohortDebugMenu(const std::optional<std::string>& currentCohort,
                             std::function<void(std::optional<std::string>)> onCohortChosen) override;

    /// The canvas the panels live on, or null while none is needed.
    Canvas* canvas() const;
    /// Texts of the game's language by key; the key itself until one is set.
    void SetTranslator(std::function<std::string(const std::string&)> translate) { m_Translate = std::move(translate); }
    /// The close button a player would press now: that of an ad whose countdown has ended; null when none.
    Button* FinishedAdClose() const;

private:
    GameObject& Overlay();
    void BuildBanner();

    std::string Text(const std::string& key) const { return m_Translate ? m_Translate(key) : key; }

    std::vector<std::string> m_Cohorts;
    std::function<std::string(const std::string&)> m_Translate;
    Ref<Canvas> m_Canvas;
    Ref<GameObject> m_Banner;
    Ref<GameObject> m_CrossPromo;
    bool m_BannerWanted = false;
    // What a rebuild posted to the main loop checks first: the presenter may be gone by then.
    std::shared_ptr<WindowPublisherPresenter*> m_Self;
};
