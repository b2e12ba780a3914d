/*
 * Plays the publisher's services on the local machine: reports become JSON lines in an analytics
 * file, and ads, menus and consent screens are passed to a presenter. Every report goes through
 * Append, which adds the time, session, version and cohort and opens the file on first use. The ad
 * methods share one showing flag, the times of the last ads and a count of finished games, from
 * which InterstitialAllowed decides. Answers to the game mostly go through
 * PublisherCallbacks::Post, so they arrive from the main loop and not inside the call.
 */
#include "publisher/LocalPublisherBackend.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/DataFolder.h"
#include "publisher/PublisherCallbacks.h"

using nlohmann::json;

namespace {
// Ads count real time, which keeps running while the game is paused.
double RealNow() { return Engine::Exists() ? Time::realtimeSinceStartup() : 0.0; }
// Like the real clock, reads 0 while no engine exists, so a report made then can still be written.
double GameNow() { return Engine::Exists() ? double(Time::time()) : 0.0; }

// Visiting the variant stores an integer as a JSON number and a string as a JSON string. Starting
// from json::object() makes empty properties come out as {} and not as null.
json ToJson(const EventProperties& properties) {
    json object = json::object();
    for (const auto& [key, value] : properties) std::visit([&, &key = key](const auto& v) { object[key] = v; }, value);
    return object;
}

json Record(const char* kind) { return json{{"game_time", GameNow()}, {"kind", kind}}; }

// Eight random bytes at two hex digits each make 16 characters; the padding turns 10 into "0a",
// which keeps the length fixed.
std::string NewSessionId() {
    std::random_device entropy;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    std::string id;
    for (int i = 0; i < 8; ++i) id += fmt::format("{:02x}", byte(entropy));
    return id;
}
}  // namespace

LocalPublisherBackend::LocalPublisherBackend(LocalPublisherSettings settings)
    : m_Settings(std::move(settings)),
      m_Presenter(std::make_unique<HeadlessPublisherPresenter>()),
      m_Session(NewSessionId()) {}

// Null brings back the headless presenter, so m_Presenter is never null and the other methods call
// it unchecked.
void LocalPublisherBackend::SetPresenter(std::unique_ptr<PublisherPresenter> presenter) {
    m_Presenter = presenter ? std::move(presenter) : std::make_unique<HeadlessPublisherPresenter>();
}

// The folder from the settings wins over the program's data folder. An empty result means there is
// neither, which Append reports as a failure.
std::filesystem::path LocalPublisherBackend::analyticsFile() const {
    const std::filesystem::path& folder = m_Settings.dataFolder.empty() ? DataFolder::Current() : m_Settings.dataFolder;
    return folder.empty() ? std::filesystem::path() : folder / c_AnalyticsFileName;
}

// Reports

void LocalPublisherBackend::OnGameStarted(const std::string& levelNumber) {
    json record = Record("game_started");
    record["level"] = levelNumber;
    Append(std::move(record));
}

void LocalPublisherBackend::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                                           const EventProperties& eventProperties) {
    // Counted for the interstitial rules, whether or not the report can be written.
    ++m_GamesSinceInterstitial;
    json record = Record("game_finished");
    record["level"] = levelNumber;
    record["win"] = levelComplete;
    record["score"] = score;
    record["props"] = ToJson(eventProperties);
    Append(std::move(record));
}

void LocalPublisherBackend::TrackCustomEvent(const std::string& eventName, const EventProperties& eventProperties) {
    json record = Record("custom");
    record["name"] = eventName;
    record["props"] = ToJson(eventProperties);
    Append(std::move(record));
}

void LocalPublisherBackend::TrackDesignEvent(const std::string& eventName) {
    json record = Record("design");
    record["name"] = eventName;
    Append(std::move(record));
}

