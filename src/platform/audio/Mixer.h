#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

enum class AudioBus { Music, Effects };

/// What a voice is to play. The samples are borrowed: they must stay alive and unchanged as long as the
/// mixer may play them.
struct VoiceStart {
    /// Names the voice in later Stop and Move calls; never 0.
    std::uint32_t handle = 0;
    const float* samples = nullptr;
    std::size_t length = 0;
    AudioBus bus = AudioBus::Effects;
    /// A sound takes a busy voice only from one of lower or equal priority, the oldest of them.
    int priority = 50;
    /// Linear gain, and position from −1 (left) to 1 (right).
    float gain = 1;
    float pan = 0;
    /// Playback rate: 2 plays an octave up and twice as fast.
    float pitch = 1;
    bool loop = false;
    /// Seconds from silence to full level.
    float fadeIn = 0.005f;
};

/// Mixes a fixed set of voices into stereo through a music and an effects bus, each with its volume, the
/// music ducked under big moments, everything behind a master mute and a limiter that keeps the output below
/// full scale. One thread (the game's) sends requests; another (the audio device's) calls Mix. Requests
/// travel through a fixed queue with no lock and are applied at the start of the next Mix; Mix never
/// allocates, never waits, and takes time in proportion to the frames asked.
class Mixer {
public:
    static constexpr int c_Voices = 32;
    /// Music voices outrank every effect, so effects never cut the music.
    static constexpr int c_MusicPriority = 1000;
    /// The output never goes beyond this (about −0.9 dB of full scale).
    static constexpr float c_Ceiling = 0.9f;

    explicit Mixer(int sampleRate);

    // Requests (the sending thread).
    void Start(const VoiceStart& start);
    /// Fades the voice out over that many seconds (0: at once), then frees it.
    void Stop(std::uint32_t handle, float fadeSeconds);
    /// Moves a playing voice to a new gain and pan, gliding there over the next Mix.
    void Move(std::uint32_t handle, float gain, float pan);
    /// Bus volume from 0 to 1, reached over a few milliseconds.
    void SetBusVolume(AudioBus bus, float volume);
    /// Lowers the music by `depth` (0…1) for `seconds`, then lets it back up.
    void Duck(float depth, float seconds);
    /// Muting silences the output at once; unmuting brings it back over a few milliseconds.
    void SetMuted(bool muted);
    /// While paused the voices hold where they are and the output is silent.
    void SetPaused(bool paused);

    /// Writes `frames` interleaved stereo frames (the mixing thread).
    void Mix(float* stereo, int frames);

    /// Voices busy as of the last Mix, and whether the voice with that handle is among them (the mixing thread).
    int busyVoices() const;
    bool playing(std::uint32_t handle) const;

private:
    struct Command {
        enum class Kind { Start, Stop, Move, BusVolume, Duck, Mute, Pause } kind;
        VoiceStart start;
        float a = 0, b = 0;
    };
    struct Voice {
        VoiceStart sound;
        double position = 0;
        std::uint64_t order = 0;                // when it started, for stealing the oldest
        float left = 0, right = 0;              // gains now
        float targetLeft = 0, targetRight = 0;  // gains at the end of this Mix
        float fade = 0, fadeStep = 0;           // fade level and its change per frame
        bool stopping = false;
        bool busy() const { return sound.handle != 0; }
    };
    static constexpr std::size_t c_QueueSize = 1024;
    /// Mix works through its frames in chunks of at most this many, each with its own bus gains.
    static constexpr int c_Chunk = 256;

    void Send(const Command& command);
    void Apply(const Command& command);
    Voice* Find(std::uint32_t handle);
    void StartVoice(const VoiceStart& start);
    void MixChunk(float* stereo, int frames);
    void MixVoice(Voice& voice, float* stereo, int frames);

    const int m_SampleRate;
    std::array<Command, c_QueueSize> m_Queue{};
    std::atomic<std::size_t> m_QueueHead{0};  // next to read, written by the mixing thread
    std::atomic<std::size_t> m_QueueTail{0};  // next to write, written by the sending thread

    // Mixing thread only.
    std::array<Voice, c_Voices> m_Voices{};
    std::uint64_t m_Started = 0;
    std::array<float, 2> m_BusVolume{1, 1}, m_BusTarget{1, 1};
    float m_Duck = 1, m_DuckTarget = 1;
    int m_DuckFramesLeft = 0;
    float m_Master = 1;
    bool m_Muted = false, m_Paused = false;
    float m_Limiter = 1;
    std::array<float, 2> m_DcIn{0, 0}, m_DcOut{0, 0};       // the DC blocker's last input and output per channel
    std::array<std::array<float, c_Chunk>, 2> m_BusGain{};  // per frame of the chunk being mixed
};
