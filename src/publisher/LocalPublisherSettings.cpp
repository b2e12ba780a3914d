/*
 * Turns environment and command-line text into publisher settings; the parsers match whole words,
 * case included, and leave rejected text to the caller.
 */
#include "publisher/LocalPublisherSettings.h"

#include <cstdlib>

LocalPublisherSettings LocalPublisherSettings::FromEnvironment() {
    LocalPublisherSettings settings;
    // No command-line choice exists here, so only the environment variable can set a cohort.
    settings.cohort = ResolveCohort(std::nullopt);
    return settings;
}

std::optional<std::string> ResolveCohort(const std::optional<std::string>& cliCohort) {
    if (cliCohort) return cliCohort;
    // A variable that is set but empty still yields a cohort, the empty string.
    if (const char* cohort = std::getenv("TUMBLELEG_COHORT")) return std::string(cohort);
    return std::nullopt;
}

std::optional<RewardedVideoAvailability> ParseRewardedVideoAvailability(std::string_view text) {
    if (text == "available") return RewardedVideoAvailability::Available;
    if (text == "unavailable") return RewardedVideoAvailability::Unavailable;
    if (text == "fail") return RewardedVideoAvailability::Fail;
    return std::nullopt;
}

std::optional<AdInventory> ParseAdInventory(std::string_view text) {
    if (text == "none") return AdInventory::None;
    if (text == "placeholder") return AdInventory::Placeholder;
    return std::nullopt;
}

std::optional<bool> ParseConsentApplicability(std::string_view text) {
    // Test has_value() first: false is a recognised answer, distinct from nullopt.
    if (text == "applies") return true;
    if (text == "none") return false;
    return std::nullopt;
}
