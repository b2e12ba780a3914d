#pragma once
#include <functional>
#include <string>
#include <vector>

class Engine;
class GameObject;

constexpr int c_LauncherScene = 0;
constexpr int c_GameScene = 1;
constexpr const char* c_SunPrefab = "Scene/Sun";
constexpr const char* c_AIManagerPrefab = "Game/AIManager";
constexpr const char* c_PlayerManagerPrefab = "Game/PlayerManager";
constexpr const char* c_RaceCameraPrefab = "Scene/RaceCamera";
constexpr const char* c_WorldGeneratorPrefab = "World/WorldGenerator";
constexpr const char* c_IncrementalManagerPrefab = "Game/IncrementalManager";
constexpr const char* c_SkinManagerPrefab = "Game/SkinManager";
constexpr const char* c_ThemeManagerPrefab = "World/ThemeManager";
constexpr const char* c_StartManagerPrefab = "Game/StartManager";
constexpr const char* c_LocalizationPrefab = "Scene/Localization";
constexpr const char* c_TimeManagerPrefab = "Game/TimeManager";
constexpr const char* c_CurrencyManagerPrefab = "Game/CurrencyManager";
/// Every prefab the game scene is assembled from.
constexpr const char* c_ScenePrefabs[] = {c_SunPrefab,         c_AIManagerPrefab,       c_PlayerManagerPrefab,
                                          c_RaceCameraPrefab,  c_ThemeManagerPrefab,    c_WorldGeneratorPrefab,
                                          c_TimeManagerPrefab, c_CurrencyManagerPrefab, c_IncrementalManagerPrefab,
                                          c_SkinManagerPrefab, c_StartManagerPrefab,    c_LocalizationPrefab};

/// What the assets folder lacks of what the game loads by path to start a race: the scene's prefabs, the
/// layer names, and the folders of chunks, rhythm patterns, colour themes and finish-zone layouts. One entry per
/// missing prefab or asset, or per folder without any asset; empty when nothing is missing.
std::vector<std::string> MissingGameAssets();

/// Whether the game scene holds every manager a race needs, the human racer included.
bool IsGameSceneAssembled();

/// A copy of the prefab at the resource path in the active scene, or null after one error line.
GameObject* Spawn(const char* prefab);

/// The parts of the game scene, declared in the order it is assembled. Every manager subscribes to the events
/// it needs in its Awake, so all of them exist before the phase machine's Start enters the main menu.
enum class GamePart {
    Localization,  // before the screens: they read their texts from it
    Sun,
    SaveManager,
    TimeManager,  // the framework boots its data store and view models from here on, before any view starts
    FabricTailor,
    CurrencyManager,
    FSMManager,
    GeneralManager,
    GameModeManager,
    AIManager,  // before the roster: every computer racer draws its skill from it
    PlayerManager,
    RaceCamera,  // after the roster: the camera follows the human racer it announces
    StartManager,
    ZoningManager,
    ThemeManager,
    WorldGenerator,  // the composer's tuning and pools live in its prefab
    SkinManager,
    IncrementalManager,  // racers look the upgrades up every physics step: the scene always holds them
    Screens,             // the meta-game's shop and settings pop-up, then the screens whose buttons take them
    Sounds,              // last: the sounds only listen to what the managers and screens above do
};

/// The game's own make of a part: a copy of its prefab or a new object with its manager (null after an error
/// line when its prefab is missing).
GameObject* MakeGamePart(GamePart part);

/// Assembles the game scene in its order, each part made by `make`: the game makes every part with
/// MakeGamePart; a test may leave parts out or stand in bare ones.
void AssembleGameScene(const std::function<void(GamePart)>& make);

/// Registers the launcher scene and the game scene with the engine by build index.
void RegisterGameScenes(Engine& engine);
