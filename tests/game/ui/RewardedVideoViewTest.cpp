/*
 * Drives the rewarded video offer to each of its ends: countdown run out, video watched or failed,
 * no video to be had, and a phase reset. SetUp gives the local publisher a presenter that holds
 * the video's result callback, so a test decides when and how the video closes. Init hands the
 * panel two callbacks that only count, which lets the tests check that one offer never yields two
 * outcomes.
 */
#include "game/ui/RewardedVideoView.h"

#include <gtest/gtest.h>

#include "game/ui/ScreenScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "publisher/LocalPublisherBackend.h"
#include "support/RecordingPresenter.h"

namespace {
/// The shipped offer panel (5 s countdown, 1 s at "0"), offered by a test with counted outcomes.
class RewardedVideoViewTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        StartWithScreens();
        auto presenter = std::make_unique<RecordingPresenter>(m_Log);
        presenter->holdRewardedVideo = true;
        // The raw pointer is taken before ownership moves into the backend, so it is good only
        // while that backend and presenter stay installed.
        m_Presenter = presenter.get();
        static_cast<LocalPublisherBackend&>(PublisherSdk::Backend()).SetPresenter(std::move(presenter));
        m_Offer = RewardedVideoView::Instance();
        m_Offer->Init([this] { ++m_Watched; }, [this] { ++m_Skipped; });
    }
    // Adding a half rounds to the nearest frame at 60 per second, so a product just under 12 for
    // 0.2 s still runs 12 frames.
    void Seconds(float seconds) { m_Engine->RunFrames(int(seconds * 60 + 0.5f)); }

    RecordingPresenter* m_Presenter = nullptr;
    RewardedVideoView* m_Offer = nullptr;
    int m_Watched = 0, m_Skipped = 0;
};

TEST_F(RewardedVideoViewTest, TheCountdownRunsOutIntoTheSkipOnce) {
    m_Offer->Show(0.3f);
    Seconds(0.2f);
    EXPECT_FALSE(m_Offer->Visible()) << "after its delay";
    Seconds(0.5f);
    EXPECT_TRUE(m_Offer->Visible());
    EXPECT_EQ(m_Offer->m_Countdown->text(), "5");
    // This makes 2.7 s since Show, about 2.4 s since the panel appeared: two whole seconds are
    // gone and 5 has become 3.
    Seconds(2);
    EXPECT_EQ(m_Offer->m_Countdown->text(), "3");
    // Showing it again restarts the countdown.
    m_Offer->Show();
    Seconds(0.1f);
    EXPECT_EQ(m_Offer->m_Countdown->text(), "5");
    // 5.6 s after the restart lies between the end of the 5 s count and the end of the extra
    // second at "0"; one more second passes both.
    Seconds(5.5f);
    EXPECT_EQ(m_Offer->m_Countdown->text(), "0");
    EXPECT_EQ(m_Skipped, 0) << "it lingers at 0 first";
    Seconds(1);
    EXPECT_EQ(m_Skipped, 1);
    EXPECT_FALSE(m_Offer->Visible());
    m_Offer->OnContinue();
    EXPECT_EQ(m_Skipped, 1) << "one outcome per offer";
    EXPECT_EQ(m_Watched, 0);
}

TEST_F(RewardedVideoViewTest, AVideoHoldsTheCountdownAndItsResultDecidesAlone) {
    struct Case {
        bool watched;
        int watchedCount, skippedCount;  // at the end of the held video, and after the countdown resumed
    };
    for (const Case& c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        SCOPED_TRACE(c.watched);
        // Both passes share one panel, so the counters and the callbacks start afresh for the
        // second.
        m_Watched = m_Skipped = 0;
        m_Offer->Init([this] { ++m_Watched; }, [this] { ++m_Skipped; });
        m_Offer->Show();
        // Four of the five seconds pass before the click, which leaves one on the countdown to
        // resume with.
        Seconds(4);
        m_Offer->OnRVClick();
        ASSERT_TRUE(m_Presenter->heldVideo);
        Seconds(0.1f);
        EXPECT_FALSE(m_Offer->m_RVFakeButton->interactable()) << "no second video while one plays";
        // Far longer than the second left plus the one at "0", so a countdown that kept running
        // would have skipped by now.
        Seconds(20);
        EXPECT_EQ(m_Watched + m_Skipped, 0) << "the countdown cannot run out behind the video";
        // Moving the callback to a local first means that nothing the call does to heldVideo can
        // touch the function while it runs.
        auto close = std::move(m_Presenter->heldVideo);
        close(c.watched);
        Seconds(0.1f);
        EXPECT_EQ(m_Watched, c.watchedCount);
        EXPECT_EQ(m_Offer->Visible(), !c.watched);
        // A failed video leaves the offer and its countdown running: the second left, then "0".
        Seconds(2.5f);
        // 2.6 s after closing covers the remaining second and the one at "0", so the failed video
        // has turned into a skip while the watched one still counts once.
        EXPECT_EQ(m_Watched, c.watchedCount);
        EXPECT_EQ(m_Skipped, c.skippedCount);
    }
}

TEST_F(RewardedVideoViewTest, WithoutAVideoNoOfferShowsAndTheSkipPathApplies) {
    LocalPublisherSettings settings;
    settings.rewardedVideo = RewardedVideoAvailability::Unavailable;
    settings.dataFolder = m_Data.path();
    // From here m_Presenter belongs to a backend that is no longer installed, so this test must
    // not use it.
    PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
    // The skip waits for the same delay as the panel would: nothing at 0.2 s, one skip by 0.4 s.
    m_Offer->Show(0.3f);
    Seconds(0.2f);
    EXPECT_EQ(m_Skipped, 0) << "after its delay";
    Seconds(0.2f);
    EXPECT_EQ(m_Skipped, 1);
    EXPECT_FALSE(m_Offer->Visible());
    m_Offer->OnRVClick();
    m_Offer->OnContinue();
    Seconds(0.1f);
    EXPECT_EQ(m_Watched, 0);
    EXPECT_EQ(m_Skipped, 1) << "one outcome per offer";
}
TEST_F(RewardedVideoViewTest, AResetTakesTheOfferDownWithNoOutcome) {
    m_Offer->Show();
    Seconds(0.5f);
    ASSERT_TRUE(m_Offer->Visible());
    Fsm().ChangePhase(GamePhase::RESET);
    EXPECT_FALSE(m_Offer->Visible());
    // Seven seconds outlast the 5 s count and the second at "0", so a countdown that survived the
    // reset would show up as a skip.
    Seconds(7);
    m_Offer->OnContinue();
    EXPECT_EQ(m_Watched + m_Skipped, 0) << "the race it was offered for is gone";
}
}  // namespace
