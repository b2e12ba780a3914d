/*
 * Drives the menus around a race: the main menu with its unlock bar, the upgrade menu of another
 * cohort, the start screen with its swinging arrow, and the progress bar. The tests start the
 * shipped screens for a cohort, call the views' handlers or feed the pointer, and let time pass
 * through Seconds or SecondsUntil before reading widgets, the phase or the analytics. The phase
 * decides which views are up, so most checks follow a phase change. Launches are observed through
 * the analytics records that Pushes picks out.
 */
#include <gtest/gtest.h>

#include "game/presentation/ZoningManager.h"
#include "game/ui/IncrementalMainMenuView.h"
#include "game/ui/MainMenuView.h"
#include "game/ui/ProgressionView.h"
#include "game/ui/ScreenScene.h"
#include "game/ui/StartView.h"
#include "game/ui/UnlockProgressionUI.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Quat.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "publisher/LocalPublisherBackend.h"

namespace {
/// The shipped main menu, start screen and progress bar over the flow managers.
class MenuViewsTest : public ScreenScene {
protected:
    // Counts 60 frames to the second and rounds to the nearest whole frame, as cutting off could
    // lose one when the product lands just under: 0.7 s runs 42 frames.
    void Seconds(float seconds) { m_Engine->RunFrames(int(seconds * 60 + 0.5f)); }
    // Gives the properties of the recorded launches in the order they were logged; a record
    // without a name is passed over.
    std::vector<nlohmann::json> Pushes() const {
        std::vector<nlohmann::json> pushes;
        for (const nlohmann::json& record : Analytics())
            if (record.value("name", "") == "PinballPush") pushes.push_back(record["props"]);
        return pushes;
    }
};

TEST_F(MenuViewsTest, TheUnlockBarShowsItsShareAndAStartedBarNeverThinnerThanItsMinimum) {
    StartWithScreens();
    UnlockProgressionUI& bar = *MainMenuView::Instance()->m_ProgressionUI;
    const float width = bar.m_BarTransform->rect().width;
    // Makes sure a tenth of the bar is wider than the minimum, so the 1 of 10 case below measures
    // the real share and not the minimum.
    ASSERT_GT(width, 10 * bar.m_MinBarWidth);
    struct Case {
        int wins, required;
        float fillWidth;
        const char* percent;
    };
    // 1 of 50 is a share of 0.02 and gets the minimum width, while no wins at all stay at width 0.
    // With 0 required there is nothing to divide by, and the bar shows empty at "0%".
    for (const Case& c : {Case{9, 10, 0.9f * width, "90%"}, Case{0, 10, 0, "0%"}, Case{1, 10, 0.1f * width, "10%"},
                          Case{1, 50, bar.m_MinBarWidth, "2%"}, Case{10, 10, width, "100%"}, Case{3, 0, 0, "0%"}}) {
        SCOPED_TRACE(testing::Message() << c.wins << " of " << c.required);
        // Passing the same count as old and new shows the result at once, so the widths can be
        // read without running frames.
        bar.UpdateDisplay(c.wins, c.wins, c.required, nullptr, 12, nullptr);
        EXPECT_NEAR(bar.m_FillTransform->rect().width, c.fillWidth, 0.01f);
        EXPECT_EQ(bar.m_Count->text(), c.percent);
        // A requirement of 0 counts as in progress although 3 wins are not fewer than 0.
        EXPECT_EQ(bar.m_InProgressFill->enabled(), c.wins < c.required || c.required == 0);
        EXPECT_EQ(bar.m_CompletedFill->enabled(), !bar.m_InProgressFill->enabled());
    }
}

TEST_F(MenuViewsTest, TheUnlockBarFillsAfterAWinAndAnnouncesAnUnlockBeforeItsEnd) {
    StartWithScreens();
    UnlockProgressionUI& bar = *MainMenuView::Instance()->m_ProgressionUI;
    std::vector<std::string> events;
    Subscription filled = bar.m_OnFilled.Subscribe([&] { events.push_back("filled"); });
    Subscription completed = bar.m_OnAnimationCompleted.Subscribe([&] { events.push_back("completed"); });

    bar.UpdateDisplay(4, 4, 10, nullptr, 12, nullptr);
    Seconds(3);
    EXPECT_TRUE(events.empty()) << "equal counts show without animation";

    // With 4.7 wins reached after 1 s, the delay takes 0.3 s and the fifth win is full at 1.3 s.
    // The checks at 1.5 s and 2.3 s therefore fall in the hold and after its end.
    bar.UpdateDisplay(4, 5, 10, nullptr, 12, nullptr);
    Seconds(1);  // the delay, then a win a second: 4.7 wins count as 4
    EXPECT_EQ(bar.m_Count->text(), "40%");
    Seconds(0.5f);
    EXPECT_EQ(bar.m_Count->text(), "50%");
    EXPECT_TRUE(events.empty()) << "the full count holds a moment";
    Seconds(0.8f);
    EXPECT_EQ(events, std::vector<std::string>{"completed"});

    events.clear();
    // The last win reaches the requirement, so "filled" comes first and the bar moves on to the
    // next theme, whose requirement is the 12 passed here. "completed" follows between 2.2 s and
    // 3.2 s.
    bar.UpdateDisplay(9, 10, 10, nullptr, 12, nullptr);
    Seconds(2.2f);
    EXPECT_EQ(events, std::vector<std::string>{"filled"});
    EXPECT_NEAR(bar.m_FillTransform->rect().width, 0, 0.01f) << "the next theme's bar starts empty";
    EXPECT_EQ(bar.m_RequiredDisplay->text(), "12");
    Seconds(1);
    EXPECT_EQ(events, (std::vector<std::string>{"filled", "completed"}));
}

// Play is held back while the bar has a new win to show. The test raises the bar's completion
// event by hand instead of waiting for the fill, so only the menu's reaction is checked here.
TEST_F(MenuViewsTest, TheMainMenuShowsTheLevelAndOffersPlayOnlyOnceTheBarHasFilled) {
    StartWithScreens();
    MainMenuView& menu = *MainMenuView::Instance();
    EXPECT_EQ(menu.m_LevelText->text(), " 1") << "no localisation table in this scene";
    EXPECT_TRUE(Active(menu.m_PlayBtn));
    auto* zoning = GameObject::Create("ZoningManager")->AddComponent<ZoningManager>();
    zoning->IncrementZoningWins();  // a race won: the bar has a step to fill
    zoning->CheckZoningUnlock();
    menu.Show(1);
    EXPECT_FALSE(Active(menu.m_PlayBtn));
    menu.m_ProgressionUI->m_OnAnimationCompleted.Invoke();
    EXPECT_TRUE(Active(menu.m_PlayBtn));
    menu.Show(1);  // back from the shop: the fill was seen, nothing is replayed
    EXPECT_TRUE(Active(menu.m_PlayBtn));
    menu.OnPlayButton();
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::GAME);
    EXPECT_TRUE(ProgressionView::Instance()->Visible());
    EXPECT_FALSE(menu.Visible());
}

