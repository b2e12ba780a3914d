#pragma once
#include "platform/audio/SoundRecipe.h"
#include "platform/core/ScriptableObject.h"

/// Which recipe the game plays for each of its moments, and the mix around them: the one asset a sound
/// designer edits to re-voice the game.
class SoundBoard : public ScriptableObject {
public:
    /// The folder of every sound recipe and music track.
    static constexpr const char* c_Folder = "Audio";
    static constexpr const char* c_Path = "Audio/SoundBoard";
    /// The shipped board, or null (logged) when it is missing.
    static const SoundBoard* Shipped();

    // The racers.
    Ref<SoundRecipe> m_Step;
    Ref<SoundRecipe> m_Jump;
    Ref<SoundRecipe> m_Land;
    Ref<SoundRecipe> m_Roll;
    Ref<SoundRecipe> m_Parachute;
    /// Loops while the human racer glides.
    Ref<SoundRecipe> m_GlideWind;
    Ref<SoundRecipe> m_FeverFill;
    Ref<SoundRecipe> m_FeverFire;
    Ref<SoundRecipe> m_FinishLine;
    Ref<SoundRecipe> m_Gate;
    Ref<SoundRecipe> m_CoinZone;
    // The course.
    Ref<SoundRecipe> m_Booster;
    Ref<SoundRecipe> m_Glass;
    /// Loops at the lava nearest to the camera.
    Ref<SoundRecipe> m_Lava;
    Ref<SoundRecipe> m_Swing;
    Ref<SoundRecipe> m_RockLand;
    Ref<SoundRecipe> m_CrateLand;
    Ref<SoundRecipe> m_LauncherPull;
    Ref<SoundRecipe> m_LauncherRelease;
    // The screens.
    Ref<SoundRecipe> m_StartTier;
    Ref<SoundRecipe> m_CoinCount;
    Ref<SoundRecipe> m_Win;
    Ref<SoundRecipe> m_Lose;
    Ref<SoundRecipe> m_ZoningFill;
    Ref<SoundRecipe> m_ThemeUnlock;
    Ref<SoundRecipe> m_ButtonTap;
    Ref<SoundRecipe> m_RouletteTick;
    Ref<SoundRecipe> m_Purchase;
    Ref<SoundRecipe> m_Confetti;
    Ref<MusicTrack> m_MenuMusic;
    Ref<MusicTrack> m_RaceMusic;

    /// Computer racers' steps, jumps and landings are this much quieter than the human racer's.
    float m_ComputerGain = 0.35f;
    /// How far (0…1) and how long (s) the music dips under the win and lose stings and the fever.
    float m_DuckDepth = 0.6f;
    float m_DuckSeconds = 1.5f;

    /// Every sound recipe of the board, for rendering them all at load.
    std::vector<const SoundRecipe*> Recipes() const;
    void Visit(Archive& archive) override;
};
