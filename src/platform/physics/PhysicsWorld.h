#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/physics/Physics.h"

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;
class Collider;
class FixedJoint;
class Rigidbody;

/// The engine's physics world on Bullet (`Engine::Get().System<PhysicsWorld>()`). Each fixed step, after
/// FixedUpdate: moved transforms are synced into the world, pending pushes applied, the world stepped by the
/// fixed delta time, dynamic bodies' poses written to their transforms, then trigger and collision Enter/Exit
/// delivered to every component of both objects (and of the objects of their rigid bodies), pair by pair in
/// the order the colliders entered the world, exits first. Components receive them even while disabled; a
/// collider that leaves the world reports no exit. The Physics namespace is the interface the game uses.
class PhysicsWorld final : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Physics; }
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The running engine's world, made on first use.
    static PhysicsWorld& Get();

    void FixedStep() override;
    /// Applies the project's physics settings (gravity, the collision matrix) when the assets hold them; the
    /// game calls it once at start-up, before its scenes are built. Without it every layer collides.
    void LoadSettings();

    Vector3 gravity() const { return m_Gravity; }
    void SetGravity(const Vector3& gravity);
    bool queriesHitTriggers() const { return m_QueriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_QueriesHitTriggers = hit; }
    bool autoSyncTransforms() const { return m_AutoSyncTransforms; }
    void SetAutoSyncTransforms(bool sync) { m_AutoSyncTransforms = sync; }
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;
    void SyncTransforms();
    /// Colliders and bodies whose pose or layer was written since the last sync; only these are synced.
    std::size_t movedSinceSync() const { return m_MovedColliders.size() + m_MovedBodies.size(); }

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                        float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction, std::span<RaycastHit> results,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                   const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class FixedJoint;
    struct Touch;
    struct TouchPoint;
    struct Report;
    struct PairFilter;
    template <class Callback> struct FilteredQuery;
    struct RayCollector;
    struct RayWalker;
    struct SweepCollector;
    struct OverlapCollector;

    /// The collider behind a collision object; child is the compound child index for rigid bodies.
    static Collider* ColliderOf(const btCollisionObject& object, int child);
    /// Whether the pair may touch at all: something dynamic in it, or a trigger with a rigid body.
    static bool PairCollides(const btCollisionObject& a, const btCollisionObject& b);
    /// Whether a query may look into the object at all.
    static bool QueryAccepts(const btCollisionObject& object, int layerMask, bool hitTriggers);
    /// The collider a query hit, or null when the compound child's layer is not in the mask.
    static Collider* QueryHit(const btCollisionObject& object, int child, int layerMask);
    template <class T> static void Enqueue(std::vector<T*>& list, T& item);
    template <class T> static void Dequeue(std::vector<T*>& list, T& item);

    // Registration, called by the components' OnEnable / OnDisable and setters.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void BodyShapeChanged(Rigidbody& body);
    void AddJoint(FixedJoint& joint);
    void RemoveJoint(FixedJoint& joint);
    void JointChanged(FixedJoint& joint);
    void ColliderMoved(Collider& collider);
    void BodyMoved(Rigidbody& body);

    /// Carries out pending registrations; runs before every step and query.
    void Flush();
    void MakeBody(Rigidbody& body);
    void ConfigureBody(Rigidbody& body);
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    void RebuildBodyShape(Rigidbody& body);
    void MakeJoint(FixedJoint& joint);
    void ReleaseJoint(FixedJoint& joint);
    void MarkShapeDirty(Rigidbody& body);
    void RefreshFilters();
    void AddObject(btCollisionObject& object, int layer);
    void RemoveObject(btCollisionObject& object);
    void ForgetIgnores(const btCollisionObject& object);
    btCollisionObject* ObjectOf(const Collider& collider) const;
    void Compact();

    void ApplyPushes();
    void WriteBack();
    void FindTouches();
    void SortTouchPoints();
    void Deliver();

    /// The stretch of a cast that lies in the world, as distances along its unit direction.
    struct CastSpan {
        Vector3 direction{0, 0, 0};
        float start = 0, end = 0;
    };
    /// Every query starts here: pending registrations carried out and, when asked for, transforms synced.
    void PrepareQuery();
    /// PrepareQuery, then the cast's span; false when the cast cannot hit anything.
    bool PrepareCast(const Vector3& origin, const Vector3& direction, float maxDistance, float radius, CastSpan& span);
    void WalkRay(RayWalker& walker);
    int CastRay(const Vector3& origin, const CastSpan& span, std::span<RaycastHit> results, int layerMask,
                QueryTriggerInteraction triggers, bool nearestOnly);
    bool ClipToWorld(const Vector3& origin, const Vector3& direction, float maxDistance, float margin, float& start,
                     float& end) const;
    bool HitsTriggers(QueryTriggerInteraction triggers) const;

    std::unique_ptr<btDefaultCollisionConfiguration> m_Configuration;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> m_SphereBox, m_BoxSphere;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_Broadphase;
    std::unique_ptr<btOverlapFilterCallback> m_PairFilter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;

    Vector3 m_Gravity{0, -9.81f, 0};
    bool m_QueriesHitTriggers = true;
    bool m_AutoSyncTransforms = false;
    std::array<int, 32> m_LayerMasks;  // row of the collision matrix per layer

    // Registered components, in registration order; removal leaves a null until the next compaction.
    std::vector<Collider*> m_Colliders;
    std::vector<Rigidbody*> m_Bodies;
    std::vector<FixedJoint*> m_Joints;
    bool m_NeedsCompaction = false;
    std::vector<Rigidbody*> m_PendingBodies;
    std::vector<Collider*> m_PendingColliders;
    std::vector<FixedJoint*> m_PendingJoints;
    std::vector<Rigidbody*> m_DirtyShapes;
    std::vector<Collider*> m_MovedColliders;
    std::vector<Rigidbody*> m_MovedBodies;
    Rigidbody* m_WritingBack = nullptr;  // the body whose pose WriteBack is writing to its transform
    // Shapes that left a compound stay alive until the compound is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> m_RetiredShapes;
    int m_NextSerial = 1;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> m_IgnoredPairs;

    std::vector<Touch> m_Touching;  // sorted by key
    std::vector<Touch> m_NextTouching;
    std::vector<TouchPoint> m_TouchPoints, m_SortedTouchPoints;
    struct TouchRun {
        std::uint64_t key;
        std::uint32_t start, count;
    };
    std::vector<TouchRun> m_TouchRuns;
    std::vector<Report> m_Reports;
};
