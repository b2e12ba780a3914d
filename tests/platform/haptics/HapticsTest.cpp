/*
 * Checks what the process-wide Haptics calls ask of a device by installing a RecordingHaptics and
 * reading back the list of actions it received. Install creates the recorder, hands it to Haptics
 * and keeps a reference for the assertions; TearDown then restores the shared backend and the
 * active flag. The last test drives a ControllerRumble object directly and needs no fixture.
 */
#include "platform/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/haptics/ControllerRumble.h"
#include "platform/haptics/RecordingHaptics.h"

namespace {

using Kind = RecordingHaptics::Kind;

class HapticsTest : public ::testing::Test {
protected:
    // Haptics owns the recorder after this call, so the returned reference is good only until the
    // backend is replaced.
    RecordingHaptics& Install(bool haptics = true, bool continuous = true) {
        auto backend = std::make_unique<RecordingHaptics>(haptics, continuous);
        // Taken before the move, which leaves the unique_ptr null.
        RecordingHaptics& recording = *backend;
        Haptics::SetBackend(std::move(backend));
        return recording;
    }
    // The flag is put back here as well because a failed ASSERT in a test returns early and would
    // leave haptics off for the tests that follow.
    void TearDown() override {
        Haptics::SetBackend(nullptr);
        Haptics::SetActive(true);
    }
};

TEST_F(HapticsTest, PatternsAndTheirFallbacks) {
    struct Case {
        const char* what;
        bool haptics;
        bool vibrateWithoutHaptics;
        std::vector<Kind> expected;
    };
    const Case cases[] = {
        {"a device with haptics plays the pattern", true, true, {Kind::Pattern}},
        {"without haptics, a plain vibration when asked", false, true, {Kind::Vibrate}},
        {"without haptics and no fallback, nothing", false, false, {}},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, so played() holds that case's actions alone.
        RecordingHaptics& device = Install(c.haptics);
        Haptics::Play(HapticType::HeavyImpact, c.vibrateWithoutHaptics);
        std::vector<Kind> kinds;
        for (const auto& played : device.played()) kinds.push_back(played.kind);
        EXPECT_EQ(kinds, c.expected) << c.what;
        // The third case plays nothing, so reading entry 0 without this guard would run past an
        // empty list.
        if (c.haptics) {
            EXPECT_EQ(device.played()[0].type, HapticType::HeavyImpact) << c.what;
        }
    }
}

TEST_F(HapticsTest, ContinuousHapticsClampAndFallBackToAPattern) {
    RecordingHaptics& device = Install();
    Haptics::PlayContinuous(0.2f, 0.25f, 0.95f);
    // Intensity 1.5 is clamped to 1 and sharpness -1 to 0, so out-of-range strengths still play. A
    // bad duration is refused instead, as a later test shows.
    Haptics::PlayContinuous(1.5f, -1, 2);
    ASSERT_EQ(device.played().size(), 2u);
    EXPECT_EQ(device.played()[0].kind, Kind::Continuous);
    EXPECT_FLOAT_EQ(device.played()[0].intensity, 0.2f);
    EXPECT_FLOAT_EQ(device.played()[0].sharpness, 0.25f);
    EXPECT_FLOAT_EQ(device.played()[0].duration, 0.95f);
    EXPECT_EQ(device.played()[1].intensity, 1);
    EXPECT_EQ(device.played()[1].sharpness, 0);

    // This device has haptics but no continuous support, so the type argument picks the pattern
    // played instead. The first recorder is replaced here, and `device` must not be read below.
    RecordingHaptics& older = Install(true, false);
    Haptics::PlayContinuous(0.2f, 0.25f, 0.95f, HapticType::SoftImpact);
    ASSERT_EQ(older.played().size(), 1u);
    EXPECT_EQ(older.played()[0].kind, Kind::Pattern);
    EXPECT_EQ(older.played()[0].type, HapticType::SoftImpact);
}

TEST_F(HapticsTest, BadArgumentsAreReportedAndNothingPlays) {
    RecordingHaptics& device = Install();
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* error;
    };
    const Case cases[] = {
        {"negative duration", [] { Haptics::PlayContinuous(0.5f, 0.5f, -1); },
         "Haptics::PlayContinuous: duration must be a number of seconds ≥ 0, got -1"},
        {"duration not a number", [] { Haptics::PlayContinuous(0.5f, 0.5f, std::nanf("")); },
         "Haptics::PlayContinuous: duration must be a number of seconds ≥ 0, got nan"},
        {"pattern number from data out of range", [] { Haptics::Play(HapticType(12)); },
         "Haptics::Play: no haptic pattern has the number 12"},
        {"negative fallback pattern", [] { Haptics::PlayContinuous(0.5f, 0.5f, 1, HapticType(-1)); },
         "Haptics::PlayContinuous: no haptic pattern has the number -1"},
    };
    for (const Case& c : cases) {
        // One capture for each case, so an error from one case cannot count towards the next.
        LogCapture log;
        c.call();
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << c.what;
    }
    // The four cases share one recorder, so a single check at the end covers them together.
    EXPECT_TRUE(device.played().empty());
}

TEST_F(HapticsTest, SwitchedOffNothingPlaysAndWhatPlaysStops) {
    RecordingHaptics& device = Install();
    Haptics::PlayContinuous(0.5f, 0.5f, 3);
    Haptics::SetActive(false);
    EXPECT_FALSE(Haptics::active());
    Haptics::Play(HapticType::Success);
    Haptics::PlayContinuous(0.5f, 0.5f, 1);
    Haptics::Vibrate();
    // The two entries are the continuous haptic and the Stop sent by SetActive(false); the three
    // calls made while off add nothing.
    ASSERT_EQ(device.played().size(), 2u);
    EXPECT_EQ(device.played()[1].kind, Kind::Stop);
    Haptics::SetActive(true);
    Haptics::Play(HapticType::Selection);
    EXPECT_EQ(device.played().back().kind, Kind::Pattern);
}

TEST_F(HapticsTest, HeadlessRunsHaveNoBackend) {
    Application::SetHasWindow(false);
    Haptics::SetBackend(nullptr);
    EXPECT_EQ(Haptics::backend(), nullptr);
    // There is no recorder to read, so the test passes when these calls return without a backend,
    // even with the vibration fallback asked for.
    Haptics::Play(HapticType::HeavyImpact, true);
    Haptics::PlayContinuous(0.2f, 0.25f, 1);
    Haptics::Stop();
}

TEST_F(HapticsTest, PatternsHaveNamesForAssets) {
    // The table is indexed by the enumerator's number, so its order must follow the enum.
    EXPECT_EQ(EnumNames<HapticType>::names[int(HapticType::LightImpact)], "LightImpact");
    EXPECT_EQ(EnumNames<HapticType>::names[int(HapticType::SoftImpact)], "SoftImpact");
}

TEST(ControllerRumble, WithoutAControllerEveryCallDoesNothing) {
    ControllerRumble rumble;
    EXPECT_FALSE(rumble.hasController());
    rumble.Play(HapticType::Warning);
    rumble.PlayContinuous(1, 1, 0.5f);
    rumble.Vibrate();
    rumble.Stop();
}

}  // namespace
