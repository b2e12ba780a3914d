/*
 * Gives a debug panel its options: readable and writable values, actions and notes that reach into
 * the running game. Entries() describes them as data, and the panel works through the getters and
 * setters stored there. Most values live in the managers or in static fields, not here, so a
 * getter falls back to a default and a setter does nothing while its manager is absent. Setters
 * that keep state here or may settle on another value than requested raise PropertyChanged.
 * DeleteSave is the one action that ends the program, and its steps depend on their order.
 */
#include "debug/DebugOptions.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "framework/data/Database.h"
#include "framework/data/SerializationHelper.h"
#include "framework/persistence/BinaryPrefs.h"
#include "game/flow/FSMManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/SaveManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/IncrementalData.h"
#include "game/meta/IncrementalManager.h"
#include "game/meta/SkinManager.h"
#include "game/obstacles/ATriggerElement.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/ThemeManager.h"
#include "game/presentation/ZoningManager.h"
#include "game/racers/HumanPlayerController.h"
#include "game/ui/StartView.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Transform.h"
#include "platform/io/DataFolder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/EventTrigger.h"
#include "publisher/LocalPublisherBackend.h"
#include "publisher/PublisherSdk.h"

namespace {
using QuilloPackages::Tech::BinaryPrefs;
using QuilloPackages::Tool::Data::Database;
namespace SerializationHelper = QuilloPackages::Tool::Data::SerializationHelper;

// The limits the panel keeps the two ranged options in.
constexpr DebugEntry::Range c_PlayerSizeRange{0.1f, 10, 0.1f};
// The range travels only with the panel's entry. The setters themselves do not clamp, so other
// callers can go beyond it.
constexpr DebugEntry::Range c_GradientStrengthRange{0, 2, 0.1f};

// Null while there is no roster, or while the roster has no human racer; callers have to test for
// it.
PlayerController* HumanRacer() {
    const PlayerManager* roster = PlayerManager::Instance();
    return roster ? roster->HumanPlayer() : nullptr;
}

/// The theme manager's debug colours; the defaults without one.
const ColorValues& ForcedColors() {
    // A static fallback gives the returned reference something lasting to point to when there is
    // no manager.
    static const ColorValues s_None;
    const ThemeManager* themes = ThemeManager::Instance();
    return themes ? themes->m_ForcedValues : s_None;
}

/// Changes the debug colours and writes them into the theme's materials at once.
void EditForcedColors(const std::function<void(ColorValues&)>& edit) {
    if (ThemeManager* themes = ThemeManager::Instance()) {
        // The edit has to come first, because the reload is what carries the new values into the
        // materials. Without a manager the edit is dropped, not kept for later.
        edit(themes->m_ForcedValues);
        themes->ReloadForcedColors();
    }
}

/// The data store's folder in the data folder ("Database").
std::string DataStoreFolder() {
    // Trailing slashes are cut off: "Database/" would become "Database". The caller can then test
    // and delete the folder by its plain name and add a single slash for the report.
    std::string folder = SerializationHelper::Database;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

/// Deletes the files and folders the game writes in the data folder, and nothing else; returns what was there.
std::vector<std::string> DeleteGameFiles() {
    std::vector<std::string> deleted;
    // A file is reported only if it existed and its deletion succeeded, so the report never claims
    // a file that is still there.
    auto deleteFile = [&deleted](const std::string& file) {
        if (DataFolder::Exists(file) && DataFolder::DeleteFile(file)) deleted.push_back(file);
    };
    deleteFile(std::string(PlayerPrefs::c_FileName));
    deleteFile(LocalPublisherBackend::c_AnalyticsFileName);

    // The file store deletes its own files and forgets what it holds, so that quitting writes none back.
    std::vector<std::string> fileStore;
    // The names are collected before DeleteAll, since afterwards the folder no longer shows what
    // was there.
    for (const std::string& file : DataFolder::ListFiles("", false))
        if (file.ends_with(BinaryPrefs::c_Extension)) fileStore.push_back(file);
    BinaryPrefs::DeleteAll();
    // Checked again on disk, so a file that survived DeleteAll stays out of the report.
    for (const std::string& file : fileStore)
        if (!DataFolder::Exists(file)) deleted.push_back(file);

    // Forgotten unwritten: the store would otherwise save the player's progress again on the way out.
    Database::Dispose(false);
    const std::string store = DataStoreFolder();
    // The folder goes only after the store has been disposed of. The slash marks it as a folder in
    // the report.
    if (DataFolder::Exists(store) && DataFolder::DeleteFolder(store)) deleted.push_back(store + "/");
    return deleted;
}
}  // namespace

// The names passed here match the entry names in Entries(), so a listener can tell which option to
// read again.
void DebugOptions::OnPropertyChanged(std::string_view propertyName) { PropertyChanged.Invoke(this, propertyName); }

// Created on first use. The reset below assigns a fresh value into this same object, so references
// to it, and the entries that captured its address, still point to a live object.
DebugOptions& DebugOptions::Current() {
    static DebugOptions s_Current;
    return s_Current;
}

namespace {
// A second run in the same process starts from the options of a fresh start.
[[maybe_unused]] const bool c_OptionsReset =
    ProcessReset::Register(ProcessReset::Layer::Game, [] { DebugOptions::Current() = DebugOptions(); });
}  // namespace

// The index is a static field, so it can be read and set before a ZoningManager exists. Setting it
// loads nothing; LoadTheme applies it.
int DebugOptions::ThemeIndex() { return ZoningManager::s_ThemeIndex; }
void DebugOptions::SetThemeIndex(int value) { ZoningManager::s_ThemeIndex = value; }

void DebugOptions::LoadTheme() {
    const ZoningManager* zoning = ZoningManager::Instance();
    ThemeManager* themes = ThemeManager::Instance();
    // The empty check also keeps the modulo below from dividing by zero.
    if (!zoning || !themes || zoning->ZoningData().empty()) return;
    // The stored index may be any integer and is wrapped here: with 5 themes, 5 becomes 0 and -1
    // becomes 4. The wrapped value is written back, so the panel shows the theme that was really
    // loaded.
    ZoningManager::s_ThemeIndex = Mathf::PositiveModulo(ZoningManager::s_ThemeIndex, int(zoning->ZoningData().size()));
    themes->LoadData(zoning->ZoningData()[size_t(ZoningManager::s_ThemeIndex)]);
}

bool DebugOptions::ForceTheme() { return ZoningManager::s_ForceTheme; }
void DebugOptions::SetForceTheme(bool value) { ZoningManager::s_ForceTheme = value; }

float DebugOptions::PlayerSize() const {
    const PlayerController* human = HumanRacer();
    return human ? Vec3::Magnitude(human->transform()->localScale()) : 0;
}

// One value goes to all three axes, so the racer keeps its proportions.
void DebugOptions::SetPlayerSize(float value) {
    if (PlayerController* human = HumanRacer()) human->transform()->SetLocalScale({value, value, value});
}

void DebugOptions::SetSkinIndex(int value) {
    SkinManager* skins = SkinManager::Instance();
    // Leaving here keeps the old index and raises no event.
    if (!skins || skins->SkinPrefabs().empty()) return;
    // Wraps in both directions, so stepping past either end carries on at the other: with 4 skins,
    // -1 selects 3 and 4 selects 0.
    m_SkinIndex = Mathf::PositiveModulo(value, int(skins->SkinPrefabs().size()));
    skins->SetCurrentSkin(skins->SkinPrefabs()[size_t(m_SkinIndex)]);
    // The roster is refreshed after the manager has its new current skin; the other way round, the
    // refresh would come too early to see the change.
    if (PlayerManager* roster = PlayerManager::Instance()) roster->RefreshPlayerSkin();
    // The wrapped index can differ from the requested one, so listeners have to read it back.
    OnPropertyChanged("SkinIndex");
}

// Reads as false without a theme manager, and the setter then has no effect.
bool DebugOptions::FreezeTheme() const {
    const ThemeManager* themes = ThemeManager::Instance();
    return themes && themes->m_FreezeMaterialLoading;
}

void DebugOptions::SetFreezeTheme(bool value) {
    if (ThemeManager* themes = ThemeManager::Instance()) themes->m_FreezeMaterialLoading = value;
}

Color DebugOptions::BackgroundColor() const { return ForcedColors().m_BackgroundColor; }
void DebugOptions::SetBackgroundColor(const Color& value) {
    // The edit runs before this call returns, so capturing the value by reference is enough. The
    // other colour setters do the same.
    EditForcedColors([&](ColorValues& colors) { colors.m_BackgroundColor = value; });
}

float DebugOptions::BackgroundGradientStrenght() const { return ForcedColors().m_BackgroundGradientStrenght; }
void DebugOptions::SetBackgroundGradientStrenght(float value) {
    EditForcedColors([&](ColorValues& colors) { colors.m_BackgroundGradientStrenght = value; });
}

Color DebugOptions::FloorColor() const { return ForcedColors().m_FloorColor; }
void DebugOptions::SetFloorColor(const Color& value) {
    EditForcedColors([&](ColorValues& colors) { colors.m_FloorColor = value; });
}

PlayerController::EMovementType DebugOptions::PlayerMovementType() { return PlayerController::s_MovementType; }
// A static field: the choice holds for all player controllers at once and outlasts a single racer.
void DebugOptions::SetPlayerMovementType(PlayerController::EMovementType value) {
    PlayerController::s_MovementType = value;
}

bool DebugOptions::InvertInput() { return HumanPlayerController::s_InvertInput; }
void DebugOptions::SetInvertInput(bool value) { HumanPlayerController::s_InvertInput = value; }

float DebugOptions::BoostBumpersMultiplier() { return ATriggerElement::s_Multiplier; }
// Also static, so one change reaches all trigger elements that read it.
void DebugOptions::SetBoostBumpersMultiplier(float value) { ATriggerElement::s_Multiplier = value; }

// Reads as step 0 when no upgrade manager exists.
int DebugOptions::UpgradeLevel(EIncrementalCategory category) {
    const IncrementalManager* upgrades = IncrementalManager::Instance();
    return upgrades ? upgrades->StepOf(category) : 0;
}

// The manager, the category's entry and its data may each be missing, and any gap turns the call
// into nothing. The value goes to ForceStep as given, without a limit applied here.
void DebugOptions::SetUpgradeLevel(EIncrementalCategory category, int value) {
    const IncrementalManager* upgrades = IncrementalManager::Instance();
    const IncrementalMetaData* meta = upgrades ? upgrades->DataFor(category) : nullptr;
    if (IncrementalFramework::IncrementalData* data = meta ? meta->m_Data.get() : nullptr) data->ForceStep(value);
}

bool DebugOptions::ForceSkyChunks() const {
    const WorldGenerator* world = WorldGenerator::Instance();
    return world && world->ForceSkyChunks;
}

void DebugOptions::SetForceSkyChunks(bool value) {
    if (WorldGenerator* world = WorldGenerator::Instance()) world->ForceSkyChunks = value;
}

void DebugOptions::PrintCurrentChunkDiscovery() const {
    if (const WorldGenerator* world = WorldGenerator::Instance()) world->PrintCurrentChunkDiscovery();
}

void DebugOptions::PrintChunksCountPerLevel() const {
    if (const WorldGenerator* world = WorldGenerator::Instance()) world->PrintChunksCountPerLevel();
}

void DebugOptions::ResetLevel() {
    // The request goes through the phase machine, so the reset is an ordinary phase change and not
    // a separate path.
    if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(GamePhase::RESET);
}

void DebugOptions::ShowCohortDebug() { PublisherSdk::ShowCohortDebugMenu(); }

void DebugOptions::DeleteSave() {
    PlayerPrefs::DeleteAll();
    // Saved empty now, so the end of the frame finds nothing to write back before the file goes.
    PlayerPrefs::Save();
    // Has to follow the save above: saving later could write the preferences file again after it
    // was deleted.
    const std::vector<std::string> deleted = DeleteGameFiles();
    // Kept in a member as well as logged, because the DeleteReport note in the panel reads it. An
    // empty list gets its own sentence, so the reader knows which folder was searched.
    m_DeleteReport = deleted.empty() ? "Preferences cleared; no save file was in " + DataFolder::Current().string()
                                     : fmt::format("Preferences cleared; deleted from {}: {}",
                                                   DataFolder::Current().string(), fmt::join(deleted, ", "));
    Debug::Log(m_DeleteReport);
    Application::Quit();
}

int DebugOptions::CameraPointOfView() {
    const MainCamera* camera = MainCamera::Instance();
    return camera ? camera->CameraPointIndex() : 0;
}

void DebugOptions::SetCameraPointOfView(int value) {
    if (MainCamera* camera = MainCamera::Instance()) camera->SetCameraPointIndex(value);
    // Raised with or without a camera, so a listener reads back the index really in use.
    OnPropertyChanged("CameraPointOfView");
}

void DebugOptions::SetReleaseToStart(bool value) {
    // Stored and announced before the start view is looked up, so the choice is kept even when
    // there is no view to rewire.
    m_ReleaseToStart = value;
    OnPropertyChanged("ReleaseToStart");
    StartView* view = StartView::Instance();
    // The argument true includes inactive children, so the touch area is found while the start
    // view is hidden.
    EventTrigger* trigger = view ? view->gameObject()->GetComponentInChildren<EventTrigger>(true) : nullptr;
    if (!trigger) return;
    // Clears the area's whole trigger list, not just the entry added below, and drops the old
    // subscription. Switching back and forth therefore leaves at most one press handler, and a
    // single tap cannot start the race twice.
    trigger->triggers.clear();
    m_StartTap.Reset();
    // Exactly one way to start is in force: polling for the release when true, the press handler
    // below when false.
    view->PollInputUp = value;
    // Released, the swing sequence itself stops the arrow; pressed, the touch area's press does.
    if (!value)
        m_StartTap = trigger->Add(EventTriggerType::PointerDown)
                         .Subscribe([view = Ref<StartView>(view)](const PointerEventData&) {
                             if (StartView* alive = view) alive->OnPlayButton();
                         });
}

// The amount is whatever MoneyToAdd holds at the moment of the call; the panel edits it as an
// entry of its own.
void DebugOptions::AddMoney() {
    if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->AddCurrency(MoneyToAdd, false);
}

int DebugOptions::Level() { return SaveManager::GetLevel(); }
// Writes the saved level only and leaves the running course alone. Negative input is raised to 0,
// so -3 is stored as 0.
void DebugOptions::SetLevel(int value) { PlayerPrefs::SetInt(SaveManager::c_LevelSaveKey, std::max(value, 0)); }

// Builds the list anew on each call, in display order: group, name, kind of entry and optional
// range, where {} means no range. Many lambdas capture this, so the list must not outlive the
// object. Static accessors are passed directly. A new option should use its setter here and not
// write the field, so that wrapping, reloading and notification still happen.
std::vector<DebugEntry> DebugOptions::Entries() {
    using Movement = PlayerController::EMovementType;
    // The choice passes plain integers that are cast to the enum and back, so the order of the
    // names has to match the enumerators' values, counted from 0.
    const auto& movementNames = EnumNames<Movement>::names;
    return {
        {"Visuals", "ThemeIndex", DebugOption<int>{ThemeIndex, SetThemeIndex}, {}},
        {"Visuals", "LoadTheme", DebugAction{[this] { LoadTheme(); }}, {}},
        {"Visuals", "ForceTheme", DebugOption<bool>{ForceTheme, SetForceTheme}, {}},
        {"Visuals", "PlayerSize",
         DebugOption<float>{[this] { return PlayerSize(); }, [this](float value) { SetPlayerSize(value); }},
         c_PlayerSizeRange},
        {"Visuals",
         "SkinIndex",
         DebugOption<int>{[this] { return SkinIndex(); }, [this](int value) { SetSkinIndex(value); }},
         {}},
        {"Color Tuning",
         "FreezeTheme",
         DebugOption<bool>{[this] { return FreezeTheme(); }, [this](bool value) { SetFreezeTheme(value); }},
         {}},
        {"Color Tuning",
         "BackgroundColor",
         DebugOption<Color>{[this] { return BackgroundColor(); }, [this](Color value) { SetBackgroundColor(value); }},
         {}},
        {"Color Tuning", "BackgroundGradientStrenght",
         DebugOption<float>{[this] { return BackgroundGradientStrenght(); },
                            [this](float value) { SetBackgroundGradientStrenght(value); }},
         c_GradientStrengthRange},
        {"Color Tuning",
         "FloorColor",
         DebugOption<Color>{[this] { return FloorColor(); }, [this](Color value) { SetFloorColor(value); }},
         {}},
        {"Controls",
         "PlayerMovementType",
         DebugChoice{
             {movementNames.begin(), movementNames.end()},
             {[] { return int(PlayerMovementType()); }, [](int value) { SetPlayerMovementType(Movement(value)); }}},
         {}},
        {"Controls", "InvertInput", DebugOption<bool>{InvertInput, SetInvertInput}, {}},
        {"Physics",
         "BoostBumpersMultiplier",
         DebugOption<float>{BoostBumpersMultiplier, SetBoostBumpersMultiplier},
         {}},
        {"Incremental",
         "LegsLevel",
         DebugOption<int>{[] { return UpgradeLevel(EIncrementalCategory::LEGS); },
                          [](int value) { SetUpgradeLevel(EIncrementalCategory::LEGS, value); }},
         {}},
        {"Incremental",
         "ParachuteLevel",
         DebugOption<int>{[] { return UpgradeLevel(EIncrementalCategory::PARACHUTE); },
                          [](int value) { SetUpgradeLevel(EIncrementalCategory::PARACHUTE, value); }},
         {}},
        {"Debug",
         "ForceSkyChunks",
         DebugOption<bool>{[this] { return ForceSkyChunks(); }, [this](bool value) { SetForceSkyChunks(value); }},
         {}},
        {"Debug", "PrintCurrentChunkDiscovery", DebugAction{[this] { PrintCurrentChunkDiscovery(); }}, {}},
        {"Debug", "PrintChunksCountPerLevel", DebugAction{[this] { PrintChunksCountPerLevel(); }}, {}},
        {"Debug", "ResetLevel", DebugAction{[this] { ResetLevel(); }}, {}},
        {"Debug", "ShowCohortDebug", DebugAction{[this] { ShowCohortDebug(); }}, {}},
        {"Debug", "DeleteSave", DebugAction{[this] { DeleteSave(); }}, {}},
        {"Debug", "DeleteReport", DebugNote{[this] { return m_DeleteReport; }}, {}},
        {"Cheat",
         "MoneyToAdd",
         DebugOption<int>{[this] { return MoneyToAdd; }, [this](int value) { MoneyToAdd = value; }},
         {}},
        {"Cheat", "AddMoney", DebugAction{[this] { AddMoney(); }}, {}},
        {"Cheat", "Level", DebugOption<int>{Level, SetLevel}, {}},
        {"Camera",
         "CameraPointOfView",
         DebugOption<int>{CameraPointOfView, [this](int value) { SetCameraPointOfView(value); }},
         {}},
        {"Start",
         "ReleaseToStart",
         DebugOption<bool>{[this] { return ReleaseToStart(); }, [this](bool value) { SetReleaseToStart(value); }},
         {}},
        {"Start",
         "TouchGroundToActivateFever",
         DebugOption<bool>{[this] { return TouchGroundToActivateFever; },
                           [this](bool value) { TouchGroundToActivateFever = value; }},
         {}},
    };
}
