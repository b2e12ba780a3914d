#pragma once
#include <cstddef>
#include <span>
#include <vector>

class MusicTrack;
class SoundRecipe;

/// Frames per second of every rendered sound and of the mix.
constexpr int c_AudioSampleRate = 48000;

/// Frames in that many seconds, to the nearest frame.
std::size_t FramesIn(double seconds);

/// How loud a rendered sound is: its highest sample and the RMS of its loudest 50 ms (full scale is 1).
struct Loudness {
    float peak = 0;
    float rms = 0;
};
Loudness MeasureLoudness(std::span<const float> samples);

/// Renders a recipe to mono samples at c_AudioSampleRate, every layer's pitch (and noise rate) times
/// `pitch`, then balances it: scaled to the loudness reference times the recipe's gain, never beyond
/// full scale. The same recipe always renders the same samples. A loop's end runs seamlessly into its start.
std::vector<float> RenderSound(const SoundRecipe& recipe, float pitch = 1);

/// Renders one pass of the track's sequence, transposed by that many semitones, as mono samples whose
/// end runs seamlessly into their start (notes ringing past the end sound over the start), balanced as a
/// sound is.
std::vector<float> RenderMusic(const MusicTrack& track, int transpose);
