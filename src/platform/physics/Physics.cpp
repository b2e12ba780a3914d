/*
 * Forwards every query and setting unchanged to the single PhysicsWorld, which holds all the
 * state, so nothing is checked or stored on the way.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

// The world normalises direction, so maxDistance is in metres whatever its length, and a zero
// direction hits nothing. hit is written only when the result is true.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggerInteraction);
}

// Only the first entries, as many as the returned count, are written; the rest of the buffer keeps
// its old contents.
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
    return PhysicsWorld::Get().RaycastNonAlloc(origin, direction, results, maxDistance, layerMask,
                                               queryTriggerInteraction);
}

// A radius that is not above zero turns into a plain ray cast in the world.
int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction queryTriggerInteraction) {
    return PhysicsWorld::Get().SphereCastNonAlloc(origin, radius, direction, results, maxDistance, layerMask,
                                                  queryTriggerInteraction);
}

// Half extents count by absolute value, so (-1, 2, 1) gives the same box as (1, 2, 1).
int Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                        const Quaternion& orientation, int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
    return PhysicsWorld::Get().OverlapBox(center, halfExtents, results, orientation, layerMask,
                                          queryTriggerInteraction);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    PhysicsWorld::Get().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    return PhysicsWorld::Get().GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().SetQueriesHitTriggers(hit); }
// Needed between moving a transform and querying its new pose within the same step, unless
// autoSyncTransforms makes each query do it.
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
bool Physics::autoSyncTransforms() { return PhysicsWorld::Get().autoSyncTransforms(); }
void Physics::SetAutoSyncTransforms(bool sync) { PhysicsWorld::Get().SetAutoSyncTransforms(sync); }
