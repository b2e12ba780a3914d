#include "game/ui/PlayerHUD.h"

#include "game/racers/PlayerController.h"
#include "platform/core/Archive.h"
#include "platform/core/Transform.h"

void PlayerHUD::Visit(Archive& archive) { archive.Field("m_PositionOffset", m_PositionOffset); }

void PlayerHUD::SetPlayer(PlayerController* player) { m_Target = player; }

void PlayerHUD::FixedUpdate() {
    PlayerController* target = m_Target;
    if (!target || !target->m_Body) return;
    transform()->SetPosition(target->m_Body->position() + m_PositionOffset);
}

REGISTER_COMPONENT(PlayerHUD)
