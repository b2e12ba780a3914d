/*
 * Drives the Mixer directly, without a sound device: a test starts voices, mixes a number of
 * frames into a buffer and reads the level from the samples. A tone whose samples are all at full
 * level makes a gain visible as the peak, and the helpers build such tones, wrap them into voices
 * and measure the result. Time passes only through mixing, so the number of frames mixed decides
 * how far fades, glides and voices have come.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr int c_Rate = 48000;

/// A full-scale tone at half the sample rate: every sample is ±level, so the peak of any stretch of the mix
/// reads its gain directly, and the mixer's DC blocker lets it through untouched.
std::vector<float> Tone(std::size_t frames, float level = 1) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) samples[i] = i % 2 ? -level : level;
    return samples;
}

struct Peaks {
    float left = 0, right = 0;
};

/// Mixes that many frames and returns the peak of each channel over the last tenth of them.
Peaks Mix(Mixer& mixer, int frames) {
    // The output is interleaved stereo, two floats a frame: left at 2i, right at 2i + 1.
    std::vector<float> out(std::size_t(frames) * 2);
    mixer.Mix(out.data(), frames);
    Peaks peaks;
    // Looking only at the end leaves ramps time to settle: of 4800 frames, 4320 to 4799 are
    // measured. With fewer than ten frames nothing is measured and the peaks stay 0.
    for (int i = frames - frames / 10; i < frames; ++i) {
        peaks.left = std::max(peaks.left, std::abs(out[2 * std::size_t(i)]));
        peaks.right = std::max(peaks.right, std::abs(out[2 * std::size_t(i) + 1]));
    }
    return peaks;
}

VoiceStart Voice(std::uint32_t handle, const std::vector<float>& samples, int priority = 50,
                 AudioBus bus = AudioBus::Effects, float gain = 0.1f) {
    VoiceStart start;
    start.handle = handle;
    // Points into the caller's vector without copying it, so the tone must outlive the voice. That
    // is why the tests declare it before the mixer.
    start.samples = samples.data();
    start.length = samples.size();
    start.priority = priority;
    start.bus = bus;
    start.gain = gain;
    // Looping keeps the voice busy however long a test mixes, and without a fade-in its gain can
    // be read straight away.
    start.loop = true;
    start.fadeIn = 0;
    return start;
}

TEST(MixerTest, AFullMixerStealsTheOldestVoiceOfLowerOrEqualPriorityOnly) {
    const std::vector<float> tone = Tone(4800);
    Mixer mixer(c_Rate);
    for (std::uint32_t handle = 1; handle <= Mixer::c_Voices; ++handle) {
        // Voice 1 is the one low-priority voice, voice 2 the oldest of the others.
        mixer.Start(Voice(handle, tone, handle == 1 ? 20 : 50));
        // Mixing between the starts gives the voices different ages, which decide between equal
        // priorities.
        Mix(mixer, 16);
    }
    ASSERT_EQ(mixer.busyVoices(), Mixer::c_Voices);

    struct Case {
        const char* what;
        int priority;
        std::uint32_t handle;
        std::uint32_t lost;  // 0: none lost, the new sound is dropped
    };
    const Case cases[] = {
        {"a lower priority than every voice is dropped", 10, 100, 0},
        {"the lowest-priority voice goes first", 50, 101, 1},
        {"then the oldest of equal priority", 50, 102, 2},
        {"a higher priority takes the oldest of the rest", 90, 103, 3},
    };
    // The cases run on one mixer and build on each other: voice 1 goes first, which leaves voice 2
    // as the oldest, then voice 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mixer.Start(Voice(c.handle, tone, c.priority));
        Mix(mixer, 16);
        // A new sound plays exactly when an old one made room for it.
        EXPECT_EQ(mixer.playing(c.handle), c.lost != 0);
        if (c.lost) {
            EXPECT_FALSE(mixer.playing(c.lost));
        }
        EXPECT_EQ(mixer.busyVoices(), Mixer::c_Voices);
    }
    // Music outranks every effect: it is never the one stolen.
    mixer.Start(Voice(200, tone, Mixer::c_MusicPriority, AudioBus::Music));
    Mix(mixer, 16);
    // As many starts as there are voices, enough to push out the music if effects could take its
    // place.
    for (std::uint32_t handle = 300; handle < 300 + Mixer::c_Voices; ++handle) mixer.Start(Voice(handle, tone, 100));
    Mix(mixer, 16);
    EXPECT_TRUE(mixer.playing(200));
}

TEST(MixerTest, BusVolumesAndDuckingScaleOnlyTheirBus) {
    const std::vector<float> tone = Tone(4800);
    Mixer mixer(c_Rate);
    mixer.Start(Voice(1, tone, Mixer::c_MusicPriority, AudioBus::Music, 0.2f));
    const Peaks alone = Mix(mixer, c_Rate / 10);
    // In the centre each side gets the gain times the square root of one half, here about 0.141.
    EXPECT_NEAR(alone.left, 0.2f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(alone.left, alone.right, 1e-4f);

    // The mix above took 4800 frames, an even number, so the music is back on a positive sample
    // and the two tones line up.
    mixer.Start(Voice(2, tone, 50, AudioBus::Effects, 0.2f));
    // Both in phase: the peak is the sum of the two buses' levels.
    const float both = Mix(mixer, c_Rate / 10).left;
    mixer.SetBusVolume(AudioBus::Music, 0.5f);
    // Music and effects are equally loud, so halving one leaves 0.5 + 1 of 2 parts, or 0.75. The
    // mix is long enough for the volume change to settle before the measured tenth.
    EXPECT_NEAR(Mix(mixer, c_Rate / 5).left, both * 0.75f, 2e-3f);

    mixer.SetBusVolume(AudioBus::Music, 1);
    mixer.Duck(0.5f, 1);
    // Measured in the last 0.05 s of the half second, while the duck still holds.
    EXPECT_NEAR(Mix(mixer, c_Rate / 2).left, both * 0.75f, 2e-3f) << "the music dips under the duck";
    // Three more seconds let the duck run out and the music recover before the next measurement.
    Mix(mixer, c_Rate * 3);
    EXPECT_NEAR(Mix(mixer, c_Rate / 10).left, both, 2e-3f) << "and comes back once it is over";

    mixer.SetBusVolume(AudioBus::Effects, 0);
    EXPECT_NEAR(Mix(mixer, c_Rate / 5).left, alone.left, 2e-3f);
}

TEST(MixerTest, PanPutsASoundBetweenTheSpeakersAtEqualPower) {
    const std::vector<float> tone = Tone(4800);
    struct Case {
        float pan, left, right;
    };
    // The squares of left and right add up to 0.04 in each case, which is what equal power means.
    const Case cases[] = {{-1, 0.2f, 0}, {0, 0.2f * std::sqrt(0.5f), 0.2f * std::sqrt(0.5f)}, {1, 0, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        // A new mixer for each case, so no earlier voice adds to the peaks.
        Mixer mixer(c_Rate);
        VoiceStart start = Voice(1, tone, 50, AudioBus::Effects, 0.2f);
        start.pan = c.pan;
        mixer.Start(start);
        const Peaks peaks = Mix(mixer, 4800);
        EXPECT_NEAR(peaks.left, c.left, 1e-3f);
        EXPECT_NEAR(peaks.right, c.right, 1e-3f);
    }
    // A moving sound glides to its new place.
    Mixer mixer(c_Rate);
    mixer.Start(Voice(1, tone, 50, AudioBus::Effects, 0.2f));
    Mix(mixer, 480);
    mixer.Move(1, 0.2f, 1);
    // The last 48 of 480 frames are measured, about 10 ms after the move. The tolerances are wider
    // here, to leave room for the rest of the glide.
    const Peaks moved = Mix(mixer, 480);
    EXPECT_NEAR(moved.right, 0.2f, 0.02f);
    EXPECT_LT(moved.left, 0.03f);
}

TEST(MixerTest, EveryVoiceAtFullScaleNeverClips) {
    const std::vector<float> tone = Tone(48000);
    Mixer mixer(c_Rate);
    for (std::uint32_t handle = 1; handle <= Mixer::c_Voices; ++handle) {
        VoiceStart start = Voice(handle, tone, 50, handle % 2 ? AudioBus::Music : AudioBus::Effects, 1);
        // The remainders 0, 1 and 2 become left, centre and right.
        start.pan = float(handle % 3) - 1.f;
        mixer.Start(start);
    }
    // Checks the whole output rather than calling the Mix helper, which would miss a peak in the
    // first frames, before the limiter has settled.
    std::vector<float> out(2 * 48000);
    mixer.Mix(out.data(), 48000);
    float peak = 0;
    for (float sample : out) peak = std::max(peak, std::abs(sample));
    EXPECT_LE(peak, Mixer::c_Ceiling + 1e-6f);
    EXPECT_GT(peak, Mixer::c_Ceiling * 0.9f) << "the limiter holds the level, it does not silence it";
}

TEST(MixerTest, MuteSilencesAtOncePauseHoldsAndStopFadesOut) {
    const std::vector<float> tone = Tone(4800);
    Mixer mixer(c_Rate);
    VoiceStart once = Voice(1, tone, 50, AudioBus::Effects, 0.5f);
    once.loop = false;
    mixer.Start(once);
    Mix(mixer, 1000);

    mixer.SetMuted(true);
    std::vector<float> out(2 * 1000);
    // Mixed directly, because the helper's peaks cover only the last tenth and the silence has to
    // hold from the first frame.
    mixer.Mix(out.data(), 1000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; })) << "muted from the first frame";
    mixer.SetMuted(false);
    // The expected peak is 0.5 times 0.707, about 0.35.
    EXPECT_GT(Mix(mixer, 1000).left, 0.3f);

    // Muted, it played on: 3000 of its 4800 frames are gone. Paused, it holds, so 1700 frames after the pause
    // it still plays.
    mixer.SetPaused(true);
    mixer.Mix(out.data(), 1000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
    mixer.SetPaused(false);
    // 3000 + 1700 = 4700 frames, 100 short of the end. The 200 that follow go past it.
    Mix(mixer, 1700);
    EXPECT_TRUE(mixer.playing(1));
    Mix(mixer, 200);
    EXPECT_FALSE(mixer.playing(1)) << "a sound that is not looped ends with its samples";

    mixer.Start(Voice(2, tone));
    Mix(mixer, 100);
    // The voice loops, so only the stop can end it. 0.01 s is 480 frames: after 400 it still
    // fades, after 600 it is gone.
    mixer.Stop(2, 0.01f);
    Mix(mixer, 400);
    EXPECT_TRUE(mixer.playing(2)) << "still fading";
    Mix(mixer, 200);
    EXPECT_FALSE(mixer.playing(2));
}
}  // namespace
