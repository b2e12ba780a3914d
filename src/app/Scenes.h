#pragma once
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

/// Registers the launcher scene and the game scene with the engine by build index.
void RegisterGameScenes(Engine& engine);
