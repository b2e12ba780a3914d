#include "game/world/FinishZonePlacer.h"

#include "game/flow/FSMManager.h"
#include "game/racers/PlayerController.h"
#include "game/world/FinishZoneCurrency.h"
#include "game/world/FinishZoneEffector.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessReset.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"

namespace {
[[maybe_unused]] const bool c_EffectorsPlacedReset =
    ProcessReset::Register(ProcessReset::Layer::Game, [] { FinishZonePlacer::onEffectorsPlaced.Clear(); });
// How far short of the end wall's face a racer counts as having reached it: more than a body's radius.
constexpr float c_EndWallReach = 1;
}  // namespace

// The placer is part of the finish line's template, which the first generation creates while the first MAIN_MENU
// is being announced: it places once at its creation and misses that announcement (a broadcast keeps the handler
// list it started with), so the zone is never laid twice at start.
void FinishZonePlacer::Awake() {
    m_PlacementData = Resources::LoadAll<FinishZonePlacementData>(m_PlacementDataResourcesPath);
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase oldPhase, GamePhase newPhase) { OnGamePhaseChanged(oldPhase, newPhase); });
    PlaceEffectors();
}

void FinishZonePlacer::OnGamePhaseChanged(GamePhase, GamePhase newPhase) {
    if (newPhase == GamePhase::MAIN_MENU)
        PlaceEffectors();
    else if (newPhase == GamePhase::RESET)
        DestroyEffectors();
}

void FinishZonePlacer::DestroyEffectors() {
    for (const Ref<FinishZoneEffector>& effector : m_SpawnedEffectors)
        if (FinishZoneEffector* placed = effector) Object::Destroy(placed->gameObject());
    m_SpawnedEffectors.clear();
}

void FinishZonePlacer::PlaceEffectors() {
    if (m_PlacementData.empty()) {
        Debug::LogError("No finish zone layout under " + m_PlacementDataResourcesPath, this);
        return;
    }
    FinishZonePlacementData* layout = m_PlacementData[size_t(Random::Range(0, int(m_PlacementData.size())))];
    m_CurrentPlacementData = layout;
    // What the previous race placed is destroyed on RESET, not here.
    m_SpawnedEffectors.clear();
    m_SpawnedEffectors.reserve(layout->m_Effectors.size());

    Transform* own = transform();
    Transform* parent = own->parent();
    const Vector3 p = own->localPosition();
    const float startDistance = layout->m_StartDistance;
    float total = startDistance;

    if (Transform* empty = m_EmptyCurrencyZone) {
        empty->gameObject()->SetActive(!Mathf::Approximately(startDistance, 0));
        Vector3 scale = empty->localScale();
        scale.y = startDistance;
        empty->SetLocalScale(scale);
        empty->SetLocalPosition({p.x, p.y, p.z + startDistance / 2});
    }

    float cursor = p.z + startDistance;
    for (const Ref<FinishZoneEffector>& effectorTemplate : layout->m_Effectors) {
        const FinishZoneEffector* source = effectorTemplate;
        if (!source) continue;
        FinishZoneEffector* effector = Instantiate(source, parent);
        const BoxCollider* trigger = effector->m_TriggerCollider;
        const float length = trigger ? trigger->bounds().size().z : 0;
        effector->transform()->SetLocalPosition({p.x, p.y, cursor + length / 2});
        m_SpawnedEffectors.emplace_back(effector);
        cursor += length;
        total += length;
    }

    if (Transform* ending = m_Ending) {
        Vector3 position = ending->localPosition();
        position.z = p.z + total;
        ending->SetLocalPosition(position);
    }
    for (const Ref<Transform>& road : m_RoadCubes) {
        Transform* piece = road;
        if (!piece) continue;
        Vector3 position = piece->position();
        position.z = own->position().z + total / 2;
        piece->SetPosition(position);
        Vector3 scale = piece->localScale();
        scale.y = total + m_RoadMargin;
        piece->SetLocalScale(scale);
    }
    onEffectorsPlaced.Invoke(this);
}

bool FinishZonePlacer::IsAtEnd(float z) const {
    const Transform* ending = m_Ending;
    // The wall's face is the end piece's z; a body touching it is a radius short of it.
    return ending && z >= ending->position().z - c_EndWallReach;
}

bool FinishZonePlacer::EndOnFirstPassedCoinZone(PlayerController* racer) {
    const Transform* body = racer ? racer->m_Body.get() : nullptr;
    if (!body) return false;
    for (const Ref<FinishZoneEffector>& effector : m_SpawnedEffectors) {
        const FinishZoneEffector* placed = effector;
        auto* coins = placed ? placed->GetComponent<FinishZoneCurrency>() : nullptr;
        const BoxCollider* trigger = placed ? placed->m_TriggerCollider.get() : nullptr;
        if (!coins || !trigger) continue;
        // Effectors lie in zone order: the first coin zone not yet reached means none further on was passed.
        if (trigger->bounds().min().z > body->position().z) return false;
        coins->OnPlayerEnter(racer);
        return true;
    }
    return false;
}

void FinishZonePlacer::Visit(Archive& archive) {
    archive.Field("m_PlacementDataResourcesPath", m_PlacementDataResourcesPath);
    archive.Field("m_RoadCubes", m_RoadCubes);
    archive.Field("m_Ending", m_Ending);
    archive.Field("m_EmptyCurrencyZone", m_EmptyCurrencyZone);
    archive.Field("m_RoadMargin", m_RoadMargin);
}

REGISTER_COMPONENT(FinishZonePlacer)