TEST_F(MenuViewsTest, EachCohortGetsItsOwnMainMenuAndTheRaceHidesBoth) {
    struct Case {
        std::optional<std::string> cohort;
        bool upgrades;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{"Incremental1", true}}) {
        SCOPED_TRACE(c.cohort.value_or("none"));
        StartWithScreens(c.cohort);
        MainMenuView& classic = *MainMenuView::Instance();
        IncrementalMainMenuView& upgrade = *IncrementalMainMenuView::Instance();
        EXPECT_EQ(classic.Visible(), !c.upgrades);
        EXPECT_EQ(upgrade.Visible(), c.upgrades);
        Seconds(1);
        // The hidden menu never takes the taps meant for the shown one.
        EXPECT_EQ(classic.m_Group->blocksRaycasts(), !c.upgrades);
        EXPECT_EQ(upgrade.m_Group->blocksRaycasts(), c.upgrades);
        // Each menu has its own level label and play button, so the cohort also picks which ones
        // are read and pressed.
        EXPECT_EQ((c.upgrades ? upgrade.m_LevelText : classic.m_LevelText)->text(), " 1");
        (c.upgrades ? upgrade.m_PlayBtn : classic.m_PlayBtn)->GetComponent<Button>()->onClick.Invoke();
        EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::GAME);
        EXPECT_FALSE(classic.Visible());
        EXPECT_FALSE(upgrade.Visible());
    }
}

TEST_F(MenuViewsTest, TheArrowsAngleFromTheBottomGivesTheTier) {
    StartWithScreens("PinballStart");
    StartView& view = *StartView::Instance();
    // Taken from the shipped layout, so the angles below count from wherever the bottom mark is
    // placed.
    const float bottom = view.m_BottomRotation->localEulerAngles().z;
    struct Case {
        float fromBottom;
        int tier;
    };
    // The pairs sit closely around the tier limits: between 11 and 13, 34 and 36, and 69 and 71
    // degrees. The case of -11 shows that a small swing to the other side of the bottom is still
    // tier 0.
    for (const Case& c : {Case{0, 0}, Case{11, 0}, Case{13, 1}, Case{34, 1}, Case{36, 2}, Case{69, 2}, Case{71, 3},
                          Case{120, 3}, Case{-11, 0}}) {
        SCOPED_TRACE(c.fromBottom);
        view.m_Arrow->SetLocalRotation(Quat::Euler(0, 0, bottom + c.fromBottom));
        EXPECT_EQ(view.GetTier(), c.tier);
    }
}

