#pragma once
#include <string_view>
#include <vector>

#include "framework/structure/SingletonMB.h"
#include "game/presentation/ZoningDisplayData.h"
#include "platform/core/Archive.h"
#include "platform/core/Event.h"

class WorldThemeData;

/// Counts wins towards the next colour theme, unlocks the themes one after the other and keeps the progression
/// in the preferences store; prepares what the main menu's unlock bar shows.
class ZoningManager : public SingletonMB<ZoningManager> {
public:
    static constexpr std::string_view c_WinAmountKey = "zoningWins";
    static constexpr std::string_view c_NextUnlockAmountKey = "nextUnlockAmount";
    static constexpr std::string_view c_CurrentZoningKey = "currentZoningIndex";
    /// The text form of the index that older saves kept; migrated at start.
    static constexpr std::string_view c_CurrentZoningNameKey = "currentZoningId";

    int m_BaseNextUnlockAmount = 10;
    int m_NextUnlockIncrement = 5;
    int m_MaxUnlockAmount = 30;

    /// Debug switches: apply the theme at s_ThemeIndex instead of the current one.
    static inline bool s_ForceTheme = false;
    static inline int s_ThemeIndex = 0;

    /// Raised after the current theme has been applied by LoadCurrentZoningTheme.
    static inline Event<> onCurrentZoningThemeLoaded;
    /// Raised when enough wins unlock the next theme.
    Event<> onThemeUnlocked;

    /// Wins counted towards the next theme.
    int Wins() const;
    /// Wins required for the next theme.
    int NextUnlockAmount() const;
    int CurrentZoningIndex() const;
    std::string SavedZoningName() const;

    /// The themes in unlock order; every index into them wraps around.
    const std::vector<WorldThemeData*>& ZoningData() const { return m_ZoningData; }
    const ZoningDisplayData& DisplayData() const { return m_ZoningDisplayData; }

    /// Counts one win.
    void IncrementZoningWins();
    /// Prepares the unlock bar after a race and, when the wins reach the threshold, unlocks the next theme.
    void CheckZoningUnlock();
    /// The bar has shown the last race's fill: until the next race it shows where that fill ended.
    void SettleDisplayData();
    /// The theme at index modulo the number of themes; null when there are none.
    WorldThemeData* GetZoningThemeData(int index) const;
    WorldThemeData* GetCurrentZoningThemeData() const { return GetZoningThemeData(CurrentZoningIndex()); }
    WorldThemeData* GetNextZoningThemeData() const { return GetZoningThemeData(CurrentZoningIndex() + 1); }
    /// Applies the current theme (or the debug one) and announces it.
    void LoadCurrentZoningTheme();

    /// Loads the themes and the saved progression; done at creation so that the first MAIN_MENU finds them ready.
    void Awake() override;
    void Visit(Archive& archive) override;

private:
    const Sprite* IconAt(int index) const;

    std::vector<WorldThemeData*> m_ZoningData;
    ZoningDisplayData m_ZoningDisplayData;
    bool m_WinFlag = false;
};
