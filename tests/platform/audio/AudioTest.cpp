/*
 * Starts the static Audio layer without a sound device, with an unwritable capture file and with a
 * good one, and checks what it reports. The last test uses the running layer to check how a
 * position becomes gain and pan.
 */
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

namespace {

class AudioTest : public ::testing::Test {
protected:
    // Audio is shared by the tests, so each one has to leave it shut down.
    void TearDown() override { Audio::Shutdown(); }
    TempFolder m_Folder;
};

TEST_F(AudioTest, WithoutASoundDeviceOneLineSaysSoAndNothingIsMixed) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture capture;
    EXPECT_TRUE(Audio::Start({.device = true}));
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(Audio::active());
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Info, "the game runs silent"), 1);
    EXPECT_FALSE(Audio::Play(nullptr)) << "and every call is a no-op";
}

TEST_F(AudioTest, ACaptureFileThatCannotBeWrittenIsOneError) {
    LogCapture capture;
    // The folder "missing" is never created, so the file cannot be opened.
    EXPECT_FALSE(Audio::Start({.captureFile = (m_Folder.path() / "missing" / "mix.wav").string()}));
    EXPECT_FALSE(Audio::active());
    EXPECT_EQ(capture.Count(LogLevel::Error, "--audio-out"), 1);
}

TEST_F(AudioTest, CourseSoundsFadeWithDistanceAndPanByTheCamerasSide) {
    ASSERT_TRUE(Audio::Start({.captureFile = (m_Folder.path() / "mix.wav").string()}));
    // The second vector points to the listener's right. Its length of 2 must not affect the pan.
    Audio::SetListener({0, 0, 0}, {2, 0, 0});
    struct Case {
        const char* what;
        Vector3 position;
        float gain, pan;
    };
    // Beyond 30 units the gain is 30 / distance, so 60 gives 0.5. At 175 the fade-out halves it
    // again.
    const Case cases[] = {
        {"straight ahead and near: full, centred", {0, 0, 10}, 1, 0},
        {"to the right within reach: full, panned right but not hard", {30, 0, 0}, 1, 0.8f},
        {"twice the near distance on the left: half", {-60, 0, 0}, 0.5f, -0.8f},
        {"far ahead: fading out", {0, 0, 175}, 30.f / 175 * 0.5f, 0},
        {"beyond hearing", {0, 0, 250}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values outside the valid ranges show up an output that was not written.
        float gain = -1, pan = -2;
        Audio::Placement(c.position, gain, pan);
        EXPECT_NEAR(gain, c.gain, 1e-4f);
        EXPECT_NEAR(pan, c.pan, 1e-4f);
    }
}
}  // namespace