// The first failure switches recording off for good, and later reports return at once. Until then
// the file stays open between calls.
void LocalPublisherBackend::Append(json record) {
    if (m_AnalyticsFailed) return;
    // One message for the whole run: a full disk must not flood the log, nor stop the game.
    auto fail = [&](const std::string& why) {
        m_AnalyticsFailed = true;
        Debug::LogError("Analytics events are not recorded: " + why);
    };
    if (!m_Analytics.is_open()) {
        std::filesystem::path file = analyticsFile();
        if (file.empty()) return fail("the run has no data folder");
        // The error can be ignored, because a folder that could not be made shows up as a failed
        // open just below.
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        // Append mode keeps the lines of earlier runs; the session id on each line tells the runs
        // apart.
        m_Analytics.open(file, std::ios::app | std::ios::binary);
        if (!m_Analytics) return fail("cannot open " + file.string() + ": " + std::strerror(errno));
    }
    json line{{"time", ClockTime()},
              {"session", m_Session},
              {"version", TUMBLELEG_VERSION},
              {"cohort", m_Settings.cohort ? json(*m_Settings.cohort) : json(nullptr)}};
    // The report's own fields join the common ones. A field with the same name would replace the
    // common one, so reports must not use "time", "session", "version" or "cohort".
    line.update(record);
    m_Analytics << line.dump() << '\n';
    m_Analytics.flush();  // a crash or a test reading the file sees every event written so far
    if (!m_Analytics) fail("cannot write " + analyticsFile().string() + ": " + std::strerror(errno));
}

// Takes the wall clock once at the start and adds steady time to it, so changing the system clock
// during a run cannot put lines out of order.
std::string LocalPublisherBackend::ClockTime() const {
    using namespace std::chrono;
    // Rounding down to milliseconds and then to seconds leaves a remainder of 0 to 999, which fits
    // the three digits printed.
    const auto now = floor<milliseconds>(m_StartClock + (steady_clock::now() - m_StartSteady));
    const auto whole = floor<seconds>(now);
    const std::time_t stamp = system_clock::to_time_t(whole);
    std::tm utc{};
    gmtime_r(&stamp, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, (now - whole).count());
}

// Ads

void LocalPublisherBackend::ShowBanner(std::function<void()> onBannerDisplayed) {
    // No banner to display: a network without fill never says it displayed one.
    if (!HasAds()) return;
    // A repeated call does not show a second banner, but its callback is still posted.
    if (!m_BannerShown) {
        m_BannerShown = true;
        m_Presenter->ShowBanner();
    }
    PublisherCallbacks::Post(std::move(onBannerDisplayed));
}

void LocalPublisherBackend::SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                                int delayInSecondsBetweenInterstitialAds,
                                                                int maxGamesBetweenInterstitialAds,
                                                                int delayInSecondsBetweenRewardedVideoAndInterstitial) {
    m_Conditions = {delayInSecondsBeforeFirstInterstitialAd, delayInSecondsBetweenInterstitialAds,
                    maxGamesBetweenInterstitialAds, delayInSecondsBetweenRewardedVideoAndInterstitial};
}

// Each rule can only refuse, and a negative value switches it off. With delayBetween at 30 and the
// last interstitial closed at 100, a request at 120 is refused and one at 130 passes this rule.
bool LocalPublisherBackend::InterstitialAllowed() const {
    double now = RealNow();
    const InterstitialConditions& c = m_Conditions;
    // A negative time means none has been shown yet; the first-ad delay applies only until then,
    // the delay between ads only afterwards.
    bool shownBefore = m_LastInterstitialTime >= 0;
    if (c.delayBeforeFirst >= 0 && !shownBefore && now < c.delayBeforeFirst) return false;
    if (c.delayBetween >= 0 && shownBefore && now - m_LastInterstitialTime < c.delayBetween) return false;
    // With a value of 3, two finished games since the last interstitial still refuse the ad and
    // the third lets it through.
    if (c.maxGamesBetween >= 0 && m_GamesSinceInterstitial < c.maxGamesBetween) return false;
    if (c.delayAfterRewardedVideo >= 0 && m_LastRewardedVideoTime >= 0 &&
        now - m_LastRewardedVideoTime < c.delayAfterRewardedVideo)
        return false;
    return true;
}

