/*
 * Keeps a racer's legs in a list, of which some are in use, and changes how many are. SetLegs
 * repeats RemoveLeg or AddLeg, and both finish through UpdateActiveLegs, which recounts the legs,
 * refreshes their positions and restarts the stepper. The count is thus taken from the legs
 * themselves and not adjusted on its own.
 */
#include "game/racers/PlayerBody.h"

#include "game/racers/PlayerColorData.h"
#include "game/racers/PlayerController.h"
#include "game/racers/PlayerLeg.h"
#include "game/racers/PlayerLegVisual.h"
#include "game/racers/PlayerVisual.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/legs/LegStepper.h"

REGISTER_COMPONENT(PlayerBody)

void PlayerBody::Visit(Archive& archive) {
    archive.Field("m_Active", m_Active);
    archive.Field("m_Stepper", m_Stepper);
    archive.Field("m_VisualBody", m_VisualBody);
    archive.Field("m_Legs", m_Legs);
    archive.Field("m_Player", m_Player);
}

void PlayerBody::Awake() {
    if (!m_Active) return;
    UpdateActiveLegs();
    for (size_t i = 0; i < m_Legs.size(); ++i)
        if (PlayerLeg* leg = m_Legs[i]) leg->Init(int(i), m_VisualBody, this);
}

void PlayerBody::UpdateActiveLegs() {
    m_ActiveLegs = 0;
    for (const Ref<PlayerLeg>& leg : m_Legs)
        if (leg && leg->IsUsed()) ++m_ActiveLegs;
    // A second pass, so that the count is complete before the first leg refreshes and ActiveLegs()
    // already gives the new number.
    for (const Ref<PlayerLeg>& leg : m_Legs)
        if (leg) leg->RefreshPosition();
    if (LegStepper* stepper = m_Stepper) {
        stepper->Reset();
        stepper->MarkForUpdate();
    }
}

void PlayerBody::SetLegs(int legs) {
    while (m_ActiveLegs > legs && m_ActiveLegs > 0) RemoveLeg();
    // AddLeg's false ends the loop; without it a body with no leg to copy would loop forever.
    while (m_ActiveLegs < legs && AddLeg()) {
    }
}

void PlayerBody::RemoveLeg() {
    // Searched from the back, so that the first leg, which AddLeg copies, is the last to go.
    for (auto leg = m_Legs.rbegin(); leg != m_Legs.rend(); ++leg)
        if (*leg && (*leg)->IsUsed()) {
            (*leg)->Deactivate();
            break;
        }
    UpdateActiveLegs();
}

bool PlayerBody::AddLeg() {
    // Unused legs are taken before a copy is made, so removing and adding again does not lengthen
    // the list.
    for (const Ref<PlayerLeg>& leg : m_Legs)
        if (leg && !leg->IsUsed()) {
            leg->Activate();
            UpdateActiveLegs();
            return true;
        }
    PlayerLeg* first = m_Legs.empty() ? nullptr : m_Legs.front().get();
    if (!first) return false;
    PlayerLeg* copy = Instantiate(first, first->transform()->parent());
    copy->DropVisual();
    // The index is the slot the copy takes when it is appended next: with two legs in the list it
    // is 2.
    copy->Init(int(m_Legs.size()), m_VisualBody, this);
    m_Legs.emplace_back(copy);
    PlayerController* player = m_Player;
    if (PlayerVisual* visual = player ? player->m_Visual.get() : nullptr) {
        PlayerLegVisual* legVisual = copy->m_Instance;
        visual->AddLeg(copy->gameObject(), legVisual ? legVisual->transform() : nullptr);
    }
    if (player)
        if (PlayerColorData* colors = player->PlayerColor) colors->ChangeColor(player->gameObject());
    UpdateActiveLegs();
    return true;
}
