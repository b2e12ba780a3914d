#pragma once
#include "platform/core/Archive.h"
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

class PlayerController;

/// A deadly surface (the racer dies itself on touching the killing layer): the surface lets a racer it
/// killed fall through until that racer lives again, so a respawned racer is not killed at once by the
/// surface it sank into.
class Lava : public Component {
public:
    /// The deadly surface's collider.
    Ref<Collider> m_Collider;

    void OnCollisionEnter(const Collision& collision) override;
    void Visit(Archive& archive) override { archive.Field("m_Collider", m_Collider); }

private:
    Coroutine OpenWhileDead(Ref<PlayerController> player);
};
