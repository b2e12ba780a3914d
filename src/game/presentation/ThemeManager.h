#pragma once
#include "framework/structure/SingletonMB.h"
#include "game/flow/GamePhase.h"
#include "game/presentation/ColorValues.h"
#include "game/world/WorldThemeData.h"
#include "platform/core/Archive.h"
#include "platform/core/Event.h"

class Material;

/// Applies a colour theme by overwriting the one shared set of materials the level's renderers use.
class ThemeManager : public SingletonMB<ThemeManager> {
public:
    /// While set no theme is applied (a debug switch).
    bool m_FreezeMaterialLoading = false;
    /// The materials the level's renderers actually use, overwritten by every theme.
    Ref<WorldThemeData> m_BaseData;
    /// Debug colour overrides, read back from the base materials after every theme.
    ColorValues m_ForcedValues;
    /// Raised with every applied theme.
    Event<WorldThemeData*> OnThemeDataLoaded;

    /// The theme last applied; null before the first.
    WorldThemeData* CurrentData() const { return m_CurrentData; }
    /// Applies the theme to the base materials and announces it; nothing while frozen.
    void LoadData(WorldThemeData* theme);
    /// Gives `from` the shader of `source` and every property of it, so every renderer sharing `from` changes look.
    static void SetMat(Material* from, const Material* source);
    /// Reads the debug colours back from the base background and main-floor materials.
    void InitForcedColors();
    /// Writes the debug colours into the base materials.
    void ReloadForcedColors();

    void Awake() override;
    void OnDestroySpecific() override;
    void Visit(Archive& archive) override;

private:
    void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);

    Ref<WorldThemeData> m_CurrentData;
    Subscription m_PhaseSubscription;
};
