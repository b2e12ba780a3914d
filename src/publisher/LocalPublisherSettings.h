#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Whether rewarded videos can be shown: `available`, `unavailable`, or `fail` (offered, but every showing
/// fails and grants no reward).
enum class RewardedVideoAvailability { Available, Unavailable, Fail };

/// What the ad network has to show. A desktop player gets no ads: `none` answers every banner, cross-promotion
/// and interstitial as a network with nothing to show does, and a rewarded offer the player accepts plays a short
/// bonus moment instead of a video. `placeholder` shows placeholders of every ad, for testing the ad flow.
enum class AdInventory { None, Placeholder };

/// How the local publisher backend behaves; the command line fills it.
struct LocalPublisherSettings {
    /// The player's cohort; none when the player is in no cohort.
    std::optional<std::string> cohort;
    RewardedVideoAvailability rewardedVideo = RewardedVideoAvailability::Available;
    AdInventory ads = AdInventory::None;
    /// Whether consent settings apply to this player (`--consent applies`).
    bool consentApplies = false;
    /// Where analytics.jsonl is written; empty means the run's data folder at the time of writing.
    std::filesystem::path dataFolder;

    /// The settings of a run without command-line choices: the cohort of $TUMBLELEG_COHORT, defaults otherwise.
    static LocalPublisherSettings FromEnvironment();
};

/// The cohort of a run: cliCohort when given, else $TUMBLELEG_COHORT when set, else none.
std::optional<std::string> ResolveCohort(const std::optional<std::string>& cliCohort);
/// "available", "unavailable" or "fail"; none for any other text.
std::optional<RewardedVideoAvailability> ParseRewardedVideoAvailability(std::string_view text);
/// "none" or "placeholder"; none for any other text.
std::optional<AdInventory> ParseAdInventory(std::string_view text);
/// "applies" gives true, "none" false; none for any other text.
std::optional<bool> ParseConsentApplicability(std::string_view text);
