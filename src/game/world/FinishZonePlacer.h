#pragma once
#include <string>
#include <vector>

#include "game/flow/GamePhase.h"
#include "game/world/FinishZonePlacementData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class FinishZoneEffector;
class PlayerController;

/// Lays out the finish zone behind the finish line from a layout drawn for each race: an empty stretch, then the
/// effectors one after another, with the road stretched under them and the end piece after them.
class FinishZonePlacer : public Component {
public:
    /// Where the layouts live unless the placer's template says otherwise.
    static constexpr const char* c_PlacementDataPath = "FinishZonePlacements";
    std::string m_PlacementDataResourcesPath = c_PlacementDataPath;
    /// Road pieces stretched under the whole zone.
    std::vector<Ref<Transform>> m_RoadCubes;
    /// The end piece, moved to the zone's end.
    Ref<Transform> m_Ending;
    /// Fills the empty stretch.
    Ref<Transform> m_EmptyCurrencyZone;
    /// Extra length of the road pieces in metres.
    float m_RoadMargin = 3;

    /// Raised after every placement, with the placer.
    static inline Event<FinishZonePlacer*> onEffectorsPlaced;

    /// The layout in use; null before the first placement.
    FinishZonePlacementData* CurrentPlacementData() const { return m_CurrentPlacementData; }
    /// The effectors placed for the current race, in zone order.
    const std::vector<Ref<FinishZoneEffector>>& SpawnedEffectors() const { return m_SpawnedEffectors; }
    /// Draws a layout and lays it out.
    void PlaceEffectors();
    /// Whether a racer's body at this world z has reached the zone's end wall or gone beyond it.
    bool IsAtEnd(float z) const;
    /// For a racer that left the zone without touching a coin zone: enters it into the first coin zone its body
    /// passed over, as if it had landed there. False when it passed none.
    bool EndOnFirstPassedCoinZone(PlayerController* racer);

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);
    void DestroyEffectors();

    std::vector<FinishZonePlacementData*> m_PlacementData;
    std::vector<Ref<FinishZoneEffector>> m_SpawnedEffectors;
    Ref<FinishZonePlacementData> m_CurrentPlacementData;
    Subscription m_PhaseSubscription;
};
