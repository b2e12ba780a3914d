#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/math/Types.h"

class MusicTrack;
class SoundRecipe;

/// A sound that was started; 0 names none. Stale handles are harmless.
struct SoundHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct AudioOptions {
    /// Plays through the sound device; without one (or with SDL's dummy driver) one info line says so and
    /// the game runs silent.
    bool device = false;
    /// When set, everything the mixer sends out is also written there as a 16-bit stereo WAV.
    std::string captureFile{};
};

/// The game's sound: one mixer fed from recipes rendered at load. Until Start (and in headless runs, which
/// never start it) every call does nothing and costs next to nothing. Call from the game's thread only.
class Audio {
public:
    /// Starts mixing: into the device when asked and one opens, and into the capture file. Without either
    /// nothing is mixed and the sound stays inactive. False, with one error line, when the capture file cannot be
    /// created.
    static bool Start(const AudioOptions& options);
    /// Closes the device, completes the capture file and forgets every rendered sound.
    static void Shutdown();
    /// A mixer runs: sounds are worth starting.
    static bool active();

    /// Once per frame of the window loop, after the game's frame: with no device pulling the mix, mixes
    /// that many seconds of it into the capture file (exactly 1/60 s per offscreen frame, so a seeded run
    /// writes the same file every time); with a device, writes what it mixed since the last frame.
    static void AdvanceFrame(double seconds);

    /// Renders the recipe now, if it was not yet, so that playing it later costs nothing.
    static void Preload(const SoundRecipe* recipe);
    /// Plays a sound with no place in the world (the interface's), at that gain and playback rate.
    static SoundHandle Play(const SoundRecipe* recipe, float gain = 1, float pitch = 1);
    /// Plays a sound at a place on the course: panned and faded by its distance from the listener.
    static SoundHandle PlayAt(const SoundRecipe* recipe, const Vector3& position, float gain = 1, float pitch = 1);
    /// Moves a playing sound (a loop that follows something) and sets its gain.
    static void MoveTo(SoundHandle sound, const Vector3& position, float gain = 1);
    /// Fades it out over that many seconds.
    static void Stop(SoundHandle sound, float fadeSeconds = 0.05f);

    /// Plays the track, as the theme at that index has it, fading from whatever music played; nothing
    /// when that is already playing. Renders it on first use.
    static void PlayMusic(const MusicTrack* track, int themeIndex, float fadeSeconds = 0.6f);
    static void StopMusic(float fadeSeconds = 0.6f);
    /// Lowers the music by `depth` (0…1) for `seconds` under a big moment.
    static void Duck(float depth, float seconds);

    /// Where the ears are: the race camera's position and its right-hand direction.
    static void SetListener(const Vector3& position, const Vector3& right);
    /// The bus volumes, 0…1.
    static void SetVolume(AudioBus bus, float volume);
    /// The player's sound switch: muted means silent at once.
    static void SetMuted(bool muted);
    static bool muted();
    /// The game's pause: every sound holds, and goes on where it was on resume.
    static void SetPaused(bool paused);
    /// The window's focus: away from the window the sound pauses as it does under the game's pause.
    static void SetFocused(bool focused);

    /// Gain (0…1) and pan (−1…1) of a sound at that position heard from the listener: full within a few
    /// metres, fading with distance to nothing far away, panned by its side of the camera.
    static void Placement(const Vector3& position, float& gain, float& pan);
};
