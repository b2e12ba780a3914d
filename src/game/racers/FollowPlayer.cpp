/*
 * Keeps an object at a fixed world offset from the human racer's body. The spawn event stores the
 * racer, the first one that has a body fixes the offset, and each physics step then rewrites the
 * position from both.
 */
#include "game/racers/FollowPlayer.h"

#include "game/flow/PlayerManager.h"
#include "game/racers/PlayerController.h"
#include "platform/core/Transform.h"

REGISTER_COMPONENT(FollowPlayer)

void FollowPlayer::Awake() {
    if (PlayerManager* roster = PlayerManager::Instance())
        m_SpawnSubscription = roster->onHumanPlayerInstantiated.Subscribe(
            [this](PlayerController* human) { OnHumanPlayerInstantiated(human); });
}

void FollowPlayer::OnHumanPlayerInstantiated(PlayerController* human) {
    m_Human = human;
    const Transform* body = human ? human->m_Body.get() : nullptr;
    // A later racer replaces m_Human but keeps the first offset; one without a body leaves the
    // measuring to the next event.
    if (m_Init || !body) return;
    m_Offset = transform()->position() - body->position();
    m_Init = true;
}

void FollowPlayer::FixedUpdate() {
    const PlayerController* human = m_Human;
    const Transform* body = human ? human->m_Body.get() : nullptr;
    if (!m_Init || !body) return;
    transform()->SetPosition(body->position() + m_Offset);
}
