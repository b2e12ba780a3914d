/*
 * Checks when the local backend lets an ad through, when it answers the caller, and what it writes
 * to its analytics file. The ad tests use a presenter that only records what it was asked to show,
 * and pass time by running engine frames. An answer can come during the call or from a later
 * frame, and the tests keep the two apart because callers must cope with both. The analytics test
 * starts two backends in turn on one temporary folder and reads the file back.
 */
#include "publisher/LocalPublisherBackend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"

namespace {

class LocalPublisherBackendTest : public ::testing::Test {
protected:
    // The inventory is a parameter so that a derived fixture can run the same helpers without ads.
    // The settings read the folder's path here, so the folder has to be constructed before the
    // backend.
    explicit LocalPublisherBackendTest(AdInventory ads = AdInventory::Placeholder) : m_Backend(Settings(m_Data, ads)) {
        m_Backend.SetPresenter(std::make_unique<RecordingPresenter>(m_Shown));
    }

    static LocalPublisherSettings Settings(const TempFolder& data, AdInventory ads) {
        LocalPublisherSettings settings;
        settings.dataFolder = data.path();
        settings.ads = ads;
        return settings;
    }

    // The second count includes the first: an answer given at once reads 1 and 1, one given from
    // the loop 0 and 1.
    struct Request {
        bool adShown;
        int completionsDuringCall;
        int completionsAfterAFrame;
    };

    /// Asks for an interstitial under the conditions and runs one frame, in which a shown ad reports back.
    Request AskForInterstitial() {
        size_t shownBefore = m_Shown.size();
        int completions = 0;
        // The callback counts into a local variable, so the answer has to arrive before this
        // helper returns, at the latest in the single frame below.
        m_Backend.ShowInterstitial([&] { ++completions; }, false, std::nullopt);
        int duringCall = completions;
        m_Engine.RunFrames(1);
        return {m_Shown.size() > shownBefore, duringCall, completions};
    }

    // Runs no frames, so finishing games does not move the engine's clock and the two conditions
    // can be tested separately.
    void FinishGames(int count) {
        for (int i = 0; i < count; ++i) m_Backend.OnGameFinished(true, 1.f, "001", {});
    }
    // Counts 60 frames to the second, so 300 seconds are 18000 frames.
    void WaitSeconds(int seconds) { m_Engine.RunFrames(seconds * 60); }

