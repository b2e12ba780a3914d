/*
 * Checks how the saved level and the vibration setting are read, repaired and written in
 * PlayerPrefs, and how creating a SaveManager passes the setting on to Haptics. The level tests
 * use the static calls alone; the haptics tests need an engine with a loaded scene to create the
 * component in. Preferences and the haptics switch are global, so the tests watch what they leave
 * in them.
 */
#include "game/flow/SaveManager.h"

#include <gtest/gtest.h>

#include <optional>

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

// Reads the raw preference as well as the getter: the getter answers 1 when nothing is stored, so
// it alone would not show that the new level was written.
TEST_F(SaveManagerTest, LevelUpOnAFreshInstallStoresTwo) {
    SaveManager::LevelUp();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    EXPECT_EQ(SaveManager::GetLevel(), 2);
}

// A bad level is read as 1, and stepping up counts from that 1: with -5 saved, LevelUp gives 2 and
// not -4. The two reads share one warning, yet the second saved value must warn again in its own
// capture, so the warning can't be limited to one per process.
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
    // Switching off comes first, so that the true case has to turn haptics on again and the loop
    // leaves them on.
    for (bool vibration : {false, true}) {
        SaveManager::SetVibration(vibration);
        GameObject* object = GameObject::Create("SaveManager");
        object->AddComponent<SaveManager>();
        EXPECT_EQ(Haptics::active(), vibration);
        Object::DestroyImmediate(object);
    }
}

// The settings pop-up's Haptics switch once stored "HapticActive", which played nothing; it is one setting now.
TEST_F(SaveManagerTest, AnOldSavesHapticsChoiceUnderEitherKeyIsKept) {
    Engine engine;
    engine.RegisterScene(0, "Test", [] {});
    engine.LoadSceneNow(0);
    struct Case {
        std::optional<int> vibration, hapticActive;  // as saved; none: never written
        bool on;
    };
    // A stored 0 under either key means off, whatever the other key says; absent keys and ones
    // mean on. So {1, 0} and {0, 1} both end up off, and {none, 1} stays on.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true},  // a fresh install
        {0, std::nullopt, false},
        {std::nullopt, 0, false},  // switched off in the settings pop-up
        {1, 0, false},
        {0, 1, false},
        {1, 1, true},
        {std::nullopt, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Vibration " << c.vibration.value_or(-1) << ", HapticActive "
                                        << c.hapticActive.value_or(-1));
        // Each case starts from empty preferences, because creating the SaveManager may have
        // written the merged setting in the case before.
        PlayerPrefs::Reset();
        if (c.vibration) PlayerPrefs::SetInt("Vibration", *c.vibration);
        if (c.hapticActive) PlayerPrefs::SetInt("HapticActive", *c.hapticActive);
        GameObject* object = GameObject::Create("SaveManager");
        object->AddComponent<SaveManager>();
        EXPECT_EQ(Haptics::active(), c.on);
        EXPECT_EQ(SaveManager::GetVibration(), c.on);
        EXPECT_FALSE(PlayerPrefs::HasKey("HapticActive")) << "one key from now on";
        Object::DestroyImmediate(object);
    }
    // The haptics switch is global, so it is left on whatever case ran last.
    Haptics::SetActive(true);
}

}  // namespace
