/*
 * Checks the list helpers by the resulting order of elements and by the exact error text caught in
 * a LogCapture. The shift, swap and range cases share one contract: a call with bad arguments logs
 * an error and leaves the list as it was.
 */
#include "framework/utilities/ExtensionMethodsList.h"

#include <gtest/gtest.h>

#include <algorithm>

using QuilloPackages::Tech::ExtensionMethodsList;

namespace {
using List = std::vector<int>;

TEST(ExtensionMethodsListTest, ShiftRotatesOrRefuses) {
    struct Case {
        int offset;
        List expected;
        int errors;
    };
    // A positive offset moves elements towards the end, so 1 turns {1, 2, 3, 4} into {4, 1, 2, 3},
    // and -1 gives the same as 3. Zero is a silent no-op, while an offset as large as the list is
    // refused in both directions.
    const Case cases[] = {
        {1, {4, 1, 2, 3}, 0}, {-1, {2, 3, 4, 1}, 0}, {3, {2, 3, 4, 1}, 0},
        {0, {1, 2, 3, 4}, 0}, {4, {1, 2, 3, 4}, 1},  {-4, {1, 2, 3, 4}, 1},
    };
    for (const Case& c : cases) {
        List list{1, 2, 3, 4};
        LogCapture capture;
        ExtensionMethodsList::Shift(&list, c.offset);
        EXPECT_EQ(list, c.expected) << "offset " << c.offset;
        EXPECT_EQ(capture.Count(LogLevel::Error, "Can't shift, the list does not have enough elements"), c.errors);
    }
}

TEST(ExtensionMethodsListTest, SwapChecksItsIndexes) {
    List list{1, 2, 3};
    ExtensionMethodsList::Swap(&list, 0, 2);
    EXPECT_EQ(list, (List{3, 2, 1}));
    LogCapture capture;
    ExtensionMethodsList::Swap(&list, 1, 3);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Can't swap indexes, the list is out of range : 3 > 3"), 1);
    EXPECT_EQ(list, (List{3, 2, 1}));
    // The element type is spelled out because it cannot be deduced from nullptr.
    ExtensionMethodsList::Swap<int>(nullptr, 0, 1);
    ExtensionMethodsList::Shuffle<int>(nullptr);
    ExtensionMethodsList::Shift<int>(nullptr, 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Can't swap indexes, the list is null"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Can't shuffle, the list is null"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Can't shift, the list is null"), 1);
}

TEST(ExtensionMethodsListTest, ShuffleKeepsTheElementsAndRepeatsForASeed) {
    List first{1, 2, 3, 4, 5, 6, 7, 8}, second = first;
    Random::InitState(42);
    ExtensionMethodsList::Shuffle(&first);
    // The generator is shared, so it is seeded again to give the second shuffle the same sequence.
    Random::InitState(42);
    ExtensionMethodsList::Shuffle(&second);
    EXPECT_EQ(first, second);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (List{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ExtensionMethodsListTest, RandomValueContainsAllAndSwapRange) {
    EXPECT_EQ(ExtensionMethodsList::GetRandomValue(std::vector<const char*>{}), nullptr);
    EXPECT_EQ(ExtensionMethodsList::GetRandomValue(List{7}), 7);

    // Repeats do not count: a single 3 in the list satisfies both 3s asked for.
    EXPECT_TRUE(ExtensionMethodsList::ContainsAll(List{1, 2, 3}, List{3, 3, 1}));
    EXPECT_FALSE(ExtensionMethodsList::ContainsAll(List{1, 2, 3}, List{4}));
    EXPECT_TRUE(ExtensionMethodsList::ContainsAll(List{}, List{}));

    List list{0, 1, 2, 3, 4, 5, 6};
    // Range ends are exclusive: {4, 5} changes places with {0}. The ranges differ in length, so 1,
    // 2, 3 between them move one place right.
    ExtensionMethodsList::SwapRange(&list, 4, 6, 0, 1);
    EXPECT_EQ(list, (List{4, 5, 1, 2, 3, 0, 6}));
    LogCapture capture;
    // Both ranges hold index 2, hence the overlap error.
    ExtensionMethodsList::SwapRange(&list, 0, 3, 2, 4);
    ExtensionMethodsList::SwapRange(&list, 0, 1, 2, 7);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Can't swap index range, the ranges overlap"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Can't swap index range, the list is out of range : 7 > 7"), 1);
    EXPECT_EQ(list, (List{4, 5, 1, 2, 3, 0, 6}));
}
}  // namespace
