/*
 * Builds placeholder ads, dialogs, the banner and the cross-promotion on one overlay canvas, made
 * on first use and again once a scene change has taken it. Each ad or dialog is a full-screen
 * panel that a button or a finished countdown closes; if it was armed, being destroyed first
 * answers in its place. Work that must not run inside the current call, such as ending a bonus
 * moment or rebuilding a lost banner, is posted to PublisherCallbacks.
 */
#include "publisher/WindowPublisherPresenter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "publisher/PublisherCallbacks.h"

namespace {
using namespace UiBuild;
// Sizes are in canvas units. The header and footer heights reserve room for a dialog's title and
// Close button, and the cohort menu adds them to its rows to get the box height.
constexpr float c_BannerHeight = 150;
constexpr float c_ScreenMargin = 60;
constexpr float c_DialogWidth = 800;
constexpr float c_DialogHeader = 150;
constexpr float c_DialogFooter = 150;
constexpr float c_RowGap = 10;
constexpr float c_MaxRowHeight = 80;

const Color c_AdBackground{0.07f, 0.07f, 0.09f, 1};
const Color c_Backdrop{0, 0, 0, 0.6f};
const Color c_DialogColor{0.16f, 0.17f, 0.2f, 1};
const Color c_ButtonColor{0.3f, 0.45f, 0.75f, 1};
const Color c_CurrentColor{0.95f, 0.7f, 0.2f, 1};
const Color c_BannerColor{0.85f, 0.85f, 0.85f, 1};
const Color c_CrossPromoColor{0.55f, 0.3f, 0.7f, 1};

/// One piece of the overlay that must answer once: closed by the player, or lost when something else (a scene
/// change) destroys it. It also runs the countdown of an ad.
class PublisherPanel final : public Component {
public:
    /// What to report when the panel goes without having been closed.
    void Arm(std::function<void()> onLost) { m_OnLost = std::move(onLost); }
    /// Nothing is reported any more.
    void Disarm() {
        // OnDestroy checks this flag, so a panel disarmed before its destruction stays silent.
        m_Answered = true;
        m_OnLost = nullptr;
    }
    /// Hides the panel at once (a second tap in the same frame must not find it), destroys it at the end of the
    /// frame and then reports; only the first answer counts.
    void Close(const std::function<void()>& report) {
        // The order matters: disarming before Destroy keeps OnDestroy from answering again, and
        // report comes last so that anything it opens finds this panel already hidden.
        if (m_Answered) return;
        Disarm();
        gameObject()->SetActive(false);
        Object::Destroy(gameObject());
        report();
    }

    /// The label a countdown writes to and the button it makes usable when it ends.
    void SetCountdown(Label* label, Button* unlocks) {
        m_CountdownLabel = label;
        m_Unlocks = unlocks;
    }
    bool countdownEnded() const { return m_CountdownEnded; }

    /// Shows the whole seconds left after `prefix`, in real time, then `endText`, then runs `then` if given.
    Coroutine Countdown(float seconds, std::string prefix, std::string endText, std::function<void()> then = nullptr) {
        // Time left is always taken from this fixed end, so late wake-ups do not add up. The
        // strings and `then` are parameters by value because the coroutine outlives the call that
        // started it.
        const double end = Time::realtimeSinceStartup() + double(seconds);
        for (double left = seconds; left > 0; left = end - Time::realtimeSinceStartup()) {
            // Rounds up and sleeps to the next whole second: with 2.4 s left it shows "3 s" and
            // waits 0.4 s, then shows "2 s" and waits 1 s. The label never shows 0.
            const double shown = std::ceil(left);
            if (Label* label = m_CountdownLabel) label->SetText(prefix + std::to_string(int(shown)) + " s");
            co_await WaitForSecondsRealtime{float(left - (shown - 1))};
        }
        // Set before the button unlocks and `then` runs, so whatever they trigger already sees the
        // countdown as ended.
        m_CountdownEnded = true;
        if (Label* label = m_CountdownLabel) label->SetText(endText);
        if (Button* button = m_Unlocks) button->SetInteractable(true);
        if (then) then();
    }
    /// The close button the countdown unlocks, or null.
    Button* unlocks() const { return m_Unlocks; }

