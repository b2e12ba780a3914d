/*
 * Loads the one sound board asset, gathers its recipes into a list and ties every slot to its
 * saved name. Shipped is the way in: it looks the asset up by a fixed path, and the loaded board
 * then serves as read-only data through its public fields. Visit and Recipes each spell out the
 * slots by hand, so a new recipe slot has to be added to both.
 */
#include "game/sound/SoundBoard.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

const SoundBoard* SoundBoard::Shipped() {
    const auto* board = Resources::Load<SoundBoard>(c_Path);
    if (!board) Debug::LogError(std::string("missing sound board: ") + c_Path);
    return board;
}

std::vector<const SoundRecipe*> SoundBoard::Recipes() const {
    std::vector<const SoundRecipe*> recipes;
    // The list holds pointers to the slots, so no Ref is copied while looping. Empty slots are
    // skipped: the result holds no null, but a position in it does not identify a slot. The two
    // music tracks are of another type and stay out.
    for (
        const Ref<SoundRecipe>* recipe :
        {&m_Step,      &m_Jump,       &m_Land,       &m_Roll,         &m_Parachute,       &m_GlideWind,    &m_FeverFill,
         &m_FeverFire, &m_FinishLine, &m_Gate,       &m_CoinZone,     &m_Booster,         &m_Glass,        &m_Lava,
         &m_Swing,     &m_RockLand,   &m_CrateLand,  &m_LauncherPull, &m_LauncherRelease, &m_StartTier,    &m_CoinCount,
         &m_Win,       &m_Lose,       &m_ZoningFill, &m_ThemeUnlock,  &m_ButtonTap,       &m_RouletteTick, &m_Purchase,
         &m_Confetti})
        if (*recipe) recipes.push_back(recipe->get());
    return recipes;
}

void SoundBoard::Visit(Archive& archive) {
    archive.Field("m_Step", m_Step);
    archive.Field("m_Jump", m_Jump);
    archive.Field("m_Land", m_Land);
    archive.Field("m_Roll", m_Roll);
    archive.Field("m_Parachute", m_Parachute);
    archive.Field("m_GlideWind", m_GlideWind);
    archive.Field("m_FeverFill", m_FeverFill);
    archive.Field("m_FeverFire", m_FeverFire);
    archive.Field("m_FinishLine", m_FinishLine);
    archive.Field("m_Gate", m_Gate);
    archive.Field("m_CoinZone", m_CoinZone);
    archive.Field("m_Booster", m_Booster);
    archive.Field("m_Glass", m_Glass);
    archive.Field("m_Lava", m_Lava);
    archive.Field("m_Swing", m_Swing);
    archive.Field("m_RockLand", m_RockLand);
    archive.Field("m_CrateLand", m_CrateLand);
    archive.Field("m_LauncherPull", m_LauncherPull);
    archive.Field("m_LauncherRelease", m_LauncherRelease);
    archive.Field("m_StartTier", m_StartTier);
    archive.Field("m_CoinCount", m_CoinCount);
    archive.Field("m_Win", m_Win);
    archive.Field("m_Lose", m_Lose);
    archive.Field("m_ZoningFill", m_ZoningFill);
    archive.Field("m_ThemeUnlock", m_ThemeUnlock);
    archive.Field("m_ButtonTap", m_ButtonTap);
    archive.Field("m_RouletteTick", m_RouletteTick);
    archive.Field("m_Purchase", m_Purchase);
    archive.Field("m_Confetti", m_Confetti);
    archive.Field("m_MenuMusic", m_MenuMusic);
    archive.Field("m_RaceMusic", m_RaceMusic);
    // The pairs are the ranges handed to the archive: 0 to 1 for the gain and the depth, 0 to 10
    // seconds for the dip.
    archive.Field("m_ComputerGain", m_ComputerGain, {0, 1});
    archive.Field("m_DuckDepth", m_DuckDepth, {0, 1});
    archive.Field("m_DuckSeconds", m_DuckSeconds, {0, 10});
}

REGISTER_ASSET(SoundBoard)
