#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class LegStepper;
class PlayerController;
class PlayerLeg;

/// The racer's set of legs, spread evenly around the body by slot.
class PlayerBody : public Component {
public:
    /// Build the legs at creation.
    bool m_Active = true;
    Ref<LegStepper> m_Stepper;
    /// The transform the legs' visuals hang under.
    Ref<Transform> m_VisualBody;
    std::vector<Ref<PlayerLeg>> m_Legs;
    Ref<PlayerController> m_Player;

    /// Number of legs whose object is active.
    int ActiveLegs() const { return m_ActiveLegs; }
    /// Removes or adds legs one at a time until that many are active; a leg beyond the list is a copy of
    /// the first, painted with the racer's colour set. A body without legs gets none.
    void SetLegs(int legs);

    void Awake() override;
    void Visit(Archive& archive) override;

private:
    void UpdateActiveLegs();
    void RemoveLeg();
    /// False when there is no leg to copy.
    bool AddLeg();

    int m_ActiveLegs = 0;
};
