#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class LegSkeleton;
class LegStep;
class PlayerBody;
class PlayerLegVisual;

/// One leg of a racer: a step of the leg stepper, the skeleton that bends its visual, and its slot
/// around the body.
class PlayerLeg : public Component {
public:
    /// The leg's visual, under the body's visual root.
    Ref<PlayerLegVisual> m_Instance;
    /// Template of the visual.
    Ref<PlayerLegVisual> m_Prefab;
    Ref<LegSkeleton> m_Skel;
    Ref<LegStep> m_Step;
    Ref<PlayerBody> m_Body;
    /// The slot around the body.
    int m_ID = 0;

    /// Takes its slot; makes its visual under visualBody from the template when it has none (and with no
    /// template, its visual becomes the template); hands the visual's bones to the skeleton.
    void Init(int id, Transform* visualBody, PlayerBody* body);
    /// Turns the rest point of the step and the leg's own position to the slot's angle,
    /// 360° / active legs × slot about the vertical from straight ahead.
    void RefreshPosition();
    /// Switches the leg and its visual on, with the skeleton and the step reset.
    void Activate();
    void Deactivate();
    /// The leg's object is active.
    bool IsUsed() const;
    /// Forgets the visual (a copied leg makes its own).
    void DropVisual() { m_Instance = nullptr; }

    void Visit(Archive& archive) override;
};
