#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Component.h"

class BoxCollider;
class Label;
class PlayerController;

/// Base of the finish zone's gates and coin zones: acts on every racer whose body enters its trigger.
class FinishZoneEffector : public Component {
public:
    /// The world label over the effector; may be empty.
    Ref<Label> m_HUD;
    /// Its world length along z is the effector's length in the zone.
    Ref<BoxCollider> m_TriggerCollider;

    /// Called once per entry of a racer's body.
    virtual void OnPlayerEnter(PlayerController* racer) = 0;

    void OnTriggerEnter(Collider* other) override;
    void Visit(Archive& archive) override;
};
