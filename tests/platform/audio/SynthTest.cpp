/*
 * Renders the sound recipes and music tracks from the project's assets and checks length, loudness
 * and repeatability, then tests note parsing and recipe validation on small inputs. Assets come
 * through Resources, which is shared, so a test that sets its root also unloads what it loaded.
 * Expected lengths are worked out from the recipe data and compared with the number of samples
 * rendered.
 */
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/SoundRecipe.h"
#include "platform/core/Resources.h"
#include "support/TempFolder.h"

namespace {

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(std::filesystem::path(TUMBLELEG_SOURCE_DIR) / "assets"); }
    // Drops the loaded assets so that the next test, which may use another root, starts clean.
    // Recipe pointers are not valid after this.
    void TearDown() override { Resources::UnloadAll(); }
};

TEST_F(SynthTest, EveryShippedSoundSoundsWithinItsLengthAtABalancedLoudness) {
    const std::vector<SoundRecipe*> recipes = Resources::LoadAll<SoundRecipe>("Audio");
    // A lower bound lets sounds be added, while an empty or misplaced folder cannot pass by giving
    // the loop nothing to check.
    ASSERT_GE(recipes.size(), 29u);
    for (const SoundRecipe* recipe : recipes) {
        SCOPED_TRACE(recipe->name());
        const std::vector<float> samples = RenderSound(*recipe);
        EXPECT_EQ(samples.size(), FramesIn(recipe->Length()));
        // The accepted loudness follows the recipe's gain: at a gain of 0.5 the RMS must lie
        // between 0.025 and about 0.1.
        const Loudness loudness = MeasureLoudness(samples);
        EXPECT_LE(loudness.peak, 1.f + 1e-5f);
        // Loud enough to be heard next to the others, never far louder than its gain allows.
        EXPECT_GT(loudness.rms, 0.05f * recipe->m_Gain);
        EXPECT_LE(loudness.rms, 0.2f * recipe->m_Gain + 1e-4f);
        // Sound begins within the first tenth of a second: nothing waits in silence to be cut by a steal.
        const auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 0.01f; });
        // If no sample is above 0.01, first is the end of the vector and the distance is the full
        // length.
        EXPECT_LT(first - samples.begin(), c_AudioSampleRate / 10);
        EXPECT_EQ(samples, RenderSound(*recipe)) << "the same recipe always renders the same sound";
    }
}

TEST_F(SynthTest, MusicLoopsOverItsSequenceInTheThemesKey) {
    const std::vector<MusicTrack*> tracks = Resources::LoadAll<MusicTrack>("Audio");
    ASSERT_EQ(tracks.size(), 2u);
    for (const MusicTrack* track : tracks) {
        SCOPED_TRACE(track->name());
        // Counts the steps independently of the renderer. A pattern named twice in the sequence
        // counts twice.
        std::size_t steps = 0;
        for (const std::string& name : track->m_Sequence)
            for (const MusicPattern& pattern : track->m_Patterns)
                if (pattern.m_Name == name) {
                    // The longest part sets a pattern's length; shorter parts do not shorten it.
                    std::size_t longest = 0;
                    for (const MusicPart& part : pattern.m_Parts) longest = std::max(longest, part.Steps().size());
                    steps += longest;
                }
        // Steps over steps per minute, in seconds: 64 steps at tempo 120 with 4 steps a beat take
        // 64 * 60 / 480 = 8 s.
        const double seconds = double(steps) * 60.0 / (double(track->m_Tempo) * track->m_StepsPerBeat);
        const std::vector<float> home = RenderMusic(*track, track->TransposeFor(0));
        EXPECT_EQ(home.size(), FramesIn(seconds));
        const Loudness loudness = MeasureLoudness(home);
        EXPECT_GT(loudness.rms, 0.05f);
        EXPECT_LE(loudness.peak, 1.f + 1e-5f);
        // Without different transposes the comparison on the next line would mean nothing, so the
        // test stops here.
        ASSERT_NE(track->TransposeFor(0), track->TransposeFor(1));
        EXPECT_NE(home, RenderMusic(*track, track->TransposeFor(1))) << "the next theme plays it in another key";
        // Theme indices wrap round: -1 is the last entry.
        EXPECT_EQ(track->TransposeFor(-1), track->TransposeFor(int(track->m_ThemeTransposes.size()) - 1));
    }
}

TEST(SoundRecipeTest, NoteNames) {
    struct Case {
        const char* name;
        bool valid;
        int semitones;
    };
    // Semitones count from C4, twelve to an octave: F#3 is 6 - 12 = -6 and Bb2 is 10 - 24 = -14.
    // Lower case is accepted, but a missing or two-digit octave is not, and a rest is not a note.
    const Case cases[] = {{"C4", true, 0},    {"A4", true, 9},   {"C3", true, -12}, {"F#3", true, -6},
                          {"Bb2", true, -14}, {"c5", true, 12},  {"H4", false, 0},  {"C", false, 0},
                          {"C#", false, 0},   {"C44", false, 0}, {".", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int semitones = 0;
        EXPECT_EQ(ParseNote(c.name, semitones), c.valid);
        if (c.valid) {
            EXPECT_EQ(semitones, c.semitones);
        }
    }
}

TEST(SoundRecipeTest, ValidationNamesEveryFaultOfATrackAndASound) {
    TempFolder assets;
    std::filesystem::create_directories(assets.path() / "Audio");
    std::ofstream(assets.path() / "Audio" / "Beep.asset.json")
        << R"({"type": "SoundRecipe", "m_Layers": [{"m_Gain": 0}]})";
    // Holds one fault of each kind next to valid entries, such as the C4 notes, pattern A and
    // transpose 0, which must not be reported.
    std::ofstream(assets.path() / "Audio" / "Song.asset.json") << R"({"type": "MusicTrack",
        "m_Instruments": [{"m_Name": "Beep", "m_Sound": "Audio/Beep"}, {"m_Name": "Drum"}],
        "m_Patterns": [{"m_Name": "A", "m_Parts": [{"m_Instrument": "Beep", "m_Notes": "C4 . X9"},
                                                   {"m_Instrument": "Horn", "m_Notes": "C4"}]}],
        "m_Sequence": ["A", "B"], "m_ThemeTransposes": [0, 13]})";
    Resources::SetRoot(assets.path());
    const std::vector<std::string> faults = CheckAudioRecipes("Audio");
    // The faults are plain strings, so they stay valid after the assets are gone.
    Resources::UnloadAll();
    const std::string beep = (assets.path() / "Audio" / "Beep.asset.json").string();
    const std::string song = (assets.path() / "Audio" / "Song.asset.json").string();
    // The whole list is compared, so the order counts too: file by file, then by field, and a
    // fault reported twice would fail.
    const std::vector<std::string> expected = {
        beep + ": /m_Layers/0: the layer never sounds (no gain or no length)",
        song + ": /m_Instruments/1/m_Sound: the instrument has no sound",
        song + ": /m_Patterns/0/m_Parts/0/m_Notes: 'X9' is no note (C4, F#3, Bb2) nor a rest (.)",
        song + ": /m_Patterns/0/m_Parts/1/m_Instrument: no instrument 'Horn' in the track",
        song + ": /m_Sequence/1: no pattern 'B' in the track",
        song + ": /m_ThemeTransposes/1: more than an octave away",
    };
    EXPECT_EQ(faults, expected);
}
}  // namespace
