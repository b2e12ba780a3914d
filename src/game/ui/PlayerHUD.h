#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"

class PlayerController;

/// The label that floats over a racer.
class PlayerHUD : public Component {
public:
    /// Where the label floats, relative to the racer's body; the racer's visual raises it over the parachute.
    Vector3 m_PositionOffset{0, 2, 0};

    /// The racer the label follows; called by the racer at its creation.
    void SetPlayer(PlayerController* player);
    PlayerController* target() const { return m_Target; }

    /// Follows the racer's body in step with its rigid body.
    void FixedUpdate() override;
    void Visit(Archive& archive) override;

private:
    Ref<PlayerController> m_Target;
};
