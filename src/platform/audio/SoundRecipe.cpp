/*
 * Describes synthesized sounds and music tracks to an Archive, answers small questions about them,
 * and checks them for mistakes that a range on a single field cannot express. The Visit methods
 * hand fields to the archive by name, with limits on many of the numeric ones. CheckAudioRecipes
 * loads the assets under a folder and leans on the same helpers the renderer uses,
 * SynthLayer::Length, MusicPart::Steps and ParseNote, so both read durations and notes alike.
 * Mistakes are collected as text instead of stopping the check, so one run reports faults from
 * many assets.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/Resources.h"

namespace {
constexpr FieldRange c_Audible{20, 20000};
constexpr FieldRange c_Seconds{0, 30};
constexpr FieldRange c_Level{0, 1};
}  // namespace

void SynthLayer::Visit(Archive& archive) {
    archive.Field("m_Wave", m_Wave);
    archive.Field("m_Frequency", m_Frequency, c_Audible);
    // Starts at 0 rather than at the audible limit, because 0 means that the pitch stays at
    // m_Frequency. m_EndCutoff below follows the same rule.
    archive.Field("m_EndFrequency", m_EndFrequency, {0, 20000});
    // At a width of 0 or 1 a square wave would never change level, so the range stops short of
    // both.
    archive.Field("m_PulseWidth", m_PulseWidth, {0.05, 0.95});
    archive.Field("m_VibratoDepth", m_VibratoDepth, {0, 12});
    archive.Field("m_VibratoRate", m_VibratoRate, {0, 40});
    archive.Field("m_Delay", m_Delay, c_Seconds);
    archive.Field("m_Attack", m_Attack, c_Seconds);
    archive.Field("m_Hold", m_Hold, c_Seconds);
    archive.Field("m_Decay", m_Decay, c_Seconds);
    archive.Field("m_Sustain", m_Sustain, c_Level);
    archive.Field("m_SustainTime", m_SustainTime, c_Seconds);
    archive.Field("m_Release", m_Release, c_Seconds);
    archive.Field("m_Gain", m_Gain, c_Level);
    archive.Field("m_Filter", m_Filter);
    archive.Field("m_Cutoff", m_Cutoff, c_Audible);
    archive.Field("m_EndCutoff", m_EndCutoff, {0, 20000});
    // The filter divides by this value, so the range must exclude 0.
    archive.Field("m_Resonance", m_Resonance, {0.1, 20});
}

float SoundRecipe::Length() const {
    if (m_Loop) return m_LoopLength;
    // Layers start together and overlap, so the longest end counts, not the sum. A layer's own
    // Length leaves out its delay, which is added here: a 0.3 s layer delayed by 0.2 s beside an
    // undelayed 0.4 s layer gives 0.5 s. With no layers the result is 0.
    float length = 0;
    for (const SynthLayer& layer : m_Layers) length = std::max(length, layer.m_Delay + layer.Length());
    return length;
}

void SoundRecipe::Visit(Archive& archive) {
    archive.Field("m_Layers", m_Layers);
    archive.Field("m_Gain", m_Gain, {0, 2});
    archive.Field("m_Priority", m_Priority, {0, 100});
    archive.Field("m_Loop", m_Loop);
    // At the minimum of 0.1 s a loop has 4800 frames, and half of that is just the 2400 frames
    // that RenderSound cross-fades at the seam.
    archive.Field("m_LoopLength", m_LoopLength, {0.1, 30});
}

REGISTER_ASSET(SoundRecipe)

void MusicInstrument::Visit(Archive& archive) {
    archive.Field("m_Name", m_Name);
    archive.Field("m_Sound", m_Sound);
    archive.Field("m_Gain", m_Gain, {0, 2});
}

std::vector<std::string> MusicPart::Steps() const {
    std::vector<std::string> steps;
    std::istringstream words(m_Notes);
    // Extraction skips runs of whitespace, so extra spaces add no steps and an empty m_Notes gives
    // an empty list.
    for (std::string word; words >> word;) steps.push_back(word);
    return steps;
}

void MusicPart::Visit(Archive& archive) {
    archive.Field("m_Instrument", m_Instrument);
    archive.Field("m_Notes", m_Notes);
}

void MusicPattern::Visit(Archive& archive) {
    archive.Field("m_Name", m_Name);
    archive.Field("m_Parts", m_Parts);
}

int MusicTrack::TransposeFor(int themeIndex) const {
    // Returning early also keeps the modulo below from dividing by zero.
    if (m_ThemeTransposes.empty()) return 0;
    const int count = int(m_ThemeTransposes.size());
    // In C++ the remainder of a negative number is negative, so the count is added before a second
    // modulo. With 3 entries, index -1 gives -1, then 2, then entry 2; index 4 gives 1, then 4,
    // then entry 1.
    return m_ThemeTransposes[size_t(((themeIndex % count) + count) % count)];
}

void MusicTrack::Visit(Archive& archive) {
    archive.Field("m_Tempo", m_Tempo, {40, 240});
    archive.Field("m_StepsPerBeat", m_StepsPerBeat, {1, 8});
    archive.Field("m_Gain", m_Gain, {0, 2});
    archive.Field("m_Instruments", m_Instruments);
    archive.Field("m_Patterns", m_Patterns);
    archive.Field("m_Sequence", m_Sequence);
    archive.Field("m_ThemeTransposes", m_ThemeTransposes);
}

REGISTER_ASSET(MusicTrack)

bool ParseNote(std::string_view name, int& semitones) {
    static constexpr int c_Letters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // The shortest note is a letter and an octave digit. This also rejects the rest "." and makes
    // name[0] and name[1] valid to read.
    if (name.size() < 2) return false;
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int value = c_Letters[letter - 'A'];
    size_t at = 1;
    if (name[at] == '#')
        value += 1, ++at;
    else if (name[at] == 'b')
        value -= 1, ++at;
    // Exactly one digit must remain. The length is tested first, so "C#" fails before name[2] is
    // read; "C10" and "C-1" fail too.
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return false;
    // Written only on success, so a failed parse leaves the caller's value alone. "Bb2" gives 11 -
    // 1 + (2 - 4) * 12 = -14. An accidental may cross the octave: "Cb4" is -1 and "B#4" is 12.
    semitones = value + (name[at] - '4') * 12;
    return true;
}

std::vector<std::string> CheckAudioRecipes(std::string_view folder) {
    std::vector<std::string> faults;
    for (const std::string& path : Resources::AssetPaths(folder)) {
        const std::string file = (Resources::Root() / (path + ".asset.json")).string();
        auto fault = [&](const std::string& where, const std::string& message) {
            faults.push_back(fmt::format("{}: {}: {}", file, where, message));
        };
        if (const auto* recipe = dynamic_cast<const SoundRecipe*>(Resources::LoadObject(path))) {
            if (recipe->m_Layers.empty()) fault("/m_Layers", "a sound needs at least one layer");
            for (size_t i = 0; i < recipe->m_Layers.size(); ++i) {
                const SynthLayer& layer = recipe->m_Layers[i];
                // Length excludes the delay, so a layer with nothing but a delay counts as having
                // no length.
                if (layer.m_Gain <= 0 || layer.Length() <= 0)
                    fault(fmt::format("/m_Layers/{}", i), "the layer never sounds (no gain or no length)");
                else if (!recipe->m_Loop && layer.m_Attack + layer.m_Hold + layer.m_Decay <= 0 && layer.m_Sustain <= 0)
                    fault(fmt::format("/m_Layers/{}/m_Sustain", i), "the layer never rises above silence");
            }
            continue;
        }
        const auto* track = dynamic_cast<const MusicTrack*>(Resources::LoadObject(path));
        // An asset of neither class gives null from both casts and is skipped without a fault.
        if (!track) continue;
        // The names are gathered in dependency order: instruments before the parts that refer to
        // them, and patterns before the sequence that refers to them.
        std::set<std::string> instruments, patterns;
        for (size_t i = 0; i < track->m_Instruments.size(); ++i) {
            const MusicInstrument& instrument = track->m_Instruments[i];
            if (!instrument.m_Sound) fault(fmt::format("/m_Instruments/{}/m_Sound", i), "the instrument has no sound");
            // insert reports false for a name already in the set. RenderMusic takes the first
            // instrument with a matching name, so a second one of the same name would never be
            // heard.
            if (!instruments.insert(instrument.m_Name).second)
                fault(fmt::format("/m_Instruments/{}/m_Name", i),
                      "another instrument has the name '" + instrument.m_Name + "'");
        }
        for (size_t p = 0; p < track->m_Patterns.size(); ++p) {
            const MusicPattern& pattern = track->m_Patterns[p];
            patterns.insert(pattern.m_Name);
            for (size_t i = 0; i < pattern.m_Parts.size(); ++i) {
                const MusicPart& part = pattern.m_Parts[i];
                const std::string where = fmt::format("/m_Patterns/{}/m_Parts/{}", p, i);
                if (!instruments.count(part.m_Instrument))
                    fault(where + "/m_Instrument", "no instrument '" + part.m_Instrument + "' in the track");
                // Only whether the parse succeeds matters here; the number itself is not used.
                int semitones = 0;
                for (const std::string& step : part.Steps())
                    if (step != "." && !ParseNote(step, semitones))
                        fault(where + "/m_Notes", "'" + step + "' is no note (C4, F#3, Bb2) nor a rest (.)");
            }
        }
        if (track->m_Sequence.empty()) fault("/m_Sequence", "the track plays no pattern");
        for (size_t i = 0; i < track->m_Sequence.size(); ++i)
            if (!patterns.count(track->m_Sequence[i]))
                fault(fmt::format("/m_Sequence/{}", i), "no pattern '" + track->m_Sequence[i] + "' in the track");
        // Exactly 12 semitones up or down still passes.
        for (size_t i = 0; i < track->m_ThemeTransposes.size(); ++i)
            if (std::abs(track->m_ThemeTransposes[i]) > 12)
                fault(fmt::format("/m_ThemeTransposes/{}", i), "more than an octave away");
    }
    return faults;
}