    // Order matters: the backend comes last, so it and the presenter it owns are destroyed before
    // the list they record into, the folder and the engine.
    Engine m_Engine;
    TempFolder m_Data;
    std::vector<std::string> m_Shown;
    LocalPublisherBackend m_Backend;
};

TEST_F(LocalPublisherBackendTest, CooldownConditionsAllowTheFirstAdOnlyAfter300SecondsAndTwoGames) {
    m_Backend.SetInterstitialAdsDisplayConditions(300, 300, 2, -1);

    // Enough games but hardly any time, so the request is refused.
    FinishGames(2);
    Request early = AskForInterstitial();
    EXPECT_FALSE(early.adShown);
    EXPECT_EQ(early.completionsDuringCall, 1) << "with no ad, onComplete runs at once";
    EXPECT_EQ(early.completionsAfterAFrame, 1);

    // No further games are finished before the next request: the two from before the refusal still
    // count.
    WaitSeconds(300);
    Request first = AskForInterstitial();
    EXPECT_TRUE(first.adShown);
    EXPECT_EQ(first.completionsDuringCall, 0) << "a shown ad reports back from the loop";
    EXPECT_EQ(first.completionsAfterAFrame, 1);

    // The next needs both another 300 s and two more games.
    WaitSeconds(300);
    // Time is met again but only one game has followed the last ad; the second one tips the
    // balance.
    FinishGames(1);
    EXPECT_FALSE(AskForInterstitial().adShown);
    FinishGames(1);
    Request second = AskForInterstitial();
    EXPECT_TRUE(second.adShown);
    EXPECT_EQ(second.completionsAfterAFrame, 1);
    EXPECT_EQ(m_Shown, (std::vector<std::string>{"interstitial", "interstitial"}));
}

/// A desktop player's backend: the network has nothing to show.
class NoAdInventoryTest : public LocalPublisherBackendTest {
protected:
    NoAdInventoryTest() : LocalPublisherBackendTest(AdInventory::None) {}
};

TEST_F(NoAdInventoryTest, EveryAdAnswersNotAvailableAndARewardedOfferPlaysTheBonusMomentOnce) {
    m_Backend.SetInterstitialAdsDisplayConditions(-1, -1, -1, -1);  // the rules would show every interstitial
    int bannersDisplayed = 0, promoSucceeded = 0, promoFailed = 0;
    m_Backend.ShowBanner([&] { ++bannersDisplayed; });
    m_Backend.ShowCrossPromo([&] { ++promoSucceeded; }, [&] { ++promoFailed; });
    // Hiding the promotion right after asking must neither swallow the failure nor produce a
    // second one.
    m_Backend.HideCrossPromo();
    m_Engine.RunFrames(2);
    EXPECT_EQ(bannersDisplayed, 0) << "no banner was there to display";
    EXPECT_EQ(promoSucceeded, 0);
    EXPECT_EQ(promoFailed, 1);

    FinishGames(3);
    Request interstitial = AskForInterstitial();
    EXPECT_FALSE(interstitial.adShown);
    EXPECT_EQ(interstitial.completionsDuringCall, 0) << "the network's no-fill answers from the main loop";
    EXPECT_EQ(interstitial.completionsAfterAFrame, 1);
    // Three games are finished, but only a few frames have run, far short of 300 seconds, so the
    // rules refuse.
    m_Backend.SetInterstitialAdsDisplayConditions(300, 300, 2, -1);
    Request refused = AskForInterstitial();
    EXPECT_EQ(refused.completionsDuringCall, 1) << "the rules still decide: one they refuse completes at once";

    EXPECT_TRUE(m_Backend.IsRewardedVideoAvailable()) << "rewarded offers stay: they are the player's choice";
    // A list rather than a flag, so a second answer would show up as well as a wrong one.
    std::vector<bool> answers;
    m_Backend.ShowRewardedVideo([&](bool rewardDue) { answers.push_back(rewardDue); }, std::nullopt);
    m_Engine.RunFrames(3);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "granted once";
    EXPECT_EQ(m_Shown, std::vector<std::string>{"bonus"}) << "the bonus moment is all that showed";
}

/// Every line of analytics.jsonl in the folder.
std::vector<nlohmann::json> AnalyticsLines(const TempFolder& data) {
    std::vector<nlohmann::json> lines;
    // A missing file yields no lines, which the size check in the test catches; a line that is not
    // valid JSON makes the parser throw and fails the test.
    std::ifstream in(data.path() / LocalPublisherBackend::c_AnalyticsFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsEnvelopeTest, EveryLineCarriesClockTimeSessionVersionAndCohortBesideItsEvent) {
    TempFolder data;
    LocalPublisherSettings settings;
    settings.dataFolder = data.path();
    {
        // The block ends the first backend before the second one starts on the same folder. Its
        // three events come first in the file, so index 3 is the second start's only event.
        LocalPublisherSettings solo = settings;
        solo.cohort = "SoloMode";
        LocalPublisherBackend firstStart(solo);
        firstStart.OnGameStarted("001");
        firstStart.TrackCustomEvent("Killed", {{"Level", std::string("001")}});
        firstStart.OnGameFinished(true, 3.f, "001", {});
    }
    LocalPublisherBackend secondStart(settings);
    secondStart.TrackDesignEvent("Shop");

    // The second backend is still alive here, so its event must already be in the file without
    // waiting for shutdown.
    const std::vector<nlohmann::json> lines = AnalyticsLines(data);
    ASSERT_EQ(lines.size(), 4u);
    const std::regex iso8601(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    for (const nlohmann::json& line : lines) {
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), iso8601)) << line;
        EXPECT_EQ(line["version"], TUMBLELEG_VERSION);
        EXPECT_TRUE(line.contains("game_time")) << "the game's own clock keeps its stamp: " << line;
    }
    EXPECT_EQ(lines[0]["kind"], "game_started");
    EXPECT_EQ(lines[0]["level"], "001");
    EXPECT_EQ(lines[1]["props"]["Level"], "001");
    EXPECT_EQ(lines[0]["cohort"], "SoloMode");
    EXPECT_TRUE(lines[3]["cohort"].is_null()) << "no cohort";
    EXPECT_EQ(lines[0]["session"], lines[2]["session"]);
    EXPECT_NE(lines[0]["session"], lines[3]["session"]) << "a new session at each start";
    // ISO 8601 at a fixed width orders as text.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_LE(lines[i - 1]["time"], lines[i]["time"]);
}
}  // namespace
