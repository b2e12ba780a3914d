/*
 * Plays the game from a fixed seed with the bot at the controls and checks the audio it writes to
 * a WAV file. Capture drives a whole run and returns the samples, which the tests compare in
 * length, loudness and bytes. Preferences, the mute flag, the random state and the data folder are
 * shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/Scenes.h"
#include "framework/settings/SettingsHandler.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Toggle.h"
#include "publisher/PublisherSdk.h"
#include "support/TempFolder.h"

namespace {
constexpr int c_Frames = 900;
constexpr std::size_t c_WavHeader = 44;

/// The shipped game with its sound, played by the bot from a seed, its mix captured frame by frame as an
/// offscreen window run captures it.
class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetCurrent(m_Data.path());
        PlayerPrefs::Reset();
        PublisherSdk::SetBackend(nullptr);
        Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets");
    }
    void TearDown() override {
        Audio::Shutdown();
        // The mute flag outlives Audio::Shutdown, as the switch test shows by reading it after a
        // capture, so a muted test would silence the next one.
        Audio::SetMuted(false);
        Random::Reset();
        Resources::UnloadAll();
        PlayerPrefs::Reset();
        DataFolder::SetCurrent({});
    }

    /// The 16-bit samples of the captured mix.
    std::vector<std::int16_t> Capture(std::string* bytes = nullptr) {
        const std::filesystem::path file = m_Data.path() / "mix.wav";
        Random::InitRunState(6);
        {
            Engine engine;
            engine.System<Bot>();
            RegisterGameScenes(engine);
            EXPECT_TRUE(Audio::Start({.captureFile = file.string()}));
            engine.LoadSceneNow(c_LauncherScene);
            // Each game frame is followed by exactly 1/60 s of audio, so 900 frames give 15 s of
            // sound however fast the machine runs.
            for (int frame = 0; frame < c_Frames; ++frame) {
                engine.RunFrames(1);
                Audio::AdvanceFrame(1.0 / 60);
            }
            // The capture has to end before the file is read back below.
            Audio::Shutdown();
        }
        std::ifstream in(file, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes) *bytes = content;
        // The min keeps the unsigned subtraction from wrapping: a 20-byte file gives 20 - 20 = 0
        // samples, a 48-byte one (48 - 44) / 2 = 2.
        std::vector<std::int16_t> samples((content.size() - std::min(content.size(), c_WavHeader)) / 2);
        if (!samples.empty()) std::memcpy(samples.data(), content.data() + c_WavHeader, samples.size() * 2);
        return samples;
    }

    static int Peak(const std::vector<std::int16_t>& samples) {
        int peak = 0;
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        for (std::int16_t sample : samples) peak = std::max(peak, std::abs(int(sample)));
        return peak;
    }

    TempFolder m_Data;
};

TEST_F(GameSoundTest, ASeededRaceMixesTheSameSoundEveryTime) {
    std::string first, second;
    const std::vector<std::int16_t> samples = Capture(&first);
    // This run overwrites the same mix.wav, so the first run's bytes must already be held in
    // `first`.
    Capture(&second);
    // One frame's worth of stereo samples for each 1/60 s frame.
    EXPECT_EQ(samples.size(), std::size_t(c_Frames) * c_AudioSampleRate / 60 * 2);
    EXPECT_GT(Peak(samples), 3000) << "music and the race are heard";
    EXPECT_LT(Peak(samples), 32767) << "and never clip";
    EXPECT_TRUE(first == second) << "two seeded runs wrote different mixes";
}

TEST_F(GameSoundTest, TheSoundSwitchSilencesTheMixAndTurnsItBackAtOnce) {
    // Stored before Capture starts the game, so the switch is already off when the scenes load.
    PlayerPrefs::SetInt(QuilloPackages::Tech::SettingsMenu::SoundToggle::c_Key, 0);
    EXPECT_EQ(Peak(Capture()), 0);
    EXPECT_TRUE(Audio::muted());

    Engine engine;
    GameObject* row = GameObject::Create("SoundRow");
    row->AddComponent<Toggle>();
    auto* toggle = row->AddComponent<QuilloPackages::Tech::SettingsMenu::SoundToggle>();
    toggle->OnButtonClicked(true);
    EXPECT_FALSE(Audio::muted());
    EXPECT_EQ(PlayerPrefs::GetInt(QuilloPackages::Tech::SettingsMenu::SoundToggle::c_Key), 1);
    toggle->OnButtonClicked(false);
    EXPECT_TRUE(Audio::muted());
}
}  // namespace
