/*
 * Keeps the theme progression in PlayerPrefs and derives from it both the theme to apply and a
 * snapshot for the unlock bar. Awake loads the theme list and builds a resting snapshot. After a
 * win, IncrementZoningWins must run before CheckZoningUnlock, which turns the stored count into a
 * bar animation and perhaps an unlock; SettleDisplayData then collapses that animation to its end
 * state. The stored index grows without wrapping and is reduced modulo the theme count only on
 * lookup.
 */
#include "game/presentation/ZoningManager.h"

#include <algorithm>
#include <charconv>

#include "game/flow/Constants.h"
#include "game/presentation/ThemeManager.h"
#include "game/world/WorldThemeData.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// The constants exist for their initialisers, which make the reset registrations during static
// initialisation.
[[maybe_unused]] const bool c_ForceThemeReset =
    ProcessReset::RegisterValue(ProcessReset::Layer::Game, ZoningManager::s_ForceTheme);
[[maybe_unused]] const bool c_ThemeIndexReset =
    ProcessReset::RegisterValue(ProcessReset::Layer::Game, ZoningManager::s_ThemeIndex);
[[maybe_unused]] const bool c_ThemeLoadedReset =
    ProcessReset::Register(ProcessReset::Layer::Game, [] { ZoningManager::onCurrentZoningThemeLoaded.Clear(); });
}  // namespace

int ZoningManager::Wins() const { return PlayerPrefs::GetInt(c_WinAmountKey, 0); }
int ZoningManager::NextUnlockAmount() const {
    return PlayerPrefs::GetInt(c_NextUnlockAmountKey, m_BaseNextUnlockAmount);
}
int ZoningManager::CurrentZoningIndex() const { return PlayerPrefs::GetInt(c_CurrentZoningKey, 0); }
std::string ZoningManager::SavedZoningName() const { return PlayerPrefs::GetString(c_CurrentZoningNameKey, ""); }

void ZoningManager::Awake() {
    const std::string_view path = Constants::IsABTestSet(Constants::AbTest::c_EnhancedZoning)
                                      ? Constants::Data::c_EnhancedWorldThemePath
                                      : Constants::Data::c_WorldThemePath;
    m_ZoningData = Resources::LoadAll<WorldThemeData>(path);

    const int nextUnlock = NextUnlockAmount();
    const int wins = Wins();

    const std::string saved = SavedZoningName();
    // Only a string that is a number throughout is taken over: "3" sets the index to 3, "3a"
    // leaves it alone. The old key goes either way, so this runs once, and it must precede the
    // icon lookup below, which reads the index.
    if (!saved.empty()) {
        int index = 0;
        const auto [end, error] = std::from_chars(saved.data(), saved.data() + saved.size(), index);
        if (error == std::errc() && end == saved.data() + saved.size()) PlayerPrefs::SetInt(c_CurrentZoningKey, index);
        PlayerPrefs::DeleteKey(c_CurrentZoningNameKey);
    }

    const Sprite* icon = IconAt(Mathf::SaturatingAdd(CurrentZoningIndex(), 1));
    m_ZoningDisplayData = {icon, icon, wins, wins, nextUnlock, nextUnlock};
}

void ZoningManager::IncrementZoningWins() {
    PlayerPrefs::SetInt(c_WinAmountKey, Mathf::SaturatingAdd(Wins(), 1));
    m_WinFlag = true;
}

void ZoningManager::CheckZoningUnlock() {
    const int required = NextUnlockAmount();
    const Sprite* icon = IconAt(Mathf::SaturatingAdd(CurrentZoningIndex(), 1));
    int to = Wins();
    // The flag is used up here: 4 wins after a victory animate 3 to 4, while a further call
    // without a new win gives a still bar at 4.
    int from = m_WinFlag ? std::max(0, Mathf::SaturatingAdd(to, -1)) : to;
    m_WinFlag = false;
    const Sprite* nextIcon = icon;
    int nextRequired = required;

    const bool unlocked = Wins() >= required;
    if (unlocked) {
        // Wins beyond the threshold are dropped: the count starts again from 0.
        nextRequired = std::min(m_MaxUnlockAmount, Mathf::SaturatingAdd(required, m_NextUnlockIncrement));
        // With the default tuning, reaching 10 wins stores a threshold of 15, and later ones stop
        // growing at 30. The bar still shows 9 to 10 of 10, from the values read before these
        // writes.
        PlayerPrefs::SetInt(c_NextUnlockAmountKey, nextRequired);
        PlayerPrefs::SetInt(c_WinAmountKey, 0);
        PlayerPrefs::SetInt(c_CurrentZoningKey, Mathf::SaturatingAdd(CurrentZoningIndex(), 1));
        nextIcon = IconAt(Mathf::SaturatingAdd(CurrentZoningIndex(), 1));
        to = required;
        from = Mathf::SaturatingAdd(required, -1);
    }
    // Stored before the event, so listeners already find the new snapshot.
    m_ZoningDisplayData = {icon, nextIcon, from, to, required, nextRequired};
    if (unlocked) onThemeUnlocked.Invoke();
}

void ZoningManager::SettleDisplayData() {
    ZoningDisplayData& display = m_ZoningDisplayData;
    // A full bar has unlocked its theme and starts over, empty, towards the next one.
    const int wins = display.m_ToWins >= display.m_CurrentRequired ? 0 : display.m_ToWins;
    // After an unlock, 9 to 10 of 10 becomes a still 0 of 15; without one, 3 to 4 of 10 becomes a
    // still 4 of 10.
    display = {display.m_NextThumbnail, display.m_NextThumbnail, wins, wins,
               display.m_NextRequired,  display.m_NextRequired};
}

WorldThemeData* ZoningManager::GetZoningThemeData(int index) const {
    // Also keeps the modulo below from dividing by zero.
    if (m_ZoningData.empty()) return nullptr;
    const int count = int(m_ZoningData.size());
    return m_ZoningData[size_t(Mathf::PositiveModulo(index, count))];
}

const Sprite* ZoningManager::IconAt(int index) const {
    const WorldThemeData* theme = GetZoningThemeData(index);
    return theme ? theme->Icon() : nullptr;
}

void ZoningManager::LoadCurrentZoningTheme() {
    if (ThemeManager* themes = ThemeManager::Instance())
        themes->LoadData(s_ForceTheme ? GetZoningThemeData(s_ThemeIndex) : GetCurrentZoningThemeData());
    // Raised even when there is no ThemeManager to apply the theme.
    onCurrentZoningThemeLoaded.Invoke();
}

void ZoningManager::Visit(Archive& archive) {
    archive.Field("m_BaseNextUnlockAmount", m_BaseNextUnlockAmount);
    archive.Field("m_NextUnlockIncrement", m_NextUnlockIncrement);
    archive.Field("m_MaxUnlockAmount", m_MaxUnlockAmount);
}

REGISTER_COMPONENT(ZoningManager)
