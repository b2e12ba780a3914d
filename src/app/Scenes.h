#pragma once

class Engine;
class GameObject;

constexpr int c_LauncherScene = 0;
constexpr int c_GameScene = 1;
constexpr const char* c_WorldGeneratorPrefab = "World/WorldGenerator";
constexpr const char* c_ThemeManagerPrefab = "World/ThemeManager";

/// A copy of the prefab at the resource path in the active scene, or null after one error line.
GameObject* Spawn(const char* prefab);

/// Registers the launcher scene and the game scene with the engine by build index.
void RegisterGameScenes(Engine& engine);
