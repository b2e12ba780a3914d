#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
/// Bus volumes glide to a new setting over about this long, so a slider drag does not crackle.
constexpr float c_BusGlideSeconds = 0.02f;
/// The music dips under a duck this fast and comes back this slowly, as a listener expects.
constexpr float c_DuckAttackSeconds = 0.06f;
constexpr float c_DuckReleaseSeconds = 0.5f;
constexpr float c_UnmuteSeconds = 0.01f;
/// After catching a peak the limiter gives the gain back over about this long.
constexpr float c_LimiterReleaseSeconds = 0.15f;
/// Pole of the DC blocker (a corner near 4 Hz): sweeps that start at a phase of zero leave an offset that
/// would otherwise pile up over the stacked sounds and eat the limiter's headroom.
constexpr float c_DcPole = 0.9995f;

/// Per-frame factor that closes (1 − factor) of the gap to a target over `seconds` by about two thirds.
float Glide(float seconds, int sampleRate) { return 1.f - std::exp(-1.f / (seconds * float(sampleRate))); }

void PanGains(float gain, float pan, float& left, float& right) {
    // Equal power: a sound moving across keeps its loudness.
    const float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * float(std::numbers::pi) / 4.f;
    left = gain * std::cos(angle);
    right = gain * std::sin(angle);
}
}  // namespace

Mixer::Mixer(int sampleRate) : m_SampleRate(sampleRate) {}

void Mixer::Send(const Command& command) {
    const std::size_t tail = m_QueueTail.load(std::memory_order_relaxed);
    const std::size_t next = (tail + 1) % c_QueueSize;
    // A full queue means the mixing thread stalled for thousands of requests; dropping one is the lesser harm.
    if (next == m_QueueHead.load(std::memory_order_acquire)) return;
    m_Queue[tail] = command;
    m_QueueTail.store(next, std::memory_order_release);
}

void Mixer::Start(const VoiceStart& start) {
    if (start.handle == 0 || !start.samples || start.length == 0) return;
    Send({Command::Kind::Start, start});
}
void Mixer::Stop(std::uint32_t handle, float fadeSeconds) {
    Send({Command::Kind::Stop, VoiceStart{handle}, fadeSeconds});
}
void Mixer::Move(std::uint32_t handle, float gain, float pan) {
    Send({Command::Kind::Move, VoiceStart{handle}, gain, pan});
}
void Mixer::SetBusVolume(AudioBus bus, float volume) {
    Send({Command::Kind::BusVolume, {}, float(bus), std::clamp(volume, 0.f, 1.f)});
}
void Mixer::Duck(float depth, float seconds) {
    Send({Command::Kind::Duck, {}, std::clamp(depth, 0.f, 1.f), std::max(seconds, 0.f)});
}
void Mixer::SetMuted(bool muted) { Send({Command::Kind::Mute, {}, muted ? 1.f : 0.f}); }
void Mixer::SetPaused(bool paused) { Send({Command::Kind::Pause, {}, paused ? 1.f : 0.f}); }

Mixer::Voice* Mixer::Find(std::uint32_t handle) {
    for (Voice& voice : m_Voices)
        if (voice.busy() && voice.sound.handle == handle) return &voice;
    return nullptr;
}

void Mixer::StartVoice(const VoiceStart& start) {
    Voice* chosen = nullptr;
    for (Voice& voice : m_Voices)
        if (!voice.busy()) {
            chosen = &voice;
            break;
        }
    if (!chosen)
        for (Voice& voice : m_Voices) {
            if (voice.sound.priority > start.priority) continue;
            if (!chosen || voice.sound.priority < chosen->sound.priority ||
                (voice.sound.priority == chosen->sound.priority && voice.order < chosen->order))
                chosen = &voice;
        }
    if (!chosen) return;
    Voice& voice = *chosen;
    voice = Voice{};
    voice.sound = start;
    voice.order = ++m_Started;
    PanGains(start.gain, start.pan, voice.targetLeft, voice.targetRight);
    voice.left = voice.targetLeft, voice.right = voice.targetRight;
    if (start.fadeIn > 0) {
        voice.fade = 0;
        voice.fadeStep = 1.f / (start.fadeIn * float(m_SampleRate));
    } else {
        voice.fade = 1;
    }
}

void Mixer::Apply(const Command& command) {
    switch (command.kind) {
        case Command::Kind::Start:
            StartVoice(command.start);
            break;
        case Command::Kind::Stop:
            if (Voice* voice = Find(command.start.handle)) {
                if (command.a <= 0) {
                    *voice = Voice{};
                } else {
                    voice->stopping = true;
                    voice->fadeStep = -1.f / (command.a * float(m_SampleRate));
                }
            }
            break;
        case Command::Kind::Move:
            if (Voice* voice = Find(command.start.handle))
                PanGains(command.a, command.b, voice->targetLeft, voice->targetRight);
            break;
        case Command::Kind::BusVolume:
            m_BusTarget[size_t(command.a)] = command.b;
            break;
        case Command::Kind::Duck:
            m_DuckTarget = 1.f - command.a;
            m_DuckFramesLeft = int(command.b * float(m_SampleRate));
            break;
        case Command::Kind::Mute:
            m_Muted = command.a > 0;
            if (m_Muted) m_Master = 0;
            break;
        case Command::Kind::Pause:
            m_Paused = command.a > 0;
            break;
    }
}

