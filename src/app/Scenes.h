#pragma once

class Engine;

constexpr int c_LauncherScene = 0;
constexpr int c_GameScene = 1;
constexpr const char* c_WorldGeneratorPrefab = "World/WorldGenerator";
constexpr const char* c_ThemeManagerPrefab = "World/ThemeManager";

/// Registers the launcher scene and the game scene with the engine by build index.
void RegisterGameScenes(Engine& engine);
