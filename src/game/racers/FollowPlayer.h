#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"

class PlayerController;

/// Scenery that travels with the human racer (a backdrop, a light), keeping the offset it had from the
/// first human racer it followed.
class FollowPlayer : public Component {
public:
    /// Follows this racer from now on; the roster calls it through its onHumanPlayerInstantiated.
    void OnHumanPlayerInstantiated(PlayerController* human);

    void Awake() override;
    void FixedUpdate() override;

private:
    Ref<PlayerController> m_Human;
    Vector3 m_Offset{0, 0, 0};
    bool m_Init = false;
    Subscription m_SpawnSubscription;
};
