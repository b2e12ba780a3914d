#include "game/flow/SaveManager.h"

#include <gtest/gtest.h>

#include "platform/prefs/PlayerPrefs.h"

namespace {

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Reset(); }
    void TearDown() override { PlayerPrefs::Reset(); }
};

TEST_F(SaveManagerTest, AFreshInstallStartsAtLevelOneWithVibrationOn) {
    EXPECT_EQ(SaveManager::GetLevel(), 1);
    EXPECT_TRUE(SaveManager::GetVibration());
    EXPECT_EQ(SaveManager::GetGameStep(), 0);
}

TEST_F(SaveManagerTest, LevelUpOnAFreshInstallStoresTwo) {
    SaveManager::LevelUp();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    EXPECT_EQ(SaveManager::GetLevel(), 2);
}

}  // namespace
