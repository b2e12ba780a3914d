#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Collider;

/// Keeps two sets of colliders of a template from touching each other.
class CollisionIgnorer : public Component {
public:
    std::vector<Ref<Collider>> m_Colliders;
    std::vector<Ref<Collider>> m_CollidersToIgnore;

    /// Every pair (one of m_Colliders, one of m_CollidersToIgnore) is ignored by the physics. Done at
    /// start rather than at creation, because only then is every collider of the copied tree in the world.
    void Start() override;
    void Visit(Archive& archive) override;
};
