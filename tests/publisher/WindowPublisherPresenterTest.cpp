/*
 * Drives the presenter's overlay as a player would: open a panel, let frames run for its
 * countdown, tap a screen position and see which callback ran. Taps go through the event system,
 * so a panel that covers the game is proved by the game's own button not receiving them. Callbacks
 * are collected in counters or lists, which exposes a second call as well as a wrong value. The
 * later tests check what happens to open panels when the scene, the engine or the presenter itself
 * goes away.
 */
#include "publisher/WindowPublisherPresenter.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

/// A bare object of that name anywhere in the loaded scenes, or null.
GameObject* FindObject(const std::string& name) {
    GameObject* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject& object) {
        // Inactive objects are skipped, and since the walk is not stopped, the last active match
        // wins.
        if (object.name() == name && object.activeInHierarchy()) found = &object;
    });
    return found;
}

/// Taps the middle of the named object the way a player would: the topmost graphic there takes the tap.
bool Tap(const std::string& name) {
    GameObject* object = FindObject(name);
    // A missing object gives false, which the tests use to see that a panel is gone.
    if (!object) return false;
    // Corners 0 and 2 are opposite each other, so their midpoint is the object's centre.
    std::array<Vector2, 4> corners{};
    if (!Engine::Get().System<CanvasSystem>().GetScreenCorners(*object->GetComponent<RectTransform>(), corners))
        return false;
    // The result below says only that the object was found and its place was tapped, not that it
    // reacted: under an ad, tapping "Play" still returns true.
    EventSystem::current().Process({(corners[0] + corners[2]) * 0.5f, true, true, true});
    return true;
}

std::string TextOf(const std::string& name) {
    GameObject* object = FindObject(name);
    // Also finds a label on a child, as a button's caption usually is. The placeholder text turns
    // a missing object into a readable mismatch instead of a null access.
    Label* label = object ? object->GetComponentInChildren<Label>() : nullptr;
    return label ? label->text() : "<missing>";
}

// The game's own full-screen button under the overlay, to see what reaches the game.
class WindowPublisherPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize({1080, 1920});
        auto* game = GameObject::Create("GameCanvas")->AddComponent<Canvas>();
        GameObject* play = GameObject::Create("Play");
        play->transform()->SetParent(game->transform(), false);
        RectTransform* rect = RequireRectTransform(*play);
        // Stretched anchors with zero offsets fill the window, so a tap on "Play" lands in its
        // middle, at (540, 960).
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        // Gives the button a graphic, without which a tap would have nothing to hit.
        play->AddComponent<Image>();
        play->AddComponent<Button>()->onClick.SubscribeForever([this] { ++m_GameClicks; });
    }
    // The screen size is global and outlives the fixture, so it is put back for the tests that
    // follow.
    void TearDown() override { Screen::SetSize({540, 960}); }

    void WaitSeconds(float seconds) { m_Engine.RunFrames(int(seconds * 60)); }

    Engine m_Engine;
    // Declared after the engine, so it is destroyed while the engine is still there.
    WindowPublisherPresenter m_Presenter{{"LD_1", "AdOnFinish"}};
    int m_GameClicks = 0;
};

