#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/meta/IncrementalMetaData.h"
#include "game/racers/PlayerController.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/debugui/DebugPanel.h"

/// The options a developer tunes the running game with, listed by the debug panel: each reads or writes the
/// game's state directly, so what the panel shows is always what the game does. The forced theme's index and
/// switch live with the zoning progression, which reads them outside the panel.
class DebugOptions {
public:
    /// The one shared instance, made on first use.
    static DebugOptions& Current();

    // Visuals
    static int ThemeIndex();
    static void SetThemeIndex(int value);
    /// Wraps ThemeIndex into the theme list (stored back) and applies that theme.
    void LoadTheme();
    static bool ForceTheme();
    static void SetForceTheme(bool value);
    /// Length of the human racer's local scale (1.732… at scale 1); 0 without a human racer.
    float PlayerSize() const;
    void SetPlayerSize(float value);
    int SkinIndex() const { return m_SkinIndex; }
    /// Wraps the value into the skin list, makes that skin the one in use and re-spawns the human racer in it.
    void SetSkinIndex(int value);

    // Color Tuning
    bool FreezeTheme() const;
    void SetFreezeTheme(bool value);
    Color BackgroundColor() const;
    void SetBackgroundColor(const Color& value);
    float BackgroundGradientStrenght() const;
    void SetBackgroundGradientStrenght(float value);
    Color FloorColor() const;
    void SetFloorColor(const Color& value);

    // Controls
    static PlayerController::EMovementType PlayerMovementType();
    static void SetPlayerMovementType(PlayerController::EMovementType value);
    static bool InvertInput();
    static void SetInvertInput(bool value);

    // Physics
    static float BoostBumpersMultiplier();
    static void SetBoostBumpersMultiplier(float value);

    // Incremental
    /// The upgrade's current step; 0 without its record.
    static int UpgradeLevel(EIncrementalCategory category);
    /// Forces the upgrade's step (clamped to its steps), which the racers take at once.
    static void SetUpgradeLevel(EIncrementalCategory category, int value);

    // Debug
    bool ForceSkyChunks() const;
    void SetForceSkyChunks(bool value);
    void PrintCurrentChunkDiscovery() const;
    void PrintChunksCountPerLevel() const;
    void ResetLevel();
    void ShowCohortDebug();
    /// Deletes the save and quits: every preference, then only the files the game itself writes in the data
    /// folder, so a folder shared with other files loses nothing else. DeleteReport says what went.
    void DeleteSave();
    const std::string& DeleteReport() const { return m_DeleteReport; }

    // Cheat
    int MoneyToAdd = 1000;
    void AddMoney();
    static int Level();
    static void SetLevel(int value);

    // Camera
    static int CameraPointOfView();
    /// Tweens the race camera to that camera point (wrapped into their number).
    void SetCameraPointOfView(int value);

    // Start
    bool ReleaseToStart() const { return m_ReleaseToStart; }
    /// Whether the start screen's arrow stops when the touch is released (on) or pressed (off).
    void SetReleaseToStart(bool value);
    bool TouchGroundToActivateFever = false;

    /// (options, property name): a value changed behind the panel's back.
    Event<DebugOptions*, std::string_view> PropertyChanged;
    void OnPropertyChanged(std::string_view propertyName);

    /// The entries the panel lists, by category; they act on this object.
    std::vector<DebugEntry> Entries();

private:
    int m_SkinIndex = 0;
    bool m_ReleaseToStart = false;
    /// The start screen's press binding while ReleaseToStart is off.
    Subscription m_StartTap;
    std::string m_DeleteReport;
};
