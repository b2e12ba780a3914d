#include "app/Scenes.h"

#include "platform/core/Engine.h"

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene(c_LauncherScene, "Launcher", [] {});
    engine.RegisterScene(c_GameScene, "Game", [] {});
}
