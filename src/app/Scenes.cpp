/*
 * Builds the game scene and registers it, with the launcher scene, under the build indices the
 * engine loads by. BuildGameScene has AssembleGameScene walk the GamePart values and hand each one
 * to MakeGamePart, so the order of the enum is the order of creation. Parts kept as prefabs go
 * through Spawn, the others are new objects that get their components in code. A missing prefab
 * costs one error line and leaves that part out, while assembly goes on. MissingGameAssets looks
 * for such gaps on disk, and IsGameSceneAssembled looks at the live scene.
 */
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
#include "game/sound/CourseSounds.h"
#include "game/sound/RacerSounds.h"
#include "game/sound/ScreenSounds.h"
#include "game/world/FinishZonePlacer.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// For managers without a prefab: no asset supplies values, so the component starts from its own
// defaults.
template <class Manager> GameObject* CreateManager(const char* name) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<Manager>();
    return object;
}

// Links the prefab's adapter to its wallet, so that each view model the adapter announces reaches
// the CurrencyManager. A prefab without an adapter is still returned, just without the link.
GameObject* SpawnCurrency() {
    GameObject* currency = Spawn(c_CurrencyManagerPrefab);
    if (!currency) return nullptr;
    if (auto* adapter = currency->GetComponentInChildren<CurrencyAdapter>())
        adapter->AddListener(
            [wallet = Ref<CurrencyManager>(currency->GetComponent<CurrencyManager>())](auto* viewModel) {
                // The wallet is null when the prefab's root has no CurrencyManager; the
                // announcement is then dropped.
                if (wallet) wallet->OnCollectibleViewModelInitialized(viewModel);
            });
    return currency;
}

// The copy gets this fixed name whatever Instantiate called it. Null is passed on when the prefab
// is missing, hence the check before renaming.
GameObject* SpawnWorldGenerator() {
    GameObject* generator = Spawn(c_WorldGeneratorPrefab);
    if (generator) generator->SetName("WorldGenerator");
    return generator;
}

GameObject* CreateSounds() {
    GameObject* sounds = GameObject::Create("Sounds");
    sounds->AddComponent<ScreenSounds>();
    sounds->AddComponent<RacerSounds>();
    sounds->AddComponent<CourseSounds>();
    return sounds;
}

GameObject* CreateScreens() {
    // The main menus' buttons and the binding take the meta-game's shop and settings pop-up.
    GameObject* object = GameObject::Create("MetaScreens");
    // Both getters are read as soon as AddComponent returns, so MetaScreens must have its shop
    // view and settings template ready by then.
    const MetaScreens* meta = object->AddComponent<MetaScreens>();
    BuildScreens({meta->shopView(), meta->settingsTemplate()});
    BuildDesktopScreens();
    // Only the MetaScreens object is returned; what the two Build calls create is not reachable
    // through the result.
    return object;
}

void BuildGameScene() { AssembleGameScene(MakeGamePart); }
}  // namespace

// The switch has no default on purpose of the enum: a compiler that warns about unhandled
// enumerators can then point at a new GamePart without a case. The null at the end is reached only
// by a value outside the enum.
GameObject* MakeGamePart(GamePart part) {
    switch (part) {
        case GamePart::Localization:
            return Spawn(c_LocalizationPrefab);
        case GamePart::Sun:
            return Spawn(c_SunPrefab);
        case GamePart::SaveManager:
            return CreateManager<SaveManager>("SaveManager");
        case GamePart::TimeManager:
            return Spawn(c_TimeManagerPrefab);
        case GamePart::FabricTailor:
            return CreateManager<QuilloPackages::Tech::Structure::FabricTailor>("FabricTailor");
        case GamePart::CurrencyManager:
            return SpawnCurrency();
        case GamePart::FSMManager:
            return CreateManager<FSMManager>("FSMManager");
        case GamePart::GeneralManager:
            return CreateManager<GeneralManager>("GeneralManager");
        case GamePart::GameModeManager:
            return CreateManager<GameModeManager>("GameModeManager");
        case GamePart::AIManager:
            return Spawn(c_AIManagerPrefab);
        case GamePart::PlayerManager:
            return Spawn(c_PlayerManagerPrefab);
        case GamePart::RaceCamera:
            return Spawn(c_RaceCameraPrefab);
        case GamePart::StartManager:
            return Spawn(c_StartManagerPrefab);
        case GamePart::ZoningManager:
            return CreateManager<ZoningManager>("ZoningManager");
        case GamePart::ThemeManager:
            return Spawn(c_ThemeManagerPrefab);
        case GamePart::WorldGenerator:
            return SpawnWorldGenerator();
        case GamePart::SkinManager:
            return Spawn(c_SkinManagerPrefab);
        case GamePart::IncrementalManager:
            return Spawn(c_IncrementalManagerPrefab);
        case GamePart::Screens:
            return CreateScreens();
        case GamePart::Sounds:
            return CreateSounds();
    }
    return nullptr;
}

// Counts from 0 (Localization) to 19 (Sounds). Sounds has to stay the last enumerator, as a part
// declared after it would not be made, and the values must stay consecutive. What MakeGamePart
// returns is dropped here, so a null part does not stop the loop.
void AssembleGameScene(const std::function<void(GamePart)>& make) {
    for (int part = 0; part <= int(GamePart::Sounds); ++part) make(GamePart(part));
}

// The error line names both the path and the resource root, so that a wrong assets folder can be
// told from a single missing file.
GameObject* Spawn(const char* prefab) {
    if (auto* original = Resources::Load<GameObject>(prefab)) return Instantiate(original);
    Debug::LogError(std::string("missing prefab: ") + prefab + " under " + Resources::Root().string());
    return nullptr;
}

std::vector<std::string> MissingGameAssets() {
    std::vector<std::string> missing;
    std::vector<std::string> required(std::begin(c_ScenePrefabs), std::end(c_ScenePrefabs));
    // Loaded by path like the prefabs but not one of them, so it is added here rather than to
    // c_ScenePrefabs.
    required.emplace_back(LayerSettings::c_ResourcePath);
    for (const std::string& path : required)
        if (!Resources::LoadObject(path)) missing.push_back(path);
    // A folder passes with a single asset in it; which assets it holds is not checked.
    for (std::string_view folder :
         {Constants::Data::c_WorldChunkPath, Constants::Data::c_RythmDataPath, Constants::Data::c_WorldThemePath,
          std::string_view(FinishZonePlacer::c_PlacementDataPath)})
        if (Resources::AssetPaths(folder).empty()) missing.push_back("any asset under " + std::string(folder));
    return missing;
}

// Checks five things: the phase machine, the roster, its human racer, the world generator and the
// theme manager. Other parts, such as the camera or the sounds, can be absent and the result is
// still true. The roster is tested before it is asked for the human racer.
bool IsGameSceneAssembled() {
    const PlayerManager* roster = PlayerManager::Instance();
    return FSMManager::Instance() && roster && roster->HumanPlayer() && WorldGenerator::Instance() &&
           ThemeManager::Instance();
}

void RegisterGameScenes(Engine& engine) {
    // Read before the scenes are registered, so the physics settings are in place before either
    // can be loaded by its index.
    engine.System<PhysicsWorld>().LoadSettings();
    engine.RegisterScene(c_LauncherScene, "Launcher", [] { GameObject::Create("Preload")->AddComponent<Preload>(); });
    engine.RegisterScene(c_GameScene, "Game", BuildGameScene);
}