TEST_F(MenuViewsTest, ATapStopsTheArrowAndLaunchesWithItsTierAfterThePause) {
    StartWithScreens("PinballStart");
    GeneralManager::Instance()->PlayGame();
    ASSERT_EQ(Fsm().CurrentPhase(), GamePhase::START);
    StartView& view = *StartView::Instance();
    EXPECT_TRUE(view.Visible());
    EXPECT_TRUE(ProgressionView::Instance()->Visible());
    // Waits at most 3 s for the arrow to swing into tier 0; a negative result means it did not get
    // there. The tap then comes at a known tier, which the wording and the logged push both depend
    // on.
    ASSERT_TRUE(SecondsUntil([&] { return view.GetTier() == 0; }, 3) >= 0);
    view.OnPlayButton();
    m_Engine->RunFrames(2);
    EXPECT_EQ(view.m_Wording->text(), "PERFECT!");
    EXPECT_TRUE(Active(view.m_Wording));
    EXPECT_FALSE(Active(view.m_RVButton));
    const Quaternion stopped = view.m_Arrow->localRotation();
    Seconds(0.7f);
    EXPECT_EQ(view.m_Arrow->localRotation(), stopped);
    EXPECT_TRUE(Pushes().empty()) << "the launch waits";
    // The pause is bracketed: nothing is logged 0.7 s after the stop, and the push is there 0.2 s
    // later.
    Seconds(0.2f);
    EXPECT_EQ(Pushes(), std::vector<nlohmann::json>{(nlohmann::json{{"Level", "001"}, {"Tier", 0}})});
}

TEST_F(MenuViewsTest, StoppedOnReleaseTheArrowWaitsForAPressOfItsOwn) {
    StartWithScreens("PinballStart");
    StartView& view = *StartView::Instance();
    // In this mode a release stops the arrow. The pointer goes down before the start phase begins,
    // so the first release belongs to the tap on PLAY and must not count.
    view.PollInputUp = true;
    Input& input = Engine::Get().System<Input>();
    input.FeedPointer(true, 10, 10);  // the tap on PLAY
    m_Engine->RunFrames(1);
    GeneralManager::Instance()->PlayGame();
    ASSERT_EQ(Fsm().CurrentPhase(), GamePhase::START);
    input.FeedPointer(false, 10, 10);  // … released on the start screen
    Seconds(0.2f);
    // Two readings 0.2 s apart tell a moving arrow from a stopped one; the same comparison is made
    // again after the second tap.
    const Quaternion swinging = view.m_Arrow->localRotation();
    Seconds(0.2f);
    EXPECT_NE(view.m_Arrow->localRotation(), swinging) << "the arrow swings on";
    // Press and release each get a frame of their own, so the view can see the one before the
    // other.
    input.FeedPointer(true, 10, 10);
    m_Engine->RunFrames(1);
    input.FeedPointer(false, 10, 10);
    m_Engine->RunFrames(1);
    const Quaternion stopped = view.m_Arrow->localRotation();
    Seconds(0.2f);
    EXPECT_EQ(view.m_Arrow->localRotation(), stopped);
}

TEST_F(MenuViewsTest, AResetDuringTheStartTakesItsScreensDownAndLaunchesNothing) {
    StartWithScreens("PinballStart");
    GeneralManager::Instance()->PlayGame();
    ASSERT_EQ(Fsm().CurrentPhase(), GamePhase::START);
    Fsm().ChangePhase(GamePhase::RESET);
    EXPECT_FALSE(StartView::Instance()->Visible());
    EXPECT_FALSE(ProgressionView::Instance()->Visible());
    StartView::Instance()->OnPlayButton();  // a tap the swing would have taken
    // Two seconds are well past the pause before a launch, so one still pending would have come by
    // now. The reset has meanwhile led on to the main menu.
    Seconds(2);
    EXPECT_EQ(Fsm().CurrentPhase(), GamePhase::MAIN_MENU);
}

