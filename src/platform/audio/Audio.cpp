#include "platform/audio/Audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessReset.h"
#include "platform/window/SdlLibrary.h"

namespace {
/// Within this distance (m) of the listener a sound plays at its full gain, and beyond it fades as
/// near / distance: the race camera sits about this far from the racer it follows.
constexpr float c_NearDistance = 30;
/// Beyond this distance (m) a sound is not heard at all; the last quarter before it fades to nothing.
constexpr float c_FarDistance = 200;
/// Sounds on the course never pan fully to one side: one ear alone sounds wrong on speakers.
constexpr float c_MaxPan = 0.8f;
/// Gains below this are not worth a voice.
constexpr float c_Inaudible = 0.005f;
/// Frames the device asks for at a time: about 21 ms, short enough to feel immediate.
constexpr int c_DeviceFrames = 1024;
/// What the device mixed waits here for the game's frame to write it out: a few seconds' worth.
constexpr std::size_t c_CaptureRingFrames = std::size_t(c_AudioSampleRate) * 4;

/// Stereo frames from the device's thread to the game's, with no lock: one writer, one reader.
class CaptureRing {
public:
    CaptureRing() : m_Samples(2 * c_CaptureRingFrames) {}
    /// Mixing thread. Drops what does not fit (the game's thread stalled for seconds).
    void Push(const float* stereo, int frames) {
        const std::size_t size = m_Samples.size();
        std::size_t tail = m_Tail.load(std::memory_order_relaxed);
        const std::size_t head = m_Head.load(std::memory_order_acquire);
        for (int i = 0; i < 2 * frames; ++i) {
            const std::size_t next = (tail + 1) % size;
            if (next == head) break;
            m_Samples[tail] = stereo[i];
            tail = next;
        }
        m_Tail.store(tail, std::memory_order_release);
    }
    /// Game thread: hands over everything pushed so far.
    void Drain(WavWriter& out) {
        const std::size_t size = m_Samples.size();
        std::size_t head = m_Head.load(std::memory_order_relaxed);
        const std::size_t tail = m_Tail.load(std::memory_order_acquire);
        while (head != tail) {
            const std::size_t end = tail > head ? tail : size;
            out.Write(&m_Samples[head], int((end - head) / 2));
            head = end % size;
        }
        m_Head.store(head, std::memory_order_release);
    }

private:
    std::vector<float> m_Samples;
    std::atomic<std::size_t> m_Head{0}, m_Tail{0};
};

struct State {
    Mixer mixer{c_AudioSampleRate};
    SDL_AudioDeviceID device = 0;
    WavWriter capture;
    std::unique_ptr<CaptureRing> ring;  // only while a device feeds the capture
    std::vector<float> frameMix;        // the game thread's mix when no device pulls it
    double pendingFrames = 0;
    std::map<const SoundRecipe*, std::vector<float>> sounds;
    std::map<std::pair<const MusicTrack*, int>, std::vector<float>> music;
    std::uint32_t nextHandle = 0;
    SoundHandle musicVoice;
    std::pair<const MusicTrack*, int> musicPlaying{nullptr, 0};
    Vector3 listener{0, 0, 0}, listenerRight{1, 0, 0};
    bool paused = false, focused = true, muted = false;
};
std::unique_ptr<State> s_State;
// The switch outlives a session: the game sets it before sound starts.
bool s_Muted = false;
const bool s_Reset = ProcessReset::Register(ProcessReset::Layer::Platform, [] {
    Audio::Shutdown();
    s_Muted = false;
});

void FeedDevice(void* userdata, Uint8* stream, int bytes) {
    auto& state = *static_cast<State*>(userdata);
    const int frames = bytes / int(2 * sizeof(float));
    auto* out = reinterpret_cast<float*>(stream);
    state.mixer.Mix(out, frames);
    if (state.ring) state.ring->Push(out, frames);
}

/// Keeps the standard error stream shut while it lives. Without a sound card, ALSA's library prints a screen of
/// its own complaints while SDL probes it, which would bury the one line that says the game runs silent.
class QuietStderr {
public:
    QuietStderr() : m_Saved(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (m_Saved < 0) return;
        dup2(m_Saved, STDERR_FILENO);
        close(m_Saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_Saved;
};

/// Opens the default device for float stereo at the mixer's rate (SDL converts for the hardware), or says in
/// one line why the game runs silent.
SDL_AudioDeviceID OpenDevice(State& state) {
    std::string error;
    if (!SdlLibrary::Load(error)) {
        Debug::Log(fmt::format("Audio: no sound device ({}); the game runs silent", error));
        return 0;
    }
    int started = 0;
    {
        const QuietStderr quiet;
        started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (started != 0) {
        Debug::Log(fmt::format("Audio: no sound device ({}); the game runs silent", SDL_GetError()));
        return 0;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        Debug::Log(fmt::format("Audio: SDL's '{}' audio driver reaches no speaker; the game runs silent",
                               driver ? driver : "none"));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = c_AudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = c_DeviceFrames;
    want.callback = FeedDevice;
    want.userdata = &state;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = 0;
    {
        const QuietStderr quiet;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device == 0) {
        Debug::Log(fmt::format("Audio: no sound device ({}); the game runs silent", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

void ApplyPause(State& state) { state.mixer.SetPaused(state.paused || !state.focused); }

SoundHandle StartVoice(State& state, const std::vector<float>& samples, const VoiceStart& how) {
    if (samples.empty()) return {};
    VoiceStart start = how;
    // Handles wrap after four billion sounds; 0 stays "none".
    if (++state.nextHandle == 0) ++state.nextHandle;
    start.handle = state.nextHandle;
    start.samples = samples.data();
    start.length = samples.size();
    state.mixer.Start(start);
    return {start.handle};
}

const std::vector<float>& Rendered(State& state, const SoundRecipe& recipe) {
    auto [found, fresh] = state.sounds.try_emplace(&recipe);
    if (fresh) found->second = RenderSound(recipe);
    return found->second;
}
}  // namespace

bool Audio::Start(const AudioOptions& options) {
    Shutdown();
    if (!options.device && options.captureFile.empty()) return true;
    auto state = std::make_unique<State>();
    if (!options.captureFile.empty()) {
        std::string error;
        if (!state->capture.Open(options.captureFile, c_AudioSampleRate, error)) {
            Debug::LogError("--audio-out: cannot write " + error);
            return false;
        }
    }
    state->muted = s_Muted;
    state->mixer.SetMuted(s_Muted);
    if (options.device) state->device = OpenDevice(*state);
    // Silent with nothing to capture: as headless, nothing is worth rendering or mixing.
    if (state->device == 0 && !state->capture.isOpen()) return true;
    if (state->device != 0) {
        if (state->capture.isOpen()) state->ring = std::make_unique<CaptureRing>();
        SDL_PauseAudioDevice(state->device, 0);
    }
    s_State = std::move(state);
    return true;
}

void Audio::Shutdown() {
    if (!s_State) return;
    if (s_State->device != 0) {
        SDL_CloseAudioDevice(s_State->device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (s_State->ring) s_State->ring->Drain(s_State->capture);
    }
    s_State->capture.Close();
    s_State.reset();
}

bool Audio::active() { return s_State != nullptr; }

void Audio::AdvanceFrame(double seconds) {
    if (!s_State) return;
    State& state = *s_State;
    if (state.device != 0) {
        if (state.ring) state.ring->Drain(state.capture);
        return;
    }
    state.pendingFrames += seconds * c_AudioSampleRate;
    // Rounded, so that 1/60 s is exactly 800 frames every time rather than 799 or 801 by drift.
    const int frames = int(state.pendingFrames + 0.5);
    if (frames <= 0) return;
    state.pendingFrames -= frames;
    state.frameMix.resize(size_t(frames) * 2);
    state.mixer.Mix(state.frameMix.data(), frames);
    state.capture.Write(state.frameMix.data(), frames);
}

void Audio::Preload(const SoundRecipe* recipe) {
    if (s_State && recipe) Rendered(*s_State, *recipe);
}

SoundHandle Audio::Play(const SoundRecipe* recipe, float gain, float pitch) {
    if (!s_State || !recipe || gain < c_Inaudible) return {};
    VoiceStart start;
    start.priority = recipe->m_Priority;
    start.gain = gain;
    start.pitch = pitch;
    start.loop = recipe->m_Loop;
    return StartVoice(*s_State, Rendered(*s_State, *recipe), start);
}

SoundHandle Audio::PlayAt(const SoundRecipe* recipe, const Vector3& position, float gain, float pitch) {
    if (!s_State || !recipe) return {};
    float distanceGain = 0, pan = 0;
    Placement(position, distanceGain, pan);
    // A loop far away now may come close later: it keeps its voice, silent until then.
    if (!recipe->m_Loop && gain * distanceGain < c_Inaudible) return {};
    VoiceStart start;
    start.priority = recipe->m_Priority;
    start.gain = gain * distanceGain;
    start.pan = pan;
    start.pitch = pitch;
    start.loop = recipe->m_Loop;
    return StartVoice(*s_State, Rendered(*s_State, *recipe), start);
}

void Audio::MoveTo(SoundHandle sound, const Vector3& position, float gain) {
    if (!s_State || !sound) return;
    float distanceGain = 0, pan = 0;
    Placement(position, distanceGain, pan);
    s_State->mixer.Move(sound.id, gain * distanceGain, pan);
}

void Audio::Stop(SoundHandle sound, float fadeSeconds) {
    if (s_State && sound) s_State->mixer.Stop(sound.id, fadeSeconds);
}

void Audio::PlayMusic(const MusicTrack* track, int themeIndex, float fadeSeconds) {
    if (!s_State || !track) return;
    State& state = *s_State;
    const std::pair<const MusicTrack*, int> key{track, track->TransposeFor(themeIndex)};
    if (state.musicPlaying == key && state.musicVoice) return;
    auto [found, fresh] = state.music.try_emplace(key);
    if (fresh) found->second = RenderMusic(*track, key.second);
    StopMusic(fadeSeconds);
    VoiceStart start;
    start.bus = AudioBus::Music;
    start.priority = Mixer::c_MusicPriority;
    start.loop = true;
    start.fadeIn = fadeSeconds;
    state.musicVoice = StartVoice(state, found->second, start);
    state.musicPlaying = key;
}

void Audio::StopMusic(float fadeSeconds) {
    if (!s_State) return;
    Stop(s_State->musicVoice, fadeSeconds);
    s_State->musicVoice = {};
    s_State->musicPlaying = {nullptr, 0};
}

void Audio::Duck(float depth, float seconds) {
    if (s_State) s_State->mixer.Duck(depth, seconds);
}

void Audio::SetListener(const Vector3& position, const Vector3& right) {
    if (!s_State) return;
    s_State->listener = position;
    const float length = glm::length(right);
    if (length > 1e-4f) s_State->listenerRight = right / length;
}

void Audio::SetVolume(AudioBus bus, float volume) {
    if (s_State) s_State->mixer.SetBusVolume(bus, volume);
}

void Audio::SetMuted(bool muted) {
    s_Muted = muted;
    if (s_State && s_State->muted != muted) {
        s_State->muted = muted;
        s_State->mixer.SetMuted(muted);
    }
}

bool Audio::muted() { return s_Muted; }

void Audio::SetPaused(bool paused) {
    if (!s_State) return;
    s_State->paused = paused;
    ApplyPause(*s_State);
}

void Audio::SetFocused(bool focused) {
    if (!s_State) return;
    s_State->focused = focused;
    ApplyPause(*s_State);
}

void Audio::Placement(const Vector3& position, float& gain, float& pan) {
    gain = 0, pan = 0;
    if (!s_State) return;
    const Vector3 offset = position - s_State->listener;
    const float distance = glm::length(offset);
    gain = c_NearDistance / std::max(distance, c_NearDistance);
    const float fadeStart = c_FarDistance * 0.75f;
    if (distance > fadeStart) gain *= std::max(0.f, (c_FarDistance - distance) / (c_FarDistance - fadeStart));
    if (distance > 1e-3f) pan = std::clamp(glm::dot(offset / distance, s_State->listenerRight), -1.f, 1.f) * c_MaxPan;
}
