#include "game/world/VictoryLine.h"

#include "game/flow/FSMManager.h"
#include "game/world/FinishZoneCurrency.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

void VictoryLine::Awake() {
    m_BoxCollider = GetComponent<BoxCollider>();
    m_Transform = transform();
    m_PhaseToken = FSMManager::onGamePhaseChanged.Add(
        [this](GamePhase oldPhase, GamePhase newPhase) { OnGamePhaseChanged(oldPhase, newPhase); });
    gameObject()->SetActive(false);
    if (m_IsParachute)
        m_CurrencyToken =
            FinishZoneCurrency::onPlayerHitCurrencyZone.Add([this](PlayerController* racer) { OnPlayerHitCurrencyZone(racer); });
}

void VictoryLine::OnDestroySpecific() {
    SingletonMB::OnDestroySpecific();
    FSMManager::onGamePhaseChanged.Remove(m_PhaseToken);
    FinishZoneCurrency::onPlayerHitCurrencyZone.Remove(m_CurrencyToken);
}

void VictoryLine::OnGamePhaseChanged(GamePhase, GamePhase newPhase) {
    if (newPhase == GamePhase::RESET) gameObject()->SetActive(false);
}

void VictoryLine::PlaceAt(const Vector3& position) {
    Transform* line = transform();
    if (const Transform* start = m_Start)
        line->SetPosition(position - line->InverseTransformPoint(start->position()));
    else
        line->SetPosition(position);
    gameObject()->SetActive(true);
}

float VictoryLine::GetZ() const {
    const BoxCollider* box = m_BoxCollider;
    if (!box) return transform()->position().z;
    return box->transform()->TransformPoint(box->center()).z;
}

void VictoryLine::Visit(Archive& archive) {
    archive.Field("m_IsParachute", m_IsParachute);
    archive.Field("m_Start", m_Start);
}

REGISTER_COMPONENT(VictoryLine)
void VictoryLine::OnTriggerEnter(Collider*) {}
void VictoryLine::OnPlayerHitCurrencyZone(PlayerController*) {}
