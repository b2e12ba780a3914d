/*
 * Checks the cohort predicates in Constants against a local publisher backend. Each case installs
 * a backend with its own cohort before the test body asks anything, since the predicates answer
 * from the publisher's current cohort.
 */
#include "game/flow/Constants.h"

#include <gtest/gtest.h>

#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"
#include "support/CaseName.h"

namespace {

// An absent cohort and an empty one are separate cases, because the predicates must tell them
// apart.
struct CohortCase {
    std::optional<std::string> cohort;
    bool newLevelDesign;
    bool oneLane;
    bool ld1Set;
    bool ldTrackingSet;
};

// GoogleTest finds this by argument type and uses it to describe the case in its output.
void PrintTo(const CohortCase& c, std::ostream* os) {
    *os << (c.cohort ? "cohort \"" + *c.cohort + "\"" : "no cohort");
}

class ConstantsCohortTest : public ::testing::TestWithParam<CohortCase> {
protected:
    void SetUp() override {
        LocalPublisherSettings settings;
        settings.cohort = GetParam().cohort;
        PublisherSdk::SetBackend(std::make_unique<LocalPublisherBackend>(settings));
    }
};

TEST_P(ConstantsCohortTest, PredicatesFollowTheCohort) {
    const CohortCase& c = GetParam();
    EXPECT_EQ(Constants::AbTest::IsNewLDABTest(), c.newLevelDesign);
    EXPECT_EQ(Constants::AbTest::IsOneLaneABTest(), c.oneLane);
    EXPECT_EQ(Constants::IsABTestSet(Constants::AbTest::c_LD1), c.ld1Set);
    EXPECT_EQ(Constants::AbTest::IsSetTo(Constants::AbTest::c_LD1), c.ld1Set);
    EXPECT_EQ(Constants::IsABTestSet(Constants::AbTest::c_LDTracking), c.ldTrackingSet);
    EXPECT_FALSE(Constants::IsABTestSet(Constants::AbTest::c_LDUpfront));
    // True only for std::nullopt; the empty string is still a cohort.
    EXPECT_EQ(Constants::IsABTestSet(std::nullopt), !c.cohort) << "only an absent cohort equals an absent name";
}

INSTANTIATE_TEST_SUITE_P(Cohorts, ConstantsCohortTest,
                         ::testing::Values(CohortCase{"LD_1", true, false, true, false},
                                           CohortCase{"6AIOnOneLane", false, true, false, false},
                                           CohortCase{"", false, false, false, false},
                                           CohortCase{std::nullopt, false, false, false, false}),
                         [](const auto& info) {
                             // Test names may not be empty, so the two cases without usable text
                             // get fixed ones.
                             const std::optional<std::string>& cohort = info.param.cohort;
                             if (!cohort) return std::string("NoCohort");
                             return cohort->empty() ? std::string("EmptyCohort") : "Cohort_" + CaseName(*cohort);
                         });

}  // namespace
