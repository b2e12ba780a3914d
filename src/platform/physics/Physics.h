#pragma once
#include <limits>
#include <span>

#include "platform/math/Types.h"

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports triggers.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< as Physics::queriesHitTriggers says (true unless changed)
    Ignore,
    Collide,
};

/// One collider met by a ray or a sweep.
struct RaycastHit {
    /// World point of impact; zero for a sweep that starts inside the collider.
    Vector3 point{0, 0, 0};
    /// Unit surface normal at the point; against the sweep for one that starts inside.
    Vector3 normal{0, 0, 0};
    /// Metres from the query's origin along its direction.
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

/// Queries and settings of the physics world. Queries see the colliders as they were at the last fixed step
/// (or Physics::SyncTransforms) plus every collider enabled since; each returns at most one hit per collider,
/// unsorted, and fills at most the buffer's size. A ray that starts inside a collider does not hit it.
namespace Physics {
/// Every layer but "Ignore Raycast".
constexpr int c_DefaultRaycastLayers = ~(1 << 2);
constexpr int c_AllLayers = ~0;
constexpr float c_Infinity = std::numeric_limits<float>::infinity();

/// The nearest hit along the ray (direction need not be unit), or false.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = c_Infinity,
             int layerMask = c_DefaultRaycastLayers,
             QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
/// Every collider the ray meets, into results; returns how many were written.
int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                    float maxDistance = c_Infinity, int layerMask = c_DefaultRaycastLayers,
                    QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
/// Every collider a sphere of that radius meets while swept from origin along direction.
int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction, std::span<RaycastHit> results,
                       float maxDistance = c_Infinity, int layerMask = c_DefaultRaycastLayers,
                       QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
/// Every collider that overlaps or touches the box, into results; returns how many were written.
int OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
               const Quaternion& orientation = Quaternion(1, 0, 0, 0), int layerMask = c_AllLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

/// Lets the two colliders pass through each other (or collide again). Both must be in the world; the
/// setting is lost when either leaves it. Colliders that share a rigid body's shape are ignored as a whole.
void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
bool GetIgnoreCollision(const Collider* a, const Collider* b);
/// The collision matrix, by layer number (0…31); symmetric.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

/// m/s², (0, −9.81, 0) by default.
Vector3 gravity();
void SetGravity(const Vector3& gravity);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
/// Moves the world's colliders to their transforms now rather than at the next fixed step.
void SyncTransforms();
/// When true every query syncs the transforms first (false by default, cheaper).
bool autoSyncTransforms();
void SetAutoSyncTransforms(bool sync);
}  // namespace Physics
