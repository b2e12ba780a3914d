#include "game/flow/PlayerManager.h"

#include <algorithm>

#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/math/Quat.h"

void PlayerManager::Visit(Archive& archive) {
    archive.Field("m_DefaultHumanPrefab", m_DefaultHumanPrefab);
    archive.Field("m_StartPosition", m_StartPosition);
    archive.Field("GameSpeedMultiplier", GameSpeedMultiplier);
}

void PlayerManager::Setup() {
    if (!m_DefaultHumanPrefab) {
        Debug::LogError("PlayerManager: no human racer template (m_DefaultHumanPrefab)", this);
        return;
    }
    m_HumanPlayer = Instantiate(m_DefaultHumanPrefab.get(), m_StartPosition, Quat::identity);
    m_HumanPlayer->ID = 0;
    m_HumanPlayer->Pseudo = "You";
    onHumanPlayerInstantiated.Invoke(m_HumanPlayer);
}

void PlayerManager::Clear() {
    if (PlayerController* human = m_HumanPlayer) Object::Destroy(human->gameObject());
    m_HumanPlayer = nullptr;
    m_EndRanking.clear();
}

void PlayerManager::RegisterFinishedPlayer(PlayerController* player) {
    if (!player || std::find(m_EndRanking.begin(), m_EndRanking.end(), player) != m_EndRanking.end()) return;
    m_EndRanking.push_back(player);
}

REGISTER_COMPONENT(PlayerManager)
