/*
 * Turns collider contacts into per-racer calls through a fixed array of slots. Start sizes the
 * array, an enter event fills an empty slot and calls Apply, Update calls ApplyOnStay for the
 * filled ones, and an exit event calls ApplyOnExit and empties the slot. Until Start has run there
 * are no slots, so entries are dropped.
 */
#include "game/obstacles/ATriggerElement.h"

#include <algorithm>

#include "game/flow/GameModeManager.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessReset.h"
#include "platform/physics/Collider.h"

namespace {
[[maybe_unused]] const bool c_MultiplierReset =
    ProcessReset::RegisterValue(ProcessReset::Layer::Game, ATriggerElement::s_Multiplier);
}  // namespace

bool ATriggerElement::HasPlayerRegistered(const PlayerController* controller) const {
    return std::any_of(m_Players.begin(), m_Players.end(),
                       [&](const Ref<PlayerController>& slot) { return slot.get() == controller; });
}

void ATriggerElement::Start() {
    const GameModeManager* modes = GameModeManager::Instance();
    const AGameMode* mode = modes ? modes->GameMode() : nullptr;
    // Three AI racers give four slots; without a game mode one slot remains.
    m_Players.assign(size_t((mode ? mode->GetAICount() : 0) + 1), Ref<PlayerController>());
}

void ATriggerElement::Update() {
    // Copied first: a subclass may end a racer's stay while the slots are walked.
    std::vector<Ref<PlayerController>> inside = m_Players;
    for (const Ref<PlayerController>& player : inside)
        if (player) ApplyOnStay(player);
}

void ATriggerElement::OnTriggerEnter(Collider* other) {
    PlayerController* player = other->gameObject()->GetComponentInParent<PlayerController>();
    // The null test must come first: a null controller would match any empty slot and count as
    // registered.
    if (!player || HasPlayerRegistered(player)) return;
    auto free =
        std::find_if(m_Players.begin(), m_Players.end(), [](const Ref<PlayerController>& slot) { return !slot; });
    if (free == m_Players.end()) return;
    *free = player;
    // The slot is already filled here, so HasPlayerRegistered is true for this racer inside Apply.
    Apply(player);
}

void ATriggerElement::OnTriggerExit(Collider* other) {
    PlayerController* player = other->gameObject()->GetComponentInParent<PlayerController>();
    if (!player) return;
    auto slot = std::find_if(m_Players.begin(), m_Players.end(),
                             [&](const Ref<PlayerController>& held) { return held.get() == player; });
    if (slot == m_Players.end()) return;
    // Called before the slot is emptied, so the racer still counts as registered during
    // ApplyOnExit.
    ApplyOnExit(player);
    *slot = nullptr;
}