void LocalPublisherBackend::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                             const std::optional<std::string>&) {
    // A refused ad completes inside this call, while the other paths post the callback, so callers
    // must cope with both. Even ignoreConditions cannot open a second ad over one that is showing.
    if (m_AdShowing || !(ignoreConditions || InterstitialAllowed())) {
        if (onComplete) onComplete();
        return;
    }
    // The rules allowed one, but the network has nothing to show: its answer comes back from the main loop, as a
    // network's no-fill does (and as a shown ad's close would), and the rules count on as if none was due.
    if (!HasAds()) {
        PublisherCallbacks::Post(std::move(onComplete));
        return;
    }
    m_AdShowing = true;
    // The game count restarts when the ad opens, but the time is taken when it closes, so the
    // delay to the next one does not include the ad itself.
    m_GamesSinceInterstitial = 0;
    m_Presenter->ShowInterstitial([this, onComplete = std::move(onComplete)]() mutable {
        m_AdShowing = false;
        m_LastInterstitialTime = RealNow();
        PublisherCallbacks::Post(std::move(onComplete));
    });
}

bool LocalPublisherBackend::IsRewardedVideoAvailable() {
    // Does not ask HasAds, because ShowRewardedVideo offers a bonus moment when there are no ads.
    return m_Settings.rewardedVideo != RewardedVideoAvailability::Unavailable && !m_AdShowing;
}

void LocalPublisherBackend::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::optional<std::string>&) {
    auto deliver = [](std::function<void(bool)> callback, bool watched) {
        if (callback) PublisherCallbacks::Post([callback = std::move(callback), watched] { callback(watched); });
    };
    // Stricter than IsRewardedVideoAvailable: a setting that is neither Available nor Unavailable
    // is offered there but ends here without a reward.
    if (m_Settings.rewardedVideo != RewardedVideoAvailability::Available || m_AdShowing) {
        deliver(std::move(onComplete), false);
        return;
    }
    m_AdShowing = true;
    // Shared by the video and the bonus moment, so either one starts the delay before the next
    // interstitial, even when no reward is due. The callback is moved out, so the presenter must
    // call this once.
    auto closed = [this, deliver, onComplete = std::move(onComplete)](bool rewardDue) mutable {
        m_AdShowing = false;
        m_LastRewardedVideoTime = RealNow();
        deliver(std::move(onComplete), rewardDue);
    };
    if (HasAds())
        m_Presenter->ShowRewardedVideo(std::move(closed));
    else
        m_Presenter->ShowBonusMoment(std::move(closed));
}

// Menus

void LocalPublisherBackend::ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) {
    // Without ads there is nothing to promote, and the game gets its failure answer from the main
    // loop.
    if (!HasAds()) {
        PublisherCallbacks::Post(std::move(onFailure));
        return;
    }
    m_Presenter->ShowCrossPromo();
    PublisherCallbacks::Post(std::move(onSuccess));
}

void LocalPublisherBackend::HideCrossPromo() {
    if (HasAds()) m_Presenter->HideCrossPromo();
}

void LocalPublisherBackend::RequestGdprApplicability(std::function<void(bool)> callback) {
    // The setting is copied now, so the posted answer is the one that held at the time of the
    // request.
    if (callback)
        PublisherCallbacks::Post(
            [callback = std::move(callback), applies = m_Settings.consentApplies] { callback(applies); });
}

void LocalPublisherBackend::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    m_Presenter->ShowConsentSettings([onSettingsClosed = std::move(onSettingsClosed)]() mutable {
        PublisherCallbacks::Post(std::move(onSettingsClosed));
    });
}

// The presenter gets the current cohort to start from and hands the choice to SetCohort, where an
// empty optional stands for no cohort. The callback holds `this`, so the backend must outlive the
// menu.
void LocalPublisherBackend::ShowCohortDebugMenu() {
    m_Presenter->ShowCohortDebugMenu(m_Settings.cohort,
                                     [this](std::optional<std::string> cohort) { SetCohort(std::move(cohort)); });
}
