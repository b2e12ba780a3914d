/*
 * Checks the global Random generator in two ways: that its sequence is fixed by seeds and saved
 * state, and that its draws keep to their bounds and spread evenly. The replay tests draw the same
 * mixed sequence twice, with a seeding or restoring call in between, and compare the two vectors
 * exactly. The other tests seed once and look at many draws. Random is called through static
 * functions and its state is shared by all the tests, so each test seeds it before its first draw.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/Vec.h"

namespace {

// A mix of every kind of draw, so that a change in any of them shows up.
std::vector<float> DrawMixedSequence() {
    // Fifty rounds of five draws give 250 floats. Vectors are compared element by element, so one
    // draw too many or too few in any call shifts the rest and shows as a difference.
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(Random::value());
        draws.push_back(Random::Range(-3.0f, 7.0f));
        // Integers below 1000 convert to float exactly, so the cast hides no difference.
        draws.push_back(static_cast<float>(Random::Range(0, 1000)));
        draws.push_back(Random::onUnitSphere().x);
        draws.push_back(Random::rotation().w);
    }
    return draws;
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
    Random::InitState(1234);
    const std::vector<float> first = DrawMixedSequence();
    Random::InitState(1234);
    EXPECT_EQ(DrawMixedSequence(), first);
    // A neighbouring seed must already give another sequence; otherwise the equality above could
    // hold for a generator that ignores its seed.
    Random::InitState(1235);
    EXPECT_NE(DrawMixedSequence(), first);
}

TEST(RandomTest, SavedStateResumesWhereItWasTaken) {
    Random::InitState(7);
    DrawMixedSequence();
    // Taken after 250 draws, so the state has to hold the position in the sequence and not just
    // the seed.
    const Random::State saved = Random::state();
    const std::vector<float> continuation = DrawMixedSequence();
    // Moves the generator to an unrelated sequence, so that only SetState can bring the
    // continuation back.
    Random::InitState(99);
    Random::SetState(saved);
    EXPECT_EQ(DrawMixedSequence(), continuation);
}

TEST(RandomTest, ASeededRunsReseedsDependOnlyOnTheRunsSeedAndTheSalt) {
    // Answers the draws that follow a reseed. InitRunState has to come first, since Reseed mixes
    // its salt with the run's seed.
    auto afterReseed = [](int runSeed, int salt) {
        Random::InitRunState(runSeed);
        DrawMixedSequence();  // how much was drawn before must not matter
        Random::Reseed(salt);
        return DrawMixedSequence();
    };
    const std::vector<float> level4 = afterReseed(5, 4);
    EXPECT_EQ(afterReseed(5, 4), level4);
    EXPECT_NE(afterReseed(5, 5), level4) << "another level, another sequence";
    EXPECT_NE(afterReseed(6, 4), level4) << "another run seed, another sequence";

    // After a reset no run seed is set, and the draws that follow equal those of seed 0.
    Random::Reset();
    EXPECT_FALSE(Random::RunSeed());
    const std::vector<float> fromStartUp = DrawMixedSequence();
    Random::InitState(0);
    EXPECT_EQ(DrawMixedSequence(), fromStartUp) << "a reset restarts the default sequence";
}

TEST(RandomTest, SequenceIsPinnedAcrossBuilds) {
    // Recorded runs and bug reports name a seed; these draws must never change with compiler or library.
    Random::InitState(42);
    // Compared in order, one draw each, so a change in how Range uses the generator shows here as
    // well as a change in the generator itself.
    const int expected[] = {359, 344, 863, 541, 949, 611};
    for (int value : expected) EXPECT_EQ(Random::Range(0, 1000), value);
}

TEST(RandomTest, IntRangeCoversItsBoundsAndExcludesTheUpperOne) {
    // The last two fields are the extremes the draws must actually reach, not just limits they
    // must respect. For 10 and 0 that is 1 to 10, and for the empty span 3 to 3 it is the bound
    // itself.
    struct Case {
        int a;
        int b;
        int lowest;
        int highest;
    };
    const Case cases[] = {
        {0, 10, 0, 9},
        {-5, -2, -5, -3},
        {0, 1, 0, 0},
        {3, 3, 3, 3},
        // Reversed bounds: the first stays inclusive, the second exclusive.
        {10, 0, 1, 10},
        {-2, -5, -4, -2},
    };
    Random::InitState(5);
    for (const Case& c : cases) {
        // Starting from the opposite extremes lets the first draw replace both.
        int lowest = INT_MAX;
        int highest = INT_MIN;
        // The widest case has ten values, so 2000 draws practically cannot miss an end, and the
        // fixed seed makes the outcome repeat.
        for (int i = 0; i < 2000; ++i) {
            const int value = Random::Range(c.a, c.b);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_EQ(lowest, c.lowest) << c.a << ".." << c.b;
        EXPECT_EQ(highest, c.highest) << c.a << ".." << c.b;
    }

    // The widest span neither overflows nor leaves the range.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    struct Case {
        float a;
        float b;
    };
    const float big = std::numeric_limits<float>::max();
    // The last pair has a span of twice the largest float, which overflows to infinity if Range
    // computes b - a directly.
    const Case cases[] = {{0.0f, 1.0f}, {0.1f, 0.7f}, {-2.0f, 5.0f}, {5.0f, -2.0f}, {3.0f, 3.0f}, {-big, big}};
    Random::InitState(11);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const float value = Random::Range(c.a, c.b);
            // The bounds may come reversed, as in 5 to -2, so they are sorted first. Unlike the
            // integer overload, both ends are allowed.
            EXPECT_GE(value, std::min(c.a, c.b));
            EXPECT_LE(value, std::max(c.a, c.b));
        }
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, ValueIsUniformOnTheClosedUnitInterval) {
    Random::InitState(3);
    // Ten buckets share 100000 draws, so about 10000 are expected in each, and 1000 either way is
    // tolerated.
    const int draws = 100000;
    int buckets[10] = {};
    for (int i = 0; i < draws; ++i) {
        const float value = Random::value();
        // These two stop the test on failure, because the value becomes an array index below.
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        // A draw of 0.25 lands in bucket 2. A draw of exactly 1 would give index 10, past the end,
        // so it is counted in bucket 9.
        ++buckets[std::min(9, static_cast<int>(value * 10.0f))];
    }
    // Seeded, so not flaky; loose enough for any decent generator, tight enough to catch a skew.
    for (int count : buckets) EXPECT_NEAR(count, draws / 10, draws / 100);
}

TEST(RandomTest, GeometricDrawsStayOnOrInTheirShapes) {
    Random::InitState(17);
    Vector3 sphereSum = Vec3::zero;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const Vector3 onSphere = Random::onUnitSphere();
        EXPECT_NEAR(Vec3::Magnitude(onSphere), 1.0f, 1e-5f);
        // Opposite directions cancel in the sum. For 20000 even directions the mean has a length
        // of about 0.007, well below the limit of 0.02.
        sphereSum += onSphere;
        EXPECT_LE(Vec3::Magnitude(Random::insideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(Random::rotation()), 1.0f, 1e-5f);
    }
    // Directions spread all round: no axis or hemisphere is favoured.
    EXPECT_LT(Vec3::Magnitude(sphereSum / static_cast<float>(draws)), 0.02f);
}

}  // namespace