    void OnDestroy() override {
        if (m_Answered) return;
        // Marked and emptied before the call, so the handler runs at most once even if it leads
        // back to this panel.
        m_Answered = true;
        if (auto onLost = std::exchange(m_OnLost, nullptr)) onLost();
    }

private:
    // Stays empty for a panel that is never armed, such as the cohort menu; its loss then reports
    // nothing.
    std::function<void()> m_OnLost;
    bool m_Answered = false;
    bool m_CountdownEnded = false;
    Ref<Label> m_CountdownLabel;
    // Null for the bonus moment, which has no button and ends by itself.
    Ref<Button> m_Unlocks;
};

/// A panel over the whole overlay that catches every tap, so nothing under it reacts.
PublisherPanel& OpenPanel(GameObject& overlay, const std::string& name, const Color& background) {
    RectTransform* rect = Stretch(overlay, name);
    AddImage(rect, background);
    return *rect->gameObject()->AddComponent<PublisherPanel>();
}

/// A full-screen ad: title, countdown and a close button in the top right corner.
Button* BuildAd(PublisherPanel& panel, const std::string& title, std::function<void()> onClose) {
    GameObject& object = *panel.gameObject();
    AddText(Place(object, "Title", {0.5f, 0.5f}, {0, 200}, {900, 200}), title, 120);
    Label* countdown = AddText(Place(object, "Countdown", {0.5f, 0.5f}, {0, 0}, {900, 120}), "", 60);
    Button* close = AddButton(Place(object, "Close", {1, 1}, {-40, -40}, {220, 110}), "Close", 44, c_ButtonColor,
                              std::move(onClose));
    // The button is registered even when it is usable from the start, as in a rewarded video,
    // because FinishedAdClose finds ads through it.
    panel.SetCountdown(countdown, close);
    return close;
}

/// A box in the middle of a dimmed screen.
GameObject& BuildDialog(PublisherPanel& panel, const std::string& title, float height) {
    GameObject& box =
        *Place(*panel.gameObject(), "Dialog", {0.5f, 0.5f}, {0, 0}, {c_DialogWidth, height})->gameObject();
    AddImage(box.GetComponent<RectTransform>(), c_DialogColor);
    AddText(Place(box, "Title", {0.5f, 1}, {0, -30}, {c_DialogWidth - 60, 90}), title, 56);
    return box;
}

Button* AddDialogClose(GameObject& box, std::function<void()> onClick) {
    return AddButton(Place(box, "Close", {0.5f, 0}, {0, 30}, {320, 90}), "Close", 44, c_ButtonColor,
                     std::move(onClick));
}

// Accepts null, so hiding something that was never shown does nothing. Deactivating first takes
// the object off screen without waiting for its destruction.
void Hide(GameObject* object) {
    if (!object) return;
    object->SetActive(false);
    Object::Destroy(object);
}
}  // namespace

// m_Self is a shared handle holding this pointer. Callbacks keep a weak copy of it, and lock()
// fails once the presenter is gone.
WindowPublisherPresenter::WindowPublisherPresenter(std::vector<std::string> cohorts)
    : m_Cohorts(std::move(cohorts)), m_Self(std::make_shared<WindowPublisherPresenter*>(this)) {}

// Disarms every piece before the overlay goes, so tearing down the presenter neither runs a
// pending answer nor asks for the banner again.
WindowPublisherPresenter::~WindowPublisherPresenter() {
    Canvas* overlay = m_Canvas;
    if (!overlay) return;
    for (PublisherPanel* piece : overlay->gameObject()->GetComponentsInChildren<PublisherPanel>(true)) piece->Disarm();
    Hide(overlay->gameObject());
}

Canvas* WindowPublisherPresenter::canvas() const { return m_Canvas; }

GameObject& WindowPublisherPresenter::Overlay() {
    if (Canvas* existing = m_Canvas) return *existing->gameObject();
    GameObject* object = GameObject::Create(c_CanvasName);
    auto* overlay = object->AddComponent<Canvas>();
    overlay->SetSortingOrder(c_SortingOrder);
    // The banner stays for the whole run: when a scene change takes the canvas, it comes back next frame.
    object->AddComponent<PublisherPanel>()->Arm([self = std::weak_ptr(m_Self)] {
        // Posted because the canvas is still being destroyed at this point. The conditions are
        // tested on delivery, since the presenter may be gone or a new banner built by then.
        PublisherCallbacks::Post([self] {
            if (auto presenter = self.lock())
                if (WindowPublisherPresenter& p = **presenter; p.m_BannerWanted && !p.m_Banner) p.BuildBanner();
        });
    });
    m_Canvas = overlay;
    return *object;
}

