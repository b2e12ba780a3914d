/*
 * Compares the player's cohort, fetched from the publisher services on every call, with one key or
 * a short list of keys.
 */
#include "game/flow/Constants.h"

#include <algorithm>
#include <initializer_list>

#include "publisher/PublisherSdk.h"

namespace {
bool CohortIsOneOf(std::initializer_list<std::string_view> cohorts) {
    std::optional<std::string> cohort = PublisherSdk::GetPlayerCohort();
    if (!cohort || cohort->empty()) return false;
    return std::find(cohorts.begin(), cohorts.end(), *cohort) != cohorts.end();
}
}  // namespace

bool Constants::IsABTestSet(std::optional<std::string_view> cohortName) {
    std::optional<std::string> cohort = PublisherSdk::GetPlayerCohort();
    // Reached with at least one side absent: two absent values are equal, one absent and one
    // present are not. An empty cohort is present, so it differs from an absent name.
    if (!cohort || !cohortName) return !cohort && !cohortName;
    return *cohort == *cohortName;
}

bool Constants::AbTest::IsSetTo(std::optional<std::string_view> cohortName) { return IsABTestSet(cohortName); }

bool Constants::AbTest::IsNewLDABTest() { return CohortIsOneOf({c_LD1, c_LDTracking, c_LDUpfront}); }

bool Constants::AbTest::IsOneLaneABTest() { return CohortIsOneOf({c_20AIOnOneLane, c_6AIOnOneLane, c_3AIOnOneLane}); }
