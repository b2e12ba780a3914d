/*
 * Recolours the level by copying a theme's shaders and properties into one base set of materials,
 * so renderers need no new references. Entering the main menu picks the theme through
 * ZoningManager, and LoadData copies it, sets the sky, announces it and reads the debug colours
 * back. ReloadForcedColors goes the other way and writes those colours into the same base
 * materials.
 */
#include "game/presentation/ThemeManager.h"

#include <array>

#include "game/flow/FSMManager.h"
#include "game/presentation/ZoningManager.h"
#include "game/world/WorldThemeData.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

void ThemeManager::SetMat(Material* from, const Material* source) {
    // A theme may leave a slot empty, which keeps the previous look of that material; copying a
    // material onto itself is skipped.
    if (!from || !source || from == source) return;
    from->SetShader(source->shader());
    from->CopyPropertiesFromMaterial(*source);
}

void ThemeManager::Awake() {
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase oldPhase, GamePhase newPhase) { OnGamePhaseChanged(oldPhase, newPhase); });
}

void ThemeManager::OnDestroySpecific() {
    SingletonMB::OnDestroySpecific();
    // The sky is global render state, so it is cleared only while it is still this manager's base
    // material; a sky set by someone else stays.
    if (const WorldThemeData* base = m_BaseData)
        if (RenderSettings::skybox() == base->m_Background.get()) RenderSettings::SetSkybox(nullptr);
}

void ThemeManager::OnGamePhaseChanged(GamePhase, GamePhase newPhase) {
    if (newPhase != GamePhase::MAIN_MENU) return;
    ZoningManager* zoning = ZoningManager::Instance();
    if (!zoning) return;
    // A theme was just unlocked: the old one stays until the main menu's reveal applies the new one.
    const ZoningDisplayData& display = zoning->DisplayData();
    // An unlock leaves m_ToWins equal to m_CurrentRequired, for example 10 of 10, and stops here;
    // 7 of 10 goes on and applies the current theme.
    if (display.m_ToWins >= display.m_CurrentRequired) return;
    LoadData(ZoningManager::s_ForceTheme ? zoning->GetZoningThemeData(ZoningManager::s_ThemeIndex)
                                         : zoning->GetCurrentZoningThemeData());
}

void ThemeManager::LoadData(WorldThemeData* theme) {
    if (m_FreezeMaterialLoading || !theme) return;
    // Recorded even without base data, and the event below is raised then too.
    m_CurrentData = theme;
    if (WorldThemeData* base = m_BaseData) {
        SetMat(base->m_FloorTexture, theme->m_FloorTexture);
        SetMat(base->m_Background, theme->m_Background);
        SetMat(base->m_FloorTextureShader, theme->m_FloorTextureShader);
        SetMat(base->m_MainFloor, theme->m_MainFloor);
        SetMat(base->m_SideFloor, theme->m_SideFloor);
        SetMat(base->m_StripsFloor, theme->m_StripsFloor);
        // The base background is the level's sky, behind every camera that clears to the skybox.
        if (Material* background = base->m_Background) RenderSettings::SetSkybox(background);
    }
    // Listeners run after the base materials have changed but before the debug colours are read
    // back, so m_ForcedValues still holds the earlier colours during the call.
    OnThemeDataLoaded.Invoke(theme);
    InitForcedColors();
}

void ThemeManager::InitForcedColors() {
    const WorldThemeData* base = m_BaseData;
    if (!base) return;
    if (const Material* background = base->m_Background)
        m_ForcedValues.m_BackgroundColor = background->GetColor("_TopColor");
    // Only the main floor is sampled, yet ReloadForcedColors writes this one colour to three floor
    // materials.
    if (const Material* floor = base->m_MainFloor) m_ForcedValues.m_FloorColor = floor->GetColor("_EmissionColor");
}

void ThemeManager::ReloadForcedColors() {
    const WorldThemeData* base = m_BaseData;
    if (!base) return;
    float h = 0, s = 0, v = 0;
    Color::RGBToHSV(m_ForcedValues.m_BackgroundColor, h, s, v);
    const float strength = m_ForcedValues.m_BackgroundGradientStrenght;
    // The bottom of the gradient keeps the hue and scales saturation and value alike: with
    // strength 0.5, s 0.8 and v 0.6 become 0.4 and 0.3. Strength 1 gives a flat background.
    const Color bottom = Color::HSVToRGB(h, s * strength, v * strength);
    const std::array<Material*, 3> floors{base->m_FloorTexture.get(), base->m_MainFloor.get(),
                                          base->m_FloorTextureShader.get()};
    for (Material* floor : floors)
        if (floor) floor->SetColor("_EmissionColor", m_ForcedValues.m_FloorColor);
    for (Material* floor : floors)
        if (floor) floor->SetColor("_Color", m_ForcedValues.m_FloorColor);
    if (Material* background = base->m_Background) {
        background->SetColor("_TopColor", m_ForcedValues.m_BackgroundColor);
        background->SetColor("_BottomColor", bottom);
    }
}

void ThemeManager::Visit(Archive& archive) {
    archive.Field("m_FreezeMaterialLoading", m_FreezeMaterialLoading);
    archive.Field("m_BaseData", m_BaseData);
    archive.Field("m_ForcedValues", m_ForcedValues);
}

REGISTER_COMPONENT(ThemeManager)
