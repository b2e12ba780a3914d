#include "game/flow/PlayerManager.h"

#include "game/racers/HumanPlayerController.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"

void PlayerManager::Visit(Archive& archive) { archive.Field("GameSpeedMultiplier", GameSpeedMultiplier); }

void PlayerManager::Setup() {
    GameObject* racer = GameObject::Create("HumanPlayer");
    m_HumanPlayer = racer->AddComponent<HumanPlayerController>();
}

void PlayerManager::Clear() {
    if (PlayerController* human = m_HumanPlayer) Object::Destroy(human->gameObject());
    m_HumanPlayer = nullptr;
}

REGISTER_COMPONENT(PlayerManager)