TEST_F(MenuViewsTest, AWatchedVideoGivesASuperStartAndAFailedOneLetsThePlayerTapAgain) {
    StartWithScreens("PinballStart");
    auto presenter = std::make_unique<HoldingPresenter>();
    // The reference is taken before the presenter is moved into the backend, which owns it from
    // then on; the test uses it to answer the videos.
    HoldingPresenter& videos = *presenter;
    static_cast<LocalPublisherBackend&>(PublisherSdk::Backend()).SetPresenter(std::move(presenter));
    GeneralManager::Instance()->PlayGame();
    StartView& view = *StartView::Instance();
    Seconds(0.5f);
    view.OnRVButton();
    EXPECT_FALSE(Active(view.m_ArrowInputTrigger));
    ASSERT_TRUE(videos.video);
    // The pending answer is taken out before it is called, so it can be given only once and the
    // next video has to bring its own. False stands for a failed video, true for a watched one.
    std::exchange(videos.video, nullptr)(false);
    m_Engine->RunFrames(1);  // the publisher answers on the next frame
    EXPECT_TRUE(Active(view.m_ArrowInputTrigger)) << "a failed video gives the tap back";
    Seconds(0.5f);
    view.OnRVButton();
    std::exchange(videos.video, nullptr)(true);
    m_Engine->RunFrames(2);
    EXPECT_EQ(view.m_Wording->text(), "SUPER\nSTART!");
    EXPECT_FALSE(view.m_Arrow->parent()->gameObject()->activeSelf()) << "the gauge goes";
    Seconds(1);
    // The super start logs tier 0, the same tier as a perfect stop, wherever the arrow was when
    // the video was asked for.
    EXPECT_EQ(Pushes(), std::vector<nlohmann::json>{(nlohmann::json{{"Level", "001"}, {"Tier", 0}})});
}

TEST_F(MenuViewsTest, TheProgressBarClampsToTheFinishAndFillsWhenTheFinishIsUnusable) {
    StartWithScreens();
    Fsm().ChangePhase(GamePhase::GAME);
    ProgressionView& view = *ProgressionView::Instance();
    EXPECT_EQ(view.m_ActualLevelText->text(), "1");
    EXPECT_EQ(view.m_NextLevelText->text(), "2");
    // 150 of 100 would be 1.5 and is held at 1. The slider is read after 0.3 s here and below,
    // where 25 of 100 brings it back down to 0.25.
    view.UpdateProgression(150, 100);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(view.m_ProgressionSlider->value(), 1);
    view.UpdateProgression(25, 100);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(view.m_ProgressionSlider->value(), 0.25f);
    // Set up just before the call with a finish of 0, so that the single error counted comes from
    // that call.
    LogCapture capture;
    view.UpdateProgression(10, 0);
    EXPECT_EQ(capture.Count(LogLevel::Error, "_maxProgression must be > 0."), 1);
    EXPECT_FLOAT_EQ(view.m_ProgressionBar->fillAmount(), 1);
}

TEST_F(MenuViewsTest, InTheEliminationRaceTheBarNamesTheRacerAboutToDropOut) {
    StartWithScreens("EliminationRace");
    Fsm().ChangePhase(GamePhase::GAME);
    ProgressionView& view = *ProgressionView::Instance();
    EXPECT_TRUE(Active(view.m_EliminationTips));
    PlayerManager& roster = *PlayerManager::Instance();
    // Round 1 of 3: four racers, the fourth drops out; when it is gone, the next ranks behind it are asked.
    for (size_t i = 0; i < roster.Players().size(); ++i) roster.Players()[i]->Rank = int(i) + 1;
    PlayerController* last = roster.Players()[3];
    last->Pseudo = "Bolt";
    // The colour ends up in the label's markup as hex digits with alpha last, so red at full alpha
    // reads FF0000FF.
    last->Color = Color{1, 0, 0, 1};
    view.UpdateProgression(10, 100);
    EXPECT_EQ(view.m_EliminationText->text(), "<color=#FF0000FF>Bolt</color> will be eliminated");
    last->gameObject()->SetActive(false);
    last->Rank = 5;
    PlayerController* third = roster.Players()[2];
    third->Pseudo = "Ziggy";
    third->Color = Color{0, 0, 1, 1};
    // Now rank 4 has no racer and rank 5 an inactive one, so the search has to go on to rank 6
    // before it finds Ziggy.
    third->Rank = 6;
    view.UpdateProgression(20, 100);
    EXPECT_EQ(view.m_EliminationText->text(), "<color=#0000FFFF>Ziggy</color> will be eliminated");
}

// The counterpart of the test above: the same phase change without the elimination cohort leaves
// the tips inactive.
TEST_F(MenuViewsTest, OutsideTheEliminationRaceTheBarHasNoEliminationTips) {
    StartWithScreens();
    Fsm().ChangePhase(GamePhase::GAME);
    EXPECT_FALSE(Active(ProgressionView::Instance()->m_EliminationTips));
}
}  // namespace
