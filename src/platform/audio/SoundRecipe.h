#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/ScriptableObject.h"

enum class Waveform { Sine, Triangle, Square, Saw, Noise };
template <> struct EnumNames<Waveform> {
    static constexpr std::array<std::string_view, 5> names{"Sine", "Triangle", "Square", "Saw", "Noise"};
};

enum class FilterKind { None, LowPass, HighPass, BandPass };
template <> struct EnumNames<FilterKind> {
    static constexpr std::array<std::string_view, 4> names{"None", "LowPass", "HighPass", "BandPass"};
};

/// One voice of a sound: an oscillator (or noise) through an optional filter, shaped by an envelope.
/// The envelope rises over the attack, holds at full level, decays to the sustain level, stays there for
/// the sustain time and fades to silence over the release; the layer lasts exactly that long.
struct SynthLayer {
    Waveform m_Wave = Waveform::Sine;
    /// Pitch at the layer's start, Hz (for noise: how often its value changes, Hz).
    float m_Frequency = 440;
    /// Pitch at the layer's end, Hz, reached on an exponential sweep; 0 keeps m_Frequency.
    float m_EndFrequency = 0;
    /// Share of a square wave's period spent high.
    float m_PulseWidth = 0.5f;
    /// Depth (semitones) and rate (Hz) of a pitch wobble.
    float m_VibratoDepth = 0;
    float m_VibratoRate = 5;
    /// Seconds of silence before the layer starts.
    float m_Delay = 0;
    float m_Attack = 0.005f;
    float m_Hold = 0;
    float m_Decay = 0.1f;
    /// Level held after the decay, 0…1.
    float m_Sustain = 0;
    float m_SustainTime = 0;
    float m_Release = 0.02f;
    float m_Gain = 1;
    FilterKind m_Filter = FilterKind::None;
    /// Filter corner (or centre) at the start and at the end of the layer, Hz; an end of 0 keeps the start.
    float m_Cutoff = 2000;
    float m_EndCutoff = 0;
    /// Filter sharpness (Q); 0.707 is flat.
    float m_Resonance = 0.707f;

    /// Seconds from the layer's start (after its delay) to its end.
    float Length() const { return m_Attack + m_Hold + m_Decay + m_SustainTime + m_Release; }
    void Visit(Archive& archive);
};

/// A sound effect, or a music instrument, as a designer writes it: layers mixed together. The game renders
/// it once at load; a sound is then scaled so that its loudness (RMS) meets the mixer's reference, never
/// beyond full scale, times m_Gain, so that no sound towers over the others by accident.
class SoundRecipe : public ScriptableObject {
public:
    std::vector<SynthLayer> m_Layers;
    /// Loudness relative to the reference (1 = as loud as every other sound at 1).
    float m_Gain = 1;
    /// Who keeps a voice when all are busy: a sound takes the voice of one of lower or equal priority.
    int m_Priority = 50;
    /// Plays on until stopped; m_LoopLength seconds repeat seamlessly.
    bool m_Loop = false;
    float m_LoopLength = 1;

    /// Seconds of the rendered sound: the loop, or until the last layer ends.
    float Length() const;
    void Visit(Archive& archive) override;
};

/// An instrument of a music track: a recipe tuned to C4 (261.63 Hz), which each note re-pitches.
struct MusicInstrument {
    std::string m_Name;
    Ref<SoundRecipe> m_Sound;
    float m_Gain = 1;
    void Visit(Archive& archive);
};

/// One instrument's line in a pattern: a note name ("C4", "F#3", "Bb2") or "." (nothing) per step,
/// separated by spaces.
struct MusicPart {
    std::string m_Instrument;
    std::string m_Notes;
    /// The steps of m_Notes, one word each.
    std::vector<std::string> Steps() const;
    void Visit(Archive& archive);
};

struct MusicPattern {
    std::string m_Name;
    std::vector<MusicPart> m_Parts;
    void Visit(Archive& archive);
};

/// A looping piece of music: patterns of steps played in sequence at a tempo. Each colour theme plays it
/// transposed by its entry of m_ThemeTransposes (the theme's index, wrapped into the list).
class MusicTrack : public ScriptableObject {
public:
    /// Beats per minute.
    float m_Tempo = 120;
    int m_StepsPerBeat = 4;
    float m_Gain = 1;
    std::vector<MusicInstrument> m_Instruments;
    std::vector<MusicPattern> m_Patterns;
    /// Pattern names, played in this order and then again from the first.
    std::vector<std::string> m_Sequence;
    std::vector<int> m_ThemeTransposes;

    /// The semitones the theme at that index (any integer) transposes by.
    int TransposeFor(int themeIndex) const;
    void Visit(Archive& archive) override;
};

/// The semitones of a note name relative to C4 ("A4" is 9, "C3" −12), or false when it is no note.
bool ParseNote(std::string_view name, int& semitones);

/// Faults of the recipes under the folder that their fields' ranges do not catch: parts naming no instrument
/// of the track, instruments without a sound, sequences naming no pattern, steps that are no note, layers that
/// never sound. Each fault reads "FILE: JSON-PATH: message".
std::vector<std::string> CheckAudioRecipes(std::string_view folder);