void WindowPublisherPresenter::ShowInterstitial(std::function<void()> onClosed) {
    // The lost handler and the close button both hold copies of report; sharing the callback lets
    // them all refer to one function object. The test in report allows an empty onClosed.
    auto done = std::make_shared<std::function<void()>>(std::move(onClosed));
    auto report = [done] {
        if (*done) (*done)();
    };
    PublisherPanel& panel = OpenPanel(Overlay(), "Interstitial", c_AdBackground);
    panel.Arm(report);
    Button* close = BuildAd(panel, "Ad", [&panel, report] { panel.Close(report); });
    // Locked until the countdown ends, when Countdown makes it usable through the pointer BuildAd
    // registered.
    close->SetInteractable(false);
    panel.StartCoroutine(panel.Countdown(c_InterstitialSeconds, "Close in ", ""));
}

void WindowPublisherPresenter::ShowRewardedVideo(std::function<void(bool)> onClosed) {
    auto done = std::make_shared<std::function<void(bool)>>(std::move(onClosed));
    auto report = [done](bool watched) {
        if (*done) (*done)(watched);
    };
    PublisherPanel& panel = OpenPanel(Overlay(), "RewardedVideo", c_AdBackground);
    panel.Arm([report] { report(false); });
    // Close works from the start. The countdown state is read at the tap: closing early reports
    // false, closing after the end reports true. Losing the panel reports false in either case.
    BuildAd(panel, "Rewarded video",
            [&panel, report] { panel.Close([report, watched = panel.countdownEnded()] { report(watched); }); });
    panel.StartCoroutine(panel.Countdown(c_RewardedVideoSeconds, "Reward in ", "Reward earned"));
}

void WindowPublisherPresenter::ShowBonusMoment(std::function<void(bool)> onEnded) {
    auto done = std::make_shared<std::function<void(bool)>>(std::move(onEnded));
    auto report = [done](bool granted) {
        if (*done) (*done)(granted);
    };
    PublisherPanel& panel = OpenPanel(Overlay(), "BonusMoment", c_Backdrop);
    panel.Arm([report] { report(false); });
    GameObject& object = *panel.gameObject();
    AddText(Place(object, "Title", {0.5f, 0.5f}, {0, 200}, {900, 200}), Text(c_BonusTitleKey), 120);
    Label* countdown = AddText(Place(object, "Countdown", {0.5f, 0.5f}, {0, 0}, {900, 160}), "", 100);
    panel.SetCountdown(countdown, nullptr);
    // Closed from the main loop, not from inside the countdown that hiding the panel would stop.
    auto close = [self = Ref<PublisherPanel>(&panel), report] {
        PublisherCallbacks::Post([self, report] {
            if (PublisherPanel* ended = self) ended->Close([report] { report(true); });
        });
    };
    panel.StartCoroutine(panel.Countdown(c_BonusMomentSeconds, "", Text(c_BonusGrantedKey), close));
}

// Finds the close button of an ad whose countdown has ended, or null. Panels without a registered
// button, such as dialogs and the bonus moment, are passed over.
Button* WindowPublisherPresenter::FinishedAdClose() const {
    const Canvas* overlay = m_Canvas;
    if (!overlay) return nullptr;
    for (PublisherPanel* panel : overlay->gameObject()->GetComponentsInChildren<PublisherPanel>())
        if (Button* close = panel->unlocks(); close && panel->countdownEnded() && close->isActiveAndEnabled())
            return close;
    return nullptr;
}

void WindowPublisherPresenter::ShowBanner() {
    // Remembered beyond this call: the overlay's lost handler reads it to decide whether to
    // rebuild the banner.
    m_BannerWanted = true;
    if (!m_Banner) BuildBanner();
}

void WindowPublisherPresenter::BuildBanner() {
    // Overlay() makes a new canvas if the old one is gone and arms it again, so the banner also
    // survives the next loss.
    RectTransform* rect = AddRect(Overlay(), "Banner");
    // Anchored to both bottom corners, so it spans the full width and is c_BannerHeight high.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, c_BannerHeight});
    AddImage(rect, c_BannerColor);
    AddText(Stretch(*rect->gameObject(), "Caption"), "Banner ad placeholder", 44, Color::black);
    // Under every panel: an ad covers the banner too.
    rect->transform()->SetAsFirstSibling();
    m_Banner = rect->gameObject();
}