TEST_F(WindowPublisherPresenterTest, AnInterstitialClosesOnceAfterItsCountdownEvenWhenTheGameIsPaused) {
    // With the time scale at zero, scaled time stands still, so the countdown has to run on
    // unscaled time.
    Time::SetTimeScale(0);
    int closed = 0;
    m_Presenter.ShowInterstitial([&] { ++closed; });
    ASSERT_NE(m_Presenter.canvas(), nullptr);
    EXPECT_EQ(m_Presenter.canvas()->sortingOrder(), WindowPublisherPresenter::c_SortingOrder);
    EXPECT_EQ(TextOf("Countdown"), "Close in 3 s");

    WaitSeconds(1.5f);
    // 1.5 seconds remain and the label shows 2: the rest is rounded up, so it does not reach 0
    // before the ad can be closed.
    EXPECT_EQ(TextOf("Countdown"), "Close in 2 s");
    WaitSeconds(1);
    // At 2.5 seconds the button is already there, but a tap on it must do nothing yet.
    EXPECT_TRUE(Tap("Close"));
    EXPECT_TRUE(Tap("Play"));
    EXPECT_EQ(closed, 0) << "not before the countdown ends";
    EXPECT_EQ(m_GameClicks, 0) << "the ad covers the game";

    WaitSeconds(1);
    EXPECT_TRUE(Tap("Close"));
    EXPECT_EQ(closed, 1);
    // No frame runs between the two taps, so the closed panel must stop being found immediately,
    // not at the end of a frame.
    EXPECT_FALSE(Tap("Close")) << "the panel is gone at once";
    EXPECT_TRUE(Tap("Play"));
    EXPECT_EQ(m_GameClicks, 1);
    WaitSeconds(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(WindowPublisherPresenterTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* what;
        float watchSeconds;
        bool watched;
    };
    // Unlike the interstitial, the video can be closed during its countdown; it then reports false
    // instead of ignoring the tap.
    const Case cases[] = {
        {"closed early", 2, false},
        {"closed after the countdown", 5.5f, true},
    };
    for (const Case& c : cases) {
        std::vector<bool> reports;
        m_Presenter.ShowRewardedVideo([&](bool watched) { reports.push_back(watched); });
        WaitSeconds(c.watchSeconds);
        EXPECT_TRUE(Tap("Close")) << c.what;
        WaitSeconds(1);
        EXPECT_EQ(reports, std::vector<bool>{c.watched}) << c.what;
    }
}

TEST_F(WindowPublisherPresenterTest, TheBonusMomentCountsDownCoversTheGameAndGrantsOnceByItself) {
    // The brackets prove that the title went through the translator. It is set before the moment
    // is shown, since the text is read right afterwards.
    m_Presenter.SetTranslator([](const std::string& key) { return "[" + key + "]"; });
    std::vector<bool> reports;
    m_Presenter.ShowBonusMoment([&](bool granted) { reports.push_back(granted); });
    EXPECT_EQ(TextOf("Title"), "[UI_BonusMoment]");
    EXPECT_EQ(TextOf("Countdown"), "3 s");
    EXPECT_EQ(FindObject("Close"), nullptr) << "nothing to close: it is a moment of the game, not an ad";
    EXPECT_EQ(m_Presenter.FinishedAdClose(), nullptr);
    EXPECT_TRUE(Tap("Play"));
    EXPECT_EQ(m_GameClicks, 0) << "the moment covers the game";
    WaitSeconds(2);
    EXPECT_TRUE(reports.empty());
    // Brings the total to 3.5 seconds, past the three-second countdown, with no tap needed.
    WaitSeconds(1.5f);
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(FindObject("BonusMoment"), nullptr);
    WaitSeconds(2);
    EXPECT_EQ(reports, std::vector<bool>{true}) << "granted once";
}

TEST_F(WindowPublisherPresenterTest, TheCohortMenuReturnsThePickedCohortAndNothingWhenDismissed) {
    struct Case {
        const char* tap;
        // The outer optional says whether the callback runs at all, the inner one which cohort it
        // gets, where empty means the player chose none. Dismissing the menu and choosing "none"
        // would otherwise look the same.
        std::optional<std::optional<std::string>> chosen;  // outer none: no call
    };
    const Case cases[] = {
        {"Cohort LD_1", std::optional<std::string>("LD_1")},
        {"Cohort none", std::optional<std::string>()},
        {"Close", std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<std::optional<std::string>> chosen;
        m_Presenter.ShowCohortDebugMenu("AdOnFinish",
                                        [&](std::optional<std::string> cohort) { chosen.push_back(cohort); });
        // Only the current cohort's row carries the mark; the other row is compared whole to show
        // that it has none.
        EXPECT_NE(TextOf("Cohort AdOnFinish").find("(current)"), std::string::npos) << c.tap;
        EXPECT_EQ(TextOf("Cohort LD_1"), "LD_1") << c.tap;
        EXPECT_TRUE(Tap(c.tap)) << c.tap;
        WaitSeconds(1);
        EXPECT_EQ(FindObject("Cohort LD_1"), nullptr) << c.tap << ": the menu closes";
        if (c.chosen)
            EXPECT_EQ(chosen, std::vector{*c.chosen}) << c.tap;
        else
            EXPECT_TRUE(chosen.empty()) << c.tap;
    }

    // The player's cohort is listed even when the menu was not told of it; no cohort marks "none".
    m_Presenter.ShowCohortDebugMenu("LD_9", [](std::optional<std::string>) {});
    EXPECT_NE(TextOf("Cohort LD_9").find("(current)"), std::string::npos);
    // Closed first, so the lookup of "Cohort none" below meets only the next menu's rows.
    EXPECT_TRUE(Tap("Close"));
    m_Presenter.ShowCohortDebugMenu(std::nullopt, [](std::optional<std::string>) {});
    EXPECT_NE(TextOf("Cohort none").find("(current)"), std::string::npos);
}

TEST_F(WindowPublisherPresenterTest, ASceneChangeClosesWhatWasOpenOnceAndTheOverlayComesBack) {
    m_Engine.RegisterScene(0, "Next", [] {});
    int interstitials = 0, consents = 0;
    std::vector<bool> rewarded;
    m_Presenter.ShowBanner();
    // Several panels are open at once, and the scene change has to answer each of them exactly
    // once.
    m_Presenter.ShowInterstitial([&] { ++interstitials; });
    m_Presenter.ShowRewardedVideo([&](bool watched) { rewarded.push_back(watched); });
    m_Presenter.ShowConsentSettings([&] { ++consents; });
    m_Presenter.ShowCrossPromo();
    WaitSeconds(4);  // the interstitial could be closed, the video not yet watched

    m_Engine.LoadScene(0);
    WaitSeconds(1);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    EXPECT_EQ(consents, 1);
    ASSERT_NE(m_Presenter.canvas(), nullptr) << "the banner brought the canvas back";
    EXPECT_NE(FindObject("Banner"), nullptr);
    EXPECT_EQ(FindObject("CrossPromo"), nullptr) << "it belonged to the menu that was replaced";

    // The same presenter must still work in the new scene. The count goes from 1 to 2, so the
    // first interstitial's callback has not run again.
    m_Presenter.ShowInterstitial([&] { ++interstitials; });
    WaitSeconds(3.5f);
    EXPECT_TRUE(Tap("Close"));
    EXPECT_EQ(interstitials, 2);
}

TEST_F(WindowPublisherPresenterTest, TheBannerAndCrossPromotionStayUnderPanels) {
    // Opened first, yet it must end up as the last child, above the banner and the promotion added
    // after it.
    m_Presenter.ShowConsentSettings([] {});
    m_Presenter.ShowBanner();
    // Asking again for something already shown must not add another: one banner, one promotion and
    // the consent panel make three children.
    m_Presenter.ShowBanner();
    m_Presenter.ShowCrossPromo();
    m_Presenter.ShowCrossPromo();
    EXPECT_EQ(m_Presenter.canvas()->gameObject()->children().size(), 3u) << "each shown once";
    EXPECT_EQ(m_Presenter.canvas()->gameObject()->children().back()->name(), "ConsentSettings");
    EXPECT_TRUE(Tap("Close"));
    m_Presenter.HideCrossPromo();
    WaitSeconds(0.1f);
    EXPECT_EQ(FindObject("CrossPromo"), nullptr);
    EXPECT_NE(FindObject("Banner"), nullptr);
}

TEST(WindowPublisherPresenterLifetimeTest, ThePresenterOutlivesEnginesAndLeavesSilently) {
    Screen::SetSize({1080, 1920});
    // Created before any engine exists and kept across two of them, so it cannot hold on to
    // objects of a particular engine.
    WindowPublisherPresenter presenter({"LD_1"});
    std::vector<bool> rewarded;
    {
        Engine engine;
        presenter.ShowRewardedVideo([&](bool watched) { rewarded.push_back(watched); });
    }
    EXPECT_EQ(rewarded, std::vector<bool>{false}) << "the engine's end closes the video";
    // The canvas belonged to the engine that ended, so the presenter must report null rather than
    // a stale pointer.
    EXPECT_EQ(presenter.canvas(), nullptr);

    Engine engine;
    int closed = 0;
    {
        // Destroyed with its interstitial still open while the engine runs on. Its panel must go
        // without calling back, and the other presenter's banner must stay.
        WindowPublisherPresenter leaving({});
        leaving.ShowInterstitial([&] { ++closed; });
        presenter.ShowBanner();
    }
    engine.RunFrames(2);
    EXPECT_EQ(closed, 0) << "whoever drops the presenter owns what waited on it";
    EXPECT_EQ(FindObject("Interstitial"), nullptr);
    EXPECT_NE(FindObject("Banner"), nullptr);
    // There is no fixture here to restore the global screen size, so the test does it itself.
    Screen::SetSize({540, 960});
}

}  // namespace
