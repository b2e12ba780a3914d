#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Whether rewarded videos can be shown: `available`, `unavailable`, or `fail` (offered, but every showing
/// fails and grants no reward).
enum class RewardedVideoAvailability { Available, Unavailable, Fail };

/// How the local publisher backend behaves; the command line fills it.
struct LocalPublisherSettings {
    /// The player's cohort; none when the player is in no cohort.
    std::optional<std::string> cohort;
    RewardedVideoAvailability rewardedVideo = RewardedVideoAvailability::Available;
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
/// "applies" gives true, "none" false; none for any other text.
std::optional<bool> ParseConsentApplicability(std::string_view text);