void WindowPublisherPresenter::ShowCrossPromo() {
    // A second call while one is shown adds nothing. Unlike the banner, it is not rebuilt after
    // the canvas is lost.
    if (m_CrossPromo) return;
    RectTransform* rect = Place(Overlay(), "CrossPromo", {0, 0.72f}, {30, 0}, {260, 260});
    AddImage(rect, c_CrossPromoColor);
    AddText(Stretch(*rect->gameObject(), "Caption"), "More games", 44);
    rect->transform()->SetAsFirstSibling();
    m_CrossPromo = rect->gameObject();
}

void WindowPublisherPresenter::HideCrossPromo() { Hide(m_CrossPromo); }

void WindowPublisherPresenter::ShowConsentSettings(std::function<void()> onClosed) {
    auto done = std::make_shared<std::function<void()>>(std::move(onClosed));
    auto report = [done] {
        if (*done) (*done)();
    };
    PublisherPanel& panel = OpenPanel(Overlay(), "ConsentSettings", c_Backdrop);
    // Losing the dialog counts as closing it, so the caller is answered either way.
    panel.Arm(report);
    GameObject& box = BuildDialog(panel, "Privacy settings", 400);
    AddDialogClose(box, [&panel, report] { panel.Close(report); });
}

void WindowPublisherPresenter::ShowCohortDebugMenu(const std::optional<std::string>& currentCohort,
                                                   std::function<void(std::optional<std::string>)> onCohortChosen) {
    std::vector<std::optional<std::string>> entries(m_Cohorts.begin(), m_Cohorts.end());
    // An empty cohort name counts as no cohort, which marks the last row as current.
    const bool inCohort = currentCohort && !currentCohort->empty();
    // A current cohort missing from the list gets its own row: with A and B known and C current,
    // the rows are A, B, C and the no-cohort entry.
    if (inCohort && std::find(m_Cohorts.begin(), m_Cohorts.end(), *currentCohort) == m_Cohorts.end())
        entries.push_back(currentCohort);
    // This entry also keeps the list from being empty, so the division by its size below never
    // meets zero.
    entries.push_back(std::nullopt);

    // Must come before the size is read, because it makes sure m_Canvas is set.
    GameObject& overlay = Overlay();
    // Every row fits on the screen, however many cohorts there are.
    const float room = m_Canvas->canvasSize().y - 2 * c_ScreenMargin - c_DialogHeader - c_DialogFooter;
    // On a canvas 1920 high, room is 1500: 5 entries keep the full step of 90 with rows 80 high,
    // while 30 entries get a step of 50 and rows 40 high.
    const float step = std::min(c_MaxRowHeight + c_RowGap, room / float(entries.size()));
    // The lower bound keeps the height positive when the step is hardly more than the gap.
    const float rowHeight = std::max(step - c_RowGap, 1.0f);

    auto choose = std::make_shared<std::function<void(std::optional<std::string>)>>(std::move(onCohortChosen));
    // Not armed, because a menu lost to a scene change means no choice was made.
    PublisherPanel& panel = OpenPanel(overlay, "CohortDebugMenu", c_Backdrop);
    GameObject& box = BuildDialog(panel, "Cohort", c_DialogHeader + c_DialogFooter + step * float(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::optional<std::string>& entry = entries[i];
        const std::string name = entry ? *entry : c_NoCohort;
        const bool current = inCohort ? entry == currentCohort : !entry;
        // Rows hang from the top of the box below the header: with a step of 90 they start at
        // -150, -240, -330.
        RectTransform* row = Place(box, "Cohort " + name, {0.5f, 1}, {0, -c_DialogHeader - step * float(i)},
                                   {c_DialogWidth - 100, rowHeight});
        AddButton(row, current ? "<b>" + name + "</b>  (current)" : name, rowHeight * 0.5f,
                  current ? c_CurrentColor : c_ButtonColor, [&panel, choose, entry] {
                      // The entry is captured by value, since the list is gone by the time a row
                      // is tapped.
                      panel.Close([choose, entry] {
                          if (*choose) (*choose)(entry);
                      });
                  });
    }
    // Closes with an empty report, so dismissing the menu never calls onCohortChosen.
    AddDialogClose(box, [&panel] { panel.Close([] {}); });
}
