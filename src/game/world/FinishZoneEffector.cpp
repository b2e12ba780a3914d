/*
 * Turns trigger contacts into changes on a racer. The base filters the collider, finds the racer
 * it belongs to and hands it to the subclass: a gate keeps the highest multiplier, a coin zone
 * keeps the first amount and announces it. The results live on the racer, so separate effectors
 * need not know each other.
 */
#include "game/world/FinishZoneEffector.h"

#include <fmt/format.h>

#include "game/racers/PlayerController.h"
#include "game/world/FinishZoneCurrency.h"
#include "game/world/FinishZoneMultiplier.h"
#include "platform/core/Layers.h"
#include "platform/core/ProcessReset.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Label.h"

namespace {
// Only the registration matters, not the value. The event is static and outlives each zone, so its
// handlers are dropped on a process reset.
[[maybe_unused]] const bool c_CurrencyZoneReset =
    ProcessReset::Register(ProcessReset::Layer::Game, [] { FinishZoneCurrency::onPlayerHitCurrencyZone.Clear(); });
}  // namespace

void FinishZoneEffector::OnTriggerEnter(Collider* other) {
    GameObject* object = other->gameObject();
    if (object->layer() != LayerMask::NameToLayer("Gameplay/Player")) return;
    // The collider may sit on a child object, so the racer is searched for up the hierarchy.
    if (PlayerController* racer = object->GetComponentInParent<PlayerController>()) OnPlayerEnter(racer);
}

void FinishZoneEffector::Visit(Archive& archive) {
    archive.Field("m_HUD", m_HUD);
    archive.Field("m_TriggerCollider", m_TriggerCollider);
}

void FinishZoneMultiplier::Awake() {
    if (Label* label = m_HUD) label->SetText(fmt::format("x{0}", m_Multiplier));
}

void FinishZoneMultiplier::OnPlayerEnter(PlayerController* racer) {
    // Gates of 2, 5 and 3 crossed in that order leave 5.
    if (m_Multiplier > racer->Multiplier) racer->Multiplier = m_Multiplier;
}

void FinishZoneMultiplier::Visit(Archive& archive) {
    FinishZoneEffector::Visit(archive);
    archive.Field("m_Multiplier", m_Multiplier, {1, 1000});
}

void FinishZoneCurrency::Awake() {
    if (Label* label = m_HUD)
        label->SetText(m_DisplayOverride.empty() ? fmt::format("<sprite=\"Coin\" index=0>{0}", m_CoinAmount)
                                                 : m_DisplayOverride);
}

void FinishZoneCurrency::OnPlayerEnter(PlayerController* racer) {
    // Only the first coin zone counts: −1 means none reached yet, and 0 is a reached zone worth nothing.
    if (racer->EndZoneCoins >= 0) return;
    // Set before the event, so handlers can read the coins from the racer.
    racer->EndZoneCoins = m_CoinAmount;
    onPlayerHitCurrencyZone.Invoke(racer);
}

void FinishZoneCurrency::Visit(Archive& archive) {
    FinishZoneEffector::Visit(archive);
    // The lower bound of 0 matters: a negative amount would look like no zone reached.
    archive.Field("m_CoinAmount", m_CoinAmount, {0, 1000000});
    archive.Field("m_DisplayOverride", m_DisplayOverride);
}

REGISTER_COMPONENT(FinishZoneMultiplier)
REGISTER_COMPONENT(FinishZoneCurrency)
