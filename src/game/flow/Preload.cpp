/*
 * Prepares the frame rate and the social network on Awake in either mode, before the optional jump
 * to scene 1.
 */
#include "game/flow/Preload.h"

#include "platform/core/Application.h"
#include "publisher/SocialNetworkSdk.h"

void Preload::LaunchGame() {
    Application::SetTargetFrameRate(60);
    SocialNetworkSdk::Initialize();
    if (!useRemoteSettings) LoadNextScene();
}

void Preload::LoadNextScene() {
    if (SceneManager::sceneCount() == 1) SceneManager::LoadScene(1);
}

REGISTER_COMPONENT(Preload)
