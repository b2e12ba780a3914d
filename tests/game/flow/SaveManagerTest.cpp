#include "game/flow/SaveManager.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using SaveManagerTest = ::testing::Test;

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

TEST_F(SaveManagerTest, ASavedLevelBelowOneReadsAsOneWithOneWarning) {
    for (int saved : {0, -5}) {
        SCOPED_TRACE(saved);
        PlayerPrefs::SetInt("Level", saved);
        LogCapture log;
        EXPECT_EQ(SaveManager::GetLevel(), 1);
        EXPECT_EQ(SaveManager::GetLevel(), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "Saved level"), 1);
        SaveManager::LevelUp();
        EXPECT_EQ(SaveManager::GetLevel(), 2);
    }
}

TEST_F(SaveManagerTest, CreationSwitchesHapticsFromTheSavedSetting) {
    Engine engine;
    engine.RegisterScene(0, "Test", [] {});
    engine.LoadSceneNow(0);
    for (bool vibration : {false, true}) {
        SaveManager::SetVibration(vibration);
        GameObject* object = GameObject::Create("SaveManager");
        object->AddComponent<SaveManager>();
        EXPECT_EQ(Haptics::active(), vibration);
        Object::DestroyImmediate(object);
    }
}

}  // namespace
