/*
 * Registers each pair of the two collider lists with the physics at start, so 2 and 3 colliders
 * give 6 ignored pairs.
 */
#include "game/racers/CollisionIgnorer.h"

#include "platform/core/Archive.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

REGISTER_COMPONENT(CollisionIgnorer)

void CollisionIgnorer::Visit(Archive& archive) {
    archive.Field("m_Colliders", m_Colliders);
    archive.Field("m_CollidersToIgnore", m_CollidersToIgnore);
}

void CollisionIgnorer::Start() {
    // An empty reference skips only its own pairs.
    for (const Ref<Collider>& collider : m_Colliders)
        for (const Ref<Collider>& ignored : m_CollidersToIgnore)
            if (collider && ignored) Physics::IgnoreCollision(collider, ignored);
}
