#include "app/Scenes.h"

#include "game/flow/FSMManager.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/GeneralManager.h"
#include "game/flow/PlayerManager.h"
#include "game/flow/Preload.h"
#include "game/flow/SaveManager.h"
#include "game/flow/StartManager.h"
#include "game/meta/SkinManager.h"
#include "game/world/WorldGenerator.h"
#include "platform/core/Engine.h"

namespace {
/// One object per manager. Every manager subscribes to the events it needs in its Awake, so all of
/// them exist before the phase machine's Start enters the main menu.
void BuildGameScene() {
    GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    GameObject::Create("FSMManager")->AddComponent<FSMManager>();
    GameObject::Create("GeneralManager")->AddComponent<GeneralManager>();
    GameObject::Create("GameModeManager")->AddComponent<GameModeManager>();
    GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    GameObject::Create("StartManager")->AddComponent<StartManager>();
    GameObject::Create("WorldGenerator")->AddComponent<WorldGenerator>();
    GameObject::Create("SkinManager")->AddComponent<SkinManager>();
}
}  // namespace

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene(c_LauncherScene, "Launcher", [] { GameObject::Create("Preload")->AddComponent<Preload>(); });
    engine.RegisterScene(c_GameScene, "Game", BuildGameScene);
}
