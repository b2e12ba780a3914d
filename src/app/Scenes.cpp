#include "app/Scenes.h"

#include "app/DesktopScreens.h"
#include "app/MetaScreens.h"
#include "app/Screens.h"
#include "framework/structure/FabricTailor.h"
#include "game/flow/Constants.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/GeneralManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/Preload.h"
#include "game/flow/SaveManager.h"
#include "game/meta/CurrencyAdapter.h"
#include "game/meta/CurrencyManager.h"
#include "game/presentation/ThemeManager.h"
#include "game/presentation/ZoningManager.h"
#include "game/world/FinishZonePlacer.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
/// One object per manager. Every manager subscribes to the events it needs in its Awake, so all of
/// them exist before the phase machine's Start enters the main menu.
void BuildGameScene() {
    // Before the screens: they read their texts from it.
    Spawn(c_LocalizationPrefab);
    Spawn(c_SunPrefab);
    GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    // The framework boots its data store and view models here, before any view starts.
    Spawn(c_TimeManagerPrefab);
    GameObject::Create("FabricTailor")->AddComponent<QuilloPackages::Tech::Structure::FabricTailor>();
    if (GameObject* currency = Spawn(c_CurrencyManagerPrefab))
        if (auto* adapter = currency->GetComponentInChildren<CurrencyAdapter>())
            adapter->AddListener(
                [wallet = Ref<CurrencyManager>(currency->GetComponent<CurrencyManager>())](auto* viewModel) {
                    if (wallet) wallet->OnCollectibleViewModelInitialized(viewModel);
                });
    GameObject::Create("FSMManager")->AddComponent<FSMManager>();
    GameObject::Create("GeneralManager")->AddComponent<GeneralManager>();
    GameObject::Create("GameModeManager")->AddComponent<GameModeManager>();
    // Before the roster: every computer racer draws its skill from it.
    Spawn(c_AIManagerPrefab);
    Spawn(c_PlayerManagerPrefab);
    // After the roster: the camera follows the human racer it announces.
    Spawn(c_RaceCameraPrefab);
    Spawn(c_StartManagerPrefab);
    GameObject::Create("ZoningManager")->AddComponent<ZoningManager>();
    Spawn(c_ThemeManagerPrefab);
    // The composer's tuning and pools live in its prefab.
    if (GameObject* generator = Spawn(c_WorldGeneratorPrefab)) generator->SetName("WorldGenerator");
    Spawn(c_SkinManagerPrefab);
    // Racers look the upgrades up every physics step: the scene always holds them.
    Spawn(c_IncrementalManagerPrefab);
    // Before the screens: the main menus' buttons and the binding take its shop and settings pop-up.
    const MetaScreens* meta = GameObject::Create("MetaScreens")->AddComponent<MetaScreens>();
    BuildScreens({meta->shopView(), meta->settingsTemplate()});
    BuildDesktopScreens();
}
}  // namespace

GameObject* Spawn(const char* prefab) {
    if (auto* original = Resources::Load<GameObject>(prefab)) return Instantiate(original);
    Debug::LogError(std::string("missing prefab: ") + prefab + " under " + Resources::Root().string());
    return nullptr;
}

std::vector<std::string> MissingGameAssets() {
    std::vector<std::string> missing;
    std::vector<std::string> required(std::begin(c_ScenePrefabs), std::end(c_ScenePrefabs));
    required.emplace_back(LayerSettings::c_ResourcePath);
    for (const std::string& path : required)
        if (!Resources::LoadObject(path)) missing.push_back(path);
    for (std::string_view folder :
         {Constants::Data::c_WorldChunkPath, Constants::Data::c_RythmDataPath, Constants::Data::c_WorldThemePath,
          std::string_view(FinishZonePlacer::c_PlacementDataPath)})
        if (Resources::AssetPaths(folder).empty()) missing.push_back("any asset under " + std::string(folder));
    return missing;
}

bool IsGameSceneAssembled() {
    const PlayerManager* roster = PlayerManager::Instance();
    return FSMManager::Instance() && roster && roster->HumanPlayer() && WorldGenerator::Instance() &&
           ThemeManager::Instance();
}

void RegisterGameScenes(Engine& engine) {
    engine.System<PhysicsWorld>().LoadSettings();
    engine.RegisterScene(c_LauncherScene, "Launcher", [] { GameObject::Create("Preload")->AddComponent<Preload>(); });
    engine.RegisterScene(c_GameScene, "Game", BuildGameScene);
}
