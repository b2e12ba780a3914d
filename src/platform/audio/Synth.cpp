/*
 * Turns sound recipes and music tracks into mono sample buffers. RenderLayer runs an oscillator
 * through the filter, envelope and gain and adds the result to a buffer that RenderLayers shares
 * among a recipe's layers. RenderSound then closes the seam of a loop, while RenderMusic mixes
 * separately rendered notes on a grid of steps and folds the ringing end back over the start.
 * Balance comes last in both, since the seam work changes the peaks and the loudness it measures.
 * Nothing is kept between calls, and noise starts from a fixed seed, so equal input gives equal
 * samples.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>

#include "platform/audio/SoundRecipe.h"

namespace {
constexpr double c_TwoPi = 2 * std::numbers::pi;
/// Every sound is scaled (by its gain, never beyond full scale) until its loudest 50 ms reach this RMS: loud enough to
/// carry, with room left for the sounds that stack up in a busy moment before the mixer's limiter has to act.
constexpr float c_ReferenceRms = 0.2f;
constexpr float c_LoudnessWindowSeconds = 0.05f;
/// A loop's last stretch is cross-faded into its start over this long, so the seam does not click.
constexpr float c_LoopCrossfadeSeconds = 0.05f;
/// Filter coefficients follow a sweeping cutoff this often (samples): smooth to the ear, cheap to compute.
constexpr int c_FilterUpdateSamples = 32;

/// A band-limited step for the saw and square edges (polyBLEP), so high notes do not alias into hiss.
double PolyBlep(double phase, double increment) {
    // Just after the wrap the correction climbs from -1 to 0 within one sample step. Just before
    // the wrap, below, it climbs from 0 to 1. A saw subtracts it, so both sides of its drop from 1
    // to -1 meet near 0 instead of jumping.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1;
    }
    if (phase > 1 - increment) {
        const double t = (phase - 1) / increment;
        return t * t + t + t + 1;
    }
    return 0;
}

/// A second-order filter of the usual cookbook form.
class Biquad {
public:
    // Replaces the coefficients but keeps the past samples, so a sweeping cutoff can be updated in
    // the middle of a sound without restarting the filter.
    void Set(FilterKind kind, double cutoff, double q) {
        if (kind == FilterKind::None) {
            m_B0 = 1, m_B1 = m_B2 = m_A1 = m_A2 = 0;
            return;
        }
        // Pitch multiplies the cutoff, so it can leave the field's range: 20000 Hz an octave up
        // asks for 40000 Hz and is held at 48000 * 0.45 = 21600 Hz, below half the sample rate.
        const double w = c_TwoPi * std::clamp(cutoff, 20.0, c_AudioSampleRate * 0.45) / c_AudioSampleRate;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
            case FilterKind::LowPass:
                b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
                break;
            case FilterKind::HighPass:
                b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
                break;
            case FilterKind::BandPass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
            case FilterKind::None:
                break;
        }
        const double a0 = 1 + alpha;
        // Dividing by a0 here saves Process a division per sample. Within the clamped range the
        // sine is positive, so with a positive q a0 stays above 1.
        m_B0 = b0 / a0, m_B1 = b1 / a0, m_B2 = b2 / a0, m_A1 = -2 * c / a0, m_A2 = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = m_B0 * x + m_B1 * m_X1 + m_B2 * m_X2 - m_A1 * m_Y1 - m_A2 * m_Y2;
        // The older values must move first; storing x in m_X1 earlier would lose the sample that
        // m_X2 needs.
        m_X2 = m_X1, m_X1 = x, m_Y2 = m_Y1, m_Y1 = y;
        return y;
    }

private:
    double m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    double m_X1 = 0, m_X2 = 0, m_Y1 = 0, m_Y2 = 0;
};

// Each stage subtracts its duration from t, so the next one counts from its own start. A stage of
// length 0 fails its test and is passed over, which also avoids dividing by 0. With the default
// layer at t = 0.055, 0.05 remains after the attack, halfway through the 0.1 s decay to 0, so the
// level is 0.5.
double Envelope(const SynthLayer& layer, double t) {
    if (t < layer.m_Attack) return t / layer.m_Attack;
    t -= layer.m_Attack;
    if (t < layer.m_Hold) return 1;
    t -= layer.m_Hold;
    if (t < layer.m_Decay) return 1 + (layer.m_Sustain - 1) * (t / layer.m_Decay);
    t -= layer.m_Decay;
    if (t < layer.m_SustainTime) return layer.m_Sustain;
    t -= layer.m_SustainTime;
    // A layer with no hold, decay or sustain fades from its peak rather than from a sustain of zero.
    const double from = layer.m_Decay > 0 || layer.m_SustainTime > 0 ? layer.m_Sustain : 1.0;
    return layer.m_Release > 0 ? std::max(0.0, from * (1 - t / layer.m_Release)) : 0.0;
}

/// Sweeps exponentially from `from` to `to` (or stays at `from` when `to` is 0) over the share `t` of the layer.
double Sweep(double from, double to, double t) { return to > 0 ? from * std::pow(to / from, t) : from; }

/// Adds one layer into `out`, from its delay on.
void RenderLayer(const SynthLayer& layer, float pitch, std::uint32_t seed, std::vector<float>& out) {
    const double length = layer.Length();
    const size_t start = FramesIn(layer.m_Delay);
    // The inner min keeps the unsigned subtraction from wrapping when the delay lies beyond the
    // buffer; the count is then 0. A layer running past the end is cut off there. A layer of
    // length 0 also gives 0, so the division by length below is never reached.
    const size_t count = std::min(out.size() - std::min(out.size(), start), FramesIn(length));
    Biquad filter;
    double phase = 0, noiseFrom = 0, noiseTo = 0;
    // The shifts and XORs below can never leave 0, so the lowest bit is forced on.
    std::uint32_t noise = seed | 1u;
    auto nextNoise = [&noise] {
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        return double(noise) / 2147483648.0 - 1.0;
    };
    // noiseFrom is still 0, so noise glides from silence to its first random value.
    noiseTo = nextNoise();
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / c_AudioSampleRate;
        const double share = t / length;
        // The sweep is even in octaves, not in hertz: from 400 to 100 Hz, the halfway point is 200
        // Hz.
        double hz = Sweep(layer.m_Frequency, layer.m_EndFrequency, share) * pitch;
        if (layer.m_VibratoDepth > 0)
            hz *= std::pow(2.0, layer.m_VibratoDepth / 12 * std::sin(c_TwoPi * layer.m_VibratoRate * t));
        // With a step of at most 1, the single subtraction after the phase advances is enough to
        // bring it back below 1.
        const double increment = std::min(hz / c_AudioSampleRate, 1.0);
        double value = 0;
        switch (layer.m_Wave) {
            case Waveform::Sine:
                value = std::sin(c_TwoPi * phase);
                break;
            case Waveform::Triangle:
                value = 1 - 4 * std::abs(phase - 0.5);
                break;
            case Waveform::Saw:
                value = 2 * phase - 1 - PolyBlep(phase, increment);
                break;
            // A square has two jumps, up where the phase wraps and down at the pulse width. The
            // second correction uses a phase shifted to reach 0 at the width, and is subtracted
            // because that edge falls.
            case Waveform::Square: {
                const double width = layer.m_PulseWidth;
                value = (phase < width ? 1 : -1) + PolyBlep(phase, increment) -
                        PolyBlep(std::fmod(phase + 1 - width, 1.0), increment);
                break;
            }
            case Waveform::Noise:
                value = noiseFrom + (noiseTo - noiseFrom) * phase;
                break;
        }
        phase += increment;
        if (phase >= 1) {
            phase -= 1;
            noiseFrom = noiseTo, noiseTo = nextNoise();
        }
        if (layer.m_Filter != FilterKind::None) {
            // Sample 0 passes this test, so the coefficients are set before the first Process
            // call. The cutoff is multiplied by pitch, so the tone colour follows the note.
            if (i % c_FilterUpdateSamples == 0)
                filter.Set(layer.m_Filter, Sweep(layer.m_Cutoff, layer.m_EndCutoff, share) * pitch, layer.m_Resonance);
            value = filter.Process(value);
        }
        out[start + i] += float(value * Envelope(layer, t) * layer.m_Gain);
    }
}

/// Renders the layers over `seconds`, without balancing.
std::vector<float> RenderLayers(const SoundRecipe& recipe, float pitch, double seconds) {
    std::vector<float> out(FramesIn(seconds), 0.f);
    std::uint32_t seed = 0x9E3779B9u;
    for (const SynthLayer& layer : recipe.m_Layers) {
        RenderLayer(layer, pitch, seed, out);
        // Steps the seed on so that noise layers do not all start alike. Adding or removing a
        // layer therefore changes the noise of those after it.
        seed = seed * 1664525u + 1013904223u;
    }
    return out;
}

void Balance(std::vector<float>& samples, float gain) {
    const Loudness loudness = MeasureLoudness(samples);
    // Silent or empty buffers stay as they are; scaling them would divide by 0.
    if (loudness.peak <= 0) return;
    // The smaller factor wins. With an RMS of 0.1, a peak of 0.8 and a gain of 1, loudness asks
    // for 2 but the peak allows 1.25, so the sound ends at full scale and below the reference.
    const float scale = std::min(c_ReferenceRms / loudness.rms * gain, 1.f / loudness.peak);
    for (float& sample : samples) sample *= scale;
}

/// Adds what rings past `length` samples back over the start, so that the buffer loops without a seam.
void WrapTail(std::vector<float>& samples, size_t length) {
    // The modulo lets a tail longer than the whole loop wrap several times. The length must not be
    // 0, which RenderMusic rules out before calling.
    for (size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
    samples.resize(length);
}
}  // namespace

// Negative times count as 0, since converting a negative number to an unsigned size would give a
// huge one.
std::size_t FramesIn(double seconds) { return std::size_t(std::llround(std::max(seconds, 0.0) * c_AudioSampleRate)); }

Loudness MeasureLoudness(std::span<const float> samples) {
    Loudness loudness;
    const size_t window = FramesIn(c_LoudnessWindowSeconds);
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        loudness.peak = std::max(loudness.peak, std::abs(samples[i]));
        sum += double(samples[i]) * samples[i];
        // Drops the sample that leaves the window, so one pass is enough whatever the window's
        // length. The sum is a double to keep rounding errors small over many additions and
        // subtractions.
        if (i >= window) sum -= double(samples[i - window]) * samples[i - window];
        // Until the window fills, the mean covers the samples so far, so a sound shorter than 50
        // ms is not diluted by silence it does not have.
        loudest = std::max(loudest, sum / double(std::min(i + 1, window)));
    }
    loudness.rms = float(std::sqrt(std::max(loudest, 0.0)));
    return loudness;
}

std::vector<float> RenderSound(const SoundRecipe& recipe, float pitch) {
    std::vector<float> out;
    if (recipe.m_Loop) {
        const size_t length = FramesIn(recipe.m_LoopLength);
        const size_t fade = std::min(length / 2, FramesIn(c_LoopCrossfadeSeconds));
        // Renders past the loop's end to get the material that is blended into the start.
        out = RenderLayers(recipe, pitch, double(recipe.m_LoopLength) + c_LoopCrossfadeSeconds);
        for (size_t i = 0; i < fade; ++i) {
            const float in = float(i) / float(fade);
            // At i = 0 the result is purely out[length], the natural successor of the loop's last
            // sample, so the jump back is continuous. By the end of the fade the original start
            // has taken over.
            out[i] = out[i] * in + out[length + i] * (1 - in);
        }
        out.resize(length);
    } else {
        out = RenderLayers(recipe, pitch, recipe.Length());
    }
    Balance(out, recipe.m_Gain);
    return out;
}

std::vector<float> RenderMusic(const MusicTrack& track, int transpose) {
    // At 120 beats per minute and 4 steps per beat this is 0.125 s, or 6000 frames.
    const double stepSeconds = 60.0 / (double(track.m_Tempo) * track.m_StepsPerBeat);
    std::map<std::pair<size_t, int>, std::vector<float>> notes;
    auto note = [&](size_t instrument, int semitones) -> const std::vector<float>& {
        // Each pairing of instrument and pitch is rendered once and reused. A map keeps references
        // to its entries valid while others are added, so the returned reference stays good.
        auto [found, fresh] = notes.try_emplace({instrument, semitones});
        if (fresh) {
            const MusicInstrument& played = track.m_Instruments[instrument];
            const float pitch = float(std::pow(2.0, semitones / 12.0));
            found->second = RenderLayers(*played.m_Sound, pitch, played.m_Sound->Length());
            // Notes are balanced one by one, so pitch alone does not make one much louder than
            // another.
            Balance(found->second, played.m_Gain * played.m_Sound->m_Gain);
        }
        return found->second;
    };
    std::vector<float> out;
    size_t step = 0;
    auto place = [&](const std::vector<float>& sound, size_t at) {
        // The position comes from the step number rather than from adding up rounded step lengths,
        // so rounding errors do not build up over a long track.
        const size_t from = FramesIn(double(at) * stepSeconds);
        if (out.size() < from + sound.size()) out.resize(from + sound.size(), 0.f);
        for (size_t i = 0; i < sound.size(); ++i) out[from + i] += sound[i];
    };
    for (const std::string& name : track.m_Sequence) {
        auto pattern = std::find_if(track.m_Patterns.begin(), track.m_Patterns.end(),
                                    [&](const MusicPattern& candidate) { return candidate.m_Name == name; });
        // An unknown pattern name takes up no time in the track.
        if (pattern == track.m_Patterns.end()) continue;
        size_t patternSteps = 0;
        for (const MusicPart& part : pattern->m_Parts) {
            auto instrument = std::find_if(track.m_Instruments.begin(), track.m_Instruments.end(),
                                           [&](const MusicInstrument& i) { return i.m_Name == part.m_Instrument; });
            const std::vector<std::string> steps = part.Steps();
            // The longest part sets the pattern's length. This must precede the check for a
            // missing instrument, so that a part that cannot sound still holds its time.
            patternSteps = std::max(patternSteps, steps.size());
            if (instrument == track.m_Instruments.end() || !instrument->m_Sound) continue;
            for (size_t i = 0; i < steps.size(); ++i) {
                int semitones = 0;
                // Rests fail to parse and so place nothing, as would a misspelt note; the step
                // still passes.
                if (ParseNote(steps[i], semitones))
                    place(note(size_t(instrument - track.m_Instruments.begin()), semitones + transpose), step + i);
            }
        }
        step += patternSteps;
    }
    const size_t length = FramesIn(double(step) * stepSeconds);
    if (length == 0) return {};
    // A track that ends in rests is padded to its full length here, while notes ringing past the
    // end are kept for WrapTail.
    out.resize(std::max(out.size(), length), 0.f);
    WrapTail(out, length);
    Balance(out, track.m_Gain);
    return out;
}