void Mixer::Mix(float* stereo, int frames) {
    for (std::size_t head = m_QueueHead.load(std::memory_order_relaxed);
         head != m_QueueTail.load(std::memory_order_acquire); head = (head + 1) % c_QueueSize) {
        Apply(m_Queue[head]);
        m_QueueHead.store((head + 1) % c_QueueSize, std::memory_order_release);
    }
    std::fill(stereo, stereo + 2 * std::size_t(std::max(frames, 0)), 0.f);
    if (m_Paused) return;
    for (int done = 0; done < frames; done += c_Chunk) MixChunk(stereo + 2 * done, std::min(c_Chunk, frames - done));
}

void Mixer::MixChunk(float* stereo, int frames) {
    const float busGlide = Glide(c_BusGlideSeconds, m_SampleRate);
    const float duckAttack = Glide(c_DuckAttackSeconds, m_SampleRate);
    const float duckRelease = Glide(c_DuckReleaseSeconds, m_SampleRate);
    for (int i = 0; i < frames; ++i) {
        for (size_t bus = 0; bus < 2; ++bus) {
            m_BusVolume[bus] += (m_BusTarget[bus] - m_BusVolume[bus]) * busGlide;
            m_BusGain[bus][size_t(i)] = m_BusVolume[bus];
        }
        if (m_DuckFramesLeft > 0 && --m_DuckFramesLeft == 0) m_DuckTarget = 1;
        m_Duck += (m_DuckTarget - m_Duck) * (m_DuckTarget < m_Duck ? duckAttack : duckRelease);
        m_BusGain[size_t(AudioBus::Music)][size_t(i)] *= m_Duck;
    }
    for (Voice& voice : m_Voices)
        if (voice.busy()) MixVoice(voice, stereo, frames);

    const float unmute = 1.f / (c_UnmuteSeconds * float(m_SampleRate));
    const float release = Glide(c_LimiterReleaseSeconds, m_SampleRate);
    for (int i = 0; i < frames; ++i) {
        m_Master = m_Muted ? 0.f : std::min(1.f, m_Master + unmute);
        float& left = stereo[2 * i];
        float& right = stereo[2 * i + 1];
        for (size_t channel = 0; channel < 2; ++channel) {
            float& sample = channel == 0 ? left : right;
            const float blocked = sample - m_DcIn[channel] + c_DcPole * m_DcOut[channel];
            m_DcIn[channel] = sample;
            m_DcOut[channel] = blocked;
            sample = blocked;
        }
        // The gain drops at once to whatever keeps this frame under the ceiling, so nothing ever clips.
        const float peak = std::max(std::abs(left), std::abs(right)) * m_Master;
        m_Limiter += (1.f - m_Limiter) * release;
        if (peak * m_Limiter > c_Ceiling) m_Limiter = c_Ceiling / peak;
        left *= m_Master * m_Limiter;
        right *= m_Master * m_Limiter;
    }
}

void Mixer::MixVoice(Voice& voice, float* stereo, int frames) {
    const float* gain = m_BusGain[size_t(voice.sound.bus)].data();
    const float step = 1.f / float(frames);
    const float leftStep = (voice.targetLeft - voice.left) * step;
    const float rightStep = (voice.targetRight - voice.right) * step;
    const double last = double(voice.sound.length);
    for (int i = 0; i < frames; ++i) {
        if (voice.position >= last) {
            if (!voice.sound.loop) {
                voice = Voice{};
                return;
            }
            voice.position -= last;
        }
        const std::size_t at = std::size_t(voice.position);
        const float frac = float(voice.position - double(at));
        const std::size_t next = at + 1 < voice.sound.length ? at + 1 : (voice.sound.loop ? 0 : at);
        const float sample = voice.sound.samples[at] + (voice.sound.samples[next] - voice.sound.samples[at]) * frac;
        voice.fade = std::clamp(voice.fade + voice.fadeStep, 0.f, 1.f);
        const float level = sample * voice.fade * gain[i];
        voice.left += leftStep;
        voice.right += rightStep;
        stereo[2 * i] += level * voice.left;
        stereo[2 * i + 1] += level * voice.right;
        voice.position += voice.sound.pitch;
        if (voice.stopping && voice.fade <= 0) {
            voice = Voice{};
            return;
        }
    }
    voice.left = voice.targetLeft, voice.right = voice.targetRight;
}

int Mixer::busyVoices() const {
    return int(std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& voice) { return voice.busy(); }));
}

bool Mixer::playing(std::uint32_t handle) const {
    return std::any_of(m_Voices.begin(), m_Voices.end(),
                       [&](const Voice& voice) { return voice.busy() && voice.sound.handle == handle; });
}
