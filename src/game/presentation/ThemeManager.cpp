#include "game/presentation/ThemeManager.h"

#include "game/flow/FSMManager.h"
#include "game/presentation/ZoningManager.h"
#include "game/world/WorldThemeData.h"

void ThemeManager::Awake() {
    m_PhaseToken = FSMManager::onGamePhaseChanged.Add(
        [this](GamePhase oldPhase, GamePhase newPhase) { OnGamePhaseChanged(oldPhase, newPhase); });
}

void ThemeManager::OnDestroySpecific() {
    SingletonMB::OnDestroySpecific();
    FSMManager::onGamePhaseChanged.Remove(m_PhaseToken);
}

void ThemeManager::OnGamePhaseChanged(GamePhase, GamePhase newPhase) {
    if (newPhase != GamePhase::MAIN_MENU) return;
    ZoningManager* zoning = ZoningManager::Instance();
    if (!zoning) return;
    // A theme was just unlocked: the old one stays until the main menu's reveal applies the new one.
    const ZoningDisplayData& display = zoning->DisplayData();
    if (display.m_ToWins >= display.m_CurrentRequired) return;
    LoadData(ZoningManager::s_ForceTheme ? zoning->GetZoningThemeData(ZoningManager::s_ThemeIndex)
                                         : zoning->GetCurrentZoningThemeData());
}

void ThemeManager::LoadData(WorldThemeData* theme) {
    if (m_FreezeMaterialLoading || !theme) return;
    m_CurrentData = theme;
    OnThemeDataLoaded.Invoke(theme);
    InitForcedColors();
}

void ThemeManager::InitForcedColors() {}

void ThemeManager::ReloadForcedColors() {}

void ThemeManager::Visit(Archive& archive) {
    archive.Field("m_FreezeMaterialLoading", m_FreezeMaterialLoading);
    archive.Field("m_ForcedValues", m_ForcedValues);
}

REGISTER_COMPONENT(ThemeManager)
