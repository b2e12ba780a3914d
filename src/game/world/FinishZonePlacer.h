#pragma once
#include "game/world/FinishZonePlacementData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

/// Lays out the finish zone's effectors behind the finish line.
class FinishZonePlacer : public Component {
public:
    /// Raised after every placement, with the placer.
    static inline Event<FinishZonePlacer*> onEffectorsPlaced;

    /// The layout in use; null before the first placement.
    FinishZonePlacementData* CurrentPlacementData() const { return m_CurrentPlacementData; }

private:
    Ref<FinishZonePlacementData> m_CurrentPlacementData;
};
