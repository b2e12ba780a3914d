#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec.h"
#include "platform/physics/BulletSupport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"

namespace {
PhysicsWorld* s_World = nullptr;

constexpr int c_ColliderObject = 1;  // user index of a collider's own collision object
constexpr int c_BodyObject = 2;      // user index of a rigid body
constexpr float c_Friction = 0.6f;
constexpr float c_SleepLinearVelocity = 0.1f;
constexpr float c_SleepAngularVelocity = 0.1f;
// Casts are cut to the world's bounds grown by this margin, so that unlimited ones keep their precision.
constexpr float c_WorldMargin = 1;
// Meshes are hit from their front only; convex shapes by the GJK cast, which lands within a tenth of a
// millimetre where the default cast is off by millimetres.
constexpr unsigned c_RayFlags =
    btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

int LayerBit(int layer) { return int(1u << unsigned(layer & 31)); }

std::uint64_t PairKey(int firstSerial, int secondSerial) {
    return (std::uint64_t(unsigned(firstSerial)) << 32) | unsigned(secondSerial);
}

/// Calls the hook on every component of the object while the object lives and stays active.
template <class F> void Notify(GameObject* object, F&& hook) {
    Ref<GameObject> alive(object);
    for (size_t i = 0; alive.get() && alive->activeInHierarchy() && i < alive->components().size(); ++i)
        hook(*alive->components()[i]);
}
}  // namespace

struct PhysicsWorld::TouchPoint {
    std::uint64_t key;
    Collider* first;  // the one that entered the world first
    Collider* second;
    const btPersistentManifold* manifold;
    int point;
    bool firstIsBody0;
    bool trigger;
};

struct PhysicsWorld::Touch {
    std::uint64_t key;
    Ref<Collider> first;
    Ref<Collider> second;
    bool trigger;
};

struct PhysicsWorld::Report {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
    Ref<Collider> first;
    Ref<Collider> second;
    Collision forFirst;
    Collision forSecond;
};

struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask)) return false;
        if (!(b->m_collisionFilterGroup & a->m_collisionFilterMask)) return false;
        return PairCollides(*static_cast<const btCollisionObject*>(a->m_clientObject),
                            *static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

/// Collects one hit per collider into the caller's buffer; a full buffer ends the walk.
struct PhysicsWorld::RayCollector final : btCollisionWorld::RayResultCallback {
    std::span<RaycastHit> results;
    int count = 0;
    int layerMask = 0;
    bool hitTriggers = true;
    bool nearestOnly = false;
    btVector3 from, to;
    float start = 0, length = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = QueryHit(*result.m_collisionObject, child, layerMask);
        // A ray that starts inside a collider does not hit it.
        if (!collider || result.m_hitFraction <= 0) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RaycastHit hit{FromBullet(from.lerp(to, result.m_hitFraction)), FromBullet(normal.normalized()),
                       start + result.m_hitFraction * length, collider};
        if (nearestOnly) {
            results[0] = hit;
            count = 1;
            m_collisionObject = result.m_collisionObject;
            return m_closestHitFraction = result.m_hitFraction;
        }
        return Keep(hit);
    }

    btScalar Keep(const RaycastHit& hit) {
        for (int i = 0; i < count; ++i)
            if (results[size_t(i)].collider == hit.collider) {
                if (hit.distance < results[size_t(i)].distance) results[size_t(i)] = hit;
                return m_closestHitFraction;
            }
        results[size_t(count++)] = hit;
        if (size_t(count) == results.size()) m_closestHitFraction = 0;
        return m_closestHitFraction;
    }
};

struct PhysicsWorld::SweepCollector final : btCollisionWorld::ConvexResultCallback {
    std::span<RaycastHit> results;
    int count = 0;
    int layerMask = 0;
    bool hitTriggers = true;
    Vector3 direction{0, 0, 0};
    float start = 0, length = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = QueryHit(*result.m_hitCollisionObject, child, layerMask);
        if (!collider) return m_closestHitFraction;
        RaycastHit hit{Vector3(0), -direction, 0, collider};
        if (result.m_hitFraction > 0) {
            const btMatrix3x3& basis = result.m_hitCollisionObject->getWorldTransform().getBasis();
            btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal : basis * result.m_hitNormalLocal;
            hit = {FromBullet(result.m_hitPointLocal), FromBullet(normal.normalized()),
                   start + result.m_hitFraction * length, collider};
        }
        for (int i = 0; i < count; ++i)
            if (results[size_t(i)].collider == collider) {
                if (hit.distance < results[size_t(i)].distance) results[size_t(i)] = hit;
                return m_closestHitFraction;
            }
        results[size_t(count++)] = hit;
        if (size_t(count) == results.size()) m_closestHitFraction = 0;
        return m_closestHitFraction;
    }
};

struct PhysicsWorld::OverlapCollector final : btCollisionWorld::ContactResultCallback {
    std::span<Collider*> results;
    int count = 0;
    int layerMask = 0;
    bool hitTriggers = true;
    const btCollisionObject* query = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (point.getDistance() > 0 || size_t(count) == results.size()) return 0;
        bool queryIsA = a->getCollisionObject() == query;
        Collider* collider = QueryHit(*(queryIsA ? b : a)->getCollisionObject(), queryIsA ? indexB : indexA, layerMask);
        if (collider && std::find(results.begin(), results.begin() + count, collider) == results.begin() + count)
            results[size_t(count++)] = collider;
        return 0;
    }
};

// Set-up

PhysicsWorld::PhysicsWorld()
    : m_Configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_Dispatcher(std::make_unique<btCollisionDispatcher>(m_Configuration.get())),
      m_Broadphase(std::make_unique<btDbvtBroadphase>()),
      m_PairFilter(std::make_unique<PairFilter>()),
      m_Solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_World(std::make_unique<btDiscreteDynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                                        m_Configuration.get())) {
    m_LayerMasks.fill(~0);
    m_Broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_PairFilter.get());
    m_World->setGravity(ToBullet(m_Gravity));
    // Static colliders are refreshed when their transforms move; the rest of the time their boxes stand.
    m_World->setForceUpdateAllAabbs(false);
    s_World = this;
    if (std::filesystem::exists(Resources::Root() / (std::string(PhysicsSettings::c_ResourcePath) + ".asset.json")))
        if (auto* settings = Resources::Load<PhysicsSettings>(PhysicsSettings::c_ResourcePath)) settings->Apply(*this);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world; any left behind must not point into it.
    for (FixedJoint* joint : m_Joints)
        if (joint) {
            ReleaseJoint(*joint);
            joint->m_Slot = -1;
            joint->m_Pending = false;
        }
    for (Collider* collider : m_Colliders)
        if (collider) RemoveCollider(*collider);
    for (Rigidbody* body : m_Bodies)
        if (body) RemoveBody(*body);
    if (s_World == this) s_World = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() { return s_World ? *s_World : Engine::Get().System<PhysicsWorld>(); }

template <class T> void PhysicsWorld::Enqueue(std::vector<T*>& list, T& item) {
    if (item.m_Pending) return;
    item.m_Pending = true;
    list.push_back(&item);
}

template <class T> void PhysicsWorld::Dequeue(std::vector<T*>& list, T& item) {
    if (!item.m_Pending) return;
    item.m_Pending = false;
    std::erase(list, &item);
}

// Registration

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.m_Slot >= 0) return;
    if (collider.m_Serial == 0) collider.m_Serial = m_NextSerial++;
    collider.m_Slot = int(m_Colliders.size());
    m_Colliders.push_back(&collider);
    Enqueue(m_PendingColliders, collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.m_Slot < 0) return;
    Dequeue(m_PendingColliders, collider);
    DetachCollider(collider);
    m_Colliders[size_t(collider.m_Slot)] = nullptr;
    collider.m_Slot = -1;
    m_NeedsCompaction = true;
    std::erase_if(m_Touching, [&](const Touch& touch) {
        return touch.first.get() == &collider || touch.second.get() == &collider;
    });
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider.m_Slot >= 0) Enqueue(m_PendingColliders, collider);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.m_Slot >= 0) return;
    body.m_Slot = int(m_Bodies.size());
    m_Bodies.push_back(&body);
    Enqueue(m_PendingBodies, body);
    // Colliders already in the world below this body may belong to it now.
    for (Collider* collider : body.GetComponentsInChildren<Collider>())
        if (collider->m_Slot >= 0) Enqueue(m_PendingColliders, *collider);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.m_Slot < 0) return;
    Dequeue(m_PendingBodies, body);
    if (body.m_ShapeDirty) {
        body.m_ShapeDirty = false;
        std::erase(m_DirtyShapes, &body);
    }
    for (FixedJoint* joint : m_Joints)
        if (joint && (joint->m_JoinedBody == &body || joint->m_JoinedConnected == &body)) {
            ReleaseJoint(*joint);
            Enqueue(m_PendingJoints, *joint);
        }
    if (body.m_Body) {
        body.m_Velocity = FromBullet(body.m_Body->getLinearVelocity());
        body.m_AngularVelocity = FromBullet(body.m_Body->getAngularVelocity());
        ForgetIgnores(*body.m_Body);
        RemoveObject(*body.m_Body);
        body.m_Body.reset();
        body.m_Compound.reset();
        body.m_Motion.reset();
    }
    // Its colliders become static, or join a body further up, at the next flush.
    for (Collider* collider : body.m_Colliders) {
        collider->m_Body = nullptr;
        collider->m_ChildIndex = -1;
        Enqueue(m_PendingColliders, *collider);
    }
    for (Collider* collider : body.m_Followers) Enqueue(m_PendingColliders, *collider);
    body.m_Colliders.clear();
    body.m_Followers.clear();
    m_Bodies[size_t(body.m_Slot)] = nullptr;
    body.m_Slot = -1;
    m_NeedsCompaction = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    if (body.m_Slot >= 0) Enqueue(m_PendingBodies, body);
}

void PhysicsWorld::BodyShapeChanged(Rigidbody& body) {
    if (body.m_Slot >= 0) MarkShapeDirty(body);
}

void PhysicsWorld::MarkShapeDirty(Rigidbody& body) {
    if (body.m_ShapeDirty) return;
    body.m_ShapeDirty = true;
    m_DirtyShapes.push_back(&body);
}

void PhysicsWorld::AddJoint(FixedJoint& joint) {
    if (joint.m_Slot >= 0) return;
    joint.m_Slot = int(m_Joints.size());
    m_Joints.push_back(&joint);
    Enqueue(m_PendingJoints, joint);
}

void PhysicsWorld::RemoveJoint(FixedJoint& joint) {
    if (joint.m_Slot < 0) return;
    Dequeue(m_PendingJoints, joint);
    ReleaseJoint(joint);
    m_Joints[size_t(joint.m_Slot)] = nullptr;
    joint.m_Slot = -1;
    m_NeedsCompaction = true;
}

void PhysicsWorld::JointChanged(FixedJoint& joint) {
    if (joint.m_Slot < 0) return;
    ReleaseJoint(joint);
    Enqueue(m_PendingJoints, joint);
}

void PhysicsWorld::Compact() {
    if (!m_NeedsCompaction) return;
    m_NeedsCompaction = false;
    std::erase(m_Colliders, nullptr);
    std::erase(m_Bodies, nullptr);
    std::erase(m_Joints, nullptr);
    for (size_t i = 0; i < m_Colliders.size(); ++i) m_Colliders[i]->m_Slot = int(i);
    for (size_t i = 0; i < m_Bodies.size(); ++i) m_Bodies[i]->m_Slot = int(i);
    for (size_t i = 0; i < m_Joints.size(); ++i) m_Joints[i]->m_Slot = int(i);
}

// Building the Bullet side

namespace {
btTransform PoseOf(const Transform& transform) { return ToBullet(transform.position(), transform.rotation()); }
}  // namespace

void PhysicsWorld::Flush() {
    if (m_PendingBodies.empty() && m_PendingColliders.empty() && m_DirtyShapes.empty() && m_PendingJoints.empty())
        return;
    // Bodies first, so that colliders find them; shapes once all their colliders are in; joints last.
    std::vector<Rigidbody*> bodies = std::move(m_PendingBodies);
    m_PendingBodies.clear();
    for (Rigidbody* body : bodies) {
        body->m_Pending = false;
        MakeBody(*body);
    }
    std::vector<Collider*> colliders = std::move(m_PendingColliders);
    m_PendingColliders.clear();
    for (Collider* collider : colliders) {
        collider->m_Pending = false;
        AttachCollider(*collider);
    }
    std::vector<Rigidbody*> dirty = std::move(m_DirtyShapes);
    m_DirtyShapes.clear();
    for (Rigidbody* body : dirty) RebuildBodyShape(*body);
    m_RetiredShapes.clear();
    std::vector<FixedJoint*> joints = std::move(m_PendingJoints);
    m_PendingJoints.clear();
    for (FixedJoint* joint : joints) {
        joint->m_Pending = false;
        MakeJoint(*joint);
    }
}

void PhysicsWorld::MakeBody(Rigidbody& body) {
    if (body.m_Body) {
        // A change of kind (kinematic or dynamic) needs the body re-entered so that its pairs are re-filtered.
        RemoveObject(*body.m_Body);
        ConfigureBody(body);
        AddObject(*body.m_Body, body.m_SyncedLayer);
        return;
    }
    body.m_Compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(body.m_Mass, nullptr, body.m_Compound.get());
    info.m_friction = body.m_Friction;
    info.m_linearSleepingThreshold = c_SleepLinearVelocity;
    info.m_angularSleepingThreshold = c_SleepAngularVelocity;
    body.m_Body = std::make_unique<btRigidBody>(info);
    body.m_Body->setUserIndex(c_BodyObject);
    body.m_Body->setUserPointer(&body);
    body.m_Body->setFlags(body.m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Transform& transform = *body.transform();
    btTransform pose = PoseOf(transform);
    body.m_Body->setWorldTransform(pose);
    body.m_Body->setInterpolationWorldTransform(pose);
    body.m_SyncedVersion = transform.worldVersion();
    body.m_SyncedLayer = body.gameObject()->layer();
    ConfigureBody(body);
    AddObject(*body.m_Body, body.m_SyncedLayer);
    if (!body.m_IsKinematic) {
        body.m_Body->setLinearVelocity(ToBullet(body.m_Velocity) * body.m_Body->getLinearFactor());
        body.m_Body->setAngularVelocity(ToBullet(body.m_AngularVelocity) * body.m_Body->getAngularFactor());
    }
    MarkShapeDirty(body);
    if (body.m_SleepRequested) {
        body.m_SleepRequested = false;
        body.Sleep();
    }
    for (FixedJoint* joint : m_Joints)
        if (joint && !joint->m_Constraint) Enqueue(m_PendingJoints, *joint);
}

void PhysicsWorld::ConfigureBody(Rigidbody& body) {
    btRigidBody& bullet = *body.m_Body;
    int flags = bullet.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.m_IsKinematic) {
        bullet.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        bullet.setMassProps(0, btVector3(0, 0, 0));
        if (!body.m_Motion) body.m_Motion = std::make_unique<KinematicMotion>();
        body.m_Motion->pose = bullet.getWorldTransform();
        bullet.setMotionState(body.m_Motion.get());
        bullet.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        bullet.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        bullet.getCollisionShape()->calculateLocalInertia(body.m_Mass, inertia);
        bullet.setMassProps(body.m_Mass, inertia);
        bullet.setMotionState(nullptr);
        body.m_Motion.reset();
        if (bullet.getActivationState() == DISABLE_DEACTIVATION) bullet.forceActivationState(ACTIVE_TAG);
    }
    bullet.updateInertiaTensor();
    bullet.setFriction(body.m_Friction);
    body.ApplyGravity(m_Gravity);
    body.ApplyConstraints();
    float thinnest = 0;
    if (body.m_CollisionDetectionMode != CollisionDetectionMode::Discrete) {
        btVector3 low, high;
        bullet.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
        btVector3 half = (high - low) * 0.5f;
        thinnest = std::max(0.f, std::min({half.x(), half.y(), half.z()}));
    }
    // Bullet sweeps a sphere inside the body once a step moves it further than the threshold.
    bullet.setCcdMotionThreshold(thinnest * 0.5f);
    bullet.setCcdSweptSphereRadius(thinnest * 0.9f);
}

void PhysicsWorld::AttachCollider(Collider& collider) {
    DetachCollider(collider);
    if (!collider.isActiveAndEnabled()) return;
    Rigidbody* body = collider.FindBody();
    if (body && !body->InWorld()) body = nullptr;
    Vector3 scale = collider.AbsoluteScale();
    if (!collider.m_Shape || collider.m_ShapeDirty || scale != collider.m_ShapeScale) {
        collider.m_Shape = collider.CreateShape(scale);
        collider.m_ShapeScale = scale;
        collider.m_ShapeDirty = false;
    }
    collider.m_SyncedVersion = collider.transform()->worldVersion();
    collider.m_SyncedLayer = collider.gameObject()->layer();
    if (!collider.m_Shape) return;
    collider.m_Body = body;
    auto bySerial = [](const Collider* a, const Collider* b) { return a->m_Serial < b->m_Serial; };
    if (body && !collider.m_IsTrigger && collider.IsConvex()) {
        auto& list = body->m_Colliders;
        list.insert(std::upper_bound(list.begin(), list.end(), &collider, bySerial), &collider);
        MarkShapeDirty(*body);
        return;
    }
    if (body && !collider.m_IsTrigger && !body->m_IsKinematic)
        Debug::LogWarning("A non-convex MeshCollider on '" + collider.name() +
                              "' follows its dynamic Rigidbody without being part of its shape; make it convex",
                          &collider);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.m_Shape.get());
    object->setWorldTransform(ToBullet(collider.WorldCenter(), collider.transform()->rotation()));
    object->setUserIndex(c_ColliderObject);
    object->setUserPointer(&collider);
    object->setFriction(c_Friction);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.m_IsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects rest so that sleeping bodies on them cost nothing; followers move every step.
    object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    collider.m_Object = std::move(object);
    AddObject(*collider.m_Object, collider.m_SyncedLayer);
    if (body) {
        auto& list = body->m_Followers;
        list.insert(std::upper_bound(list.begin(), list.end(), &collider, bySerial), &collider);
    }
}

void PhysicsWorld::DetachCollider(Collider& collider) {
    if (collider.m_Object) {
        ForgetIgnores(*collider.m_Object);
        RemoveObject(*collider.m_Object);
        collider.m_Object.reset();
    }
    if (Rigidbody* body = collider.m_Body) {
        auto inShape = std::find(body->m_Colliders.begin(), body->m_Colliders.end(), &collider);
        if (inShape != body->m_Colliders.end()) {
            body->m_Colliders.erase(inShape);
            // The body's shape still points at it until the body is rebuilt at the next flush.
            if (collider.m_Shape) m_RetiredShapes.push_back(std::move(collider.m_Shape));
            MarkShapeDirty(*body);
        }
        std::erase(body->m_Followers, &collider);
        collider.m_Body = nullptr;
    }
    collider.m_ChildIndex = -1;
}

void PhysicsWorld::RebuildBodyShape(Rigidbody& body) {
    body.m_ShapeDirty = false;
    if (!body.m_Body) return;
    const std::vector<Collider*>& colliders = body.m_Colliders;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    bool alone = colliders.size() == 1 && colliders[0]->gameObject() == body.gameObject() &&
                 colliders[0]->m_Center == Vec3::zero;
    if (alone) {
        shape = colliders[0]->m_Shape.get();
        colliders[0]->m_ChildIndex = 0;
    } else {
        compound = std::make_unique<btCompoundShape>(false, int(colliders.size()));
        btTransform toBody = PoseOf(*body.transform()).inverse();
        for (size_t i = 0; i < colliders.size(); ++i) {
            Collider& collider = *colliders[i];
            compound->addChildShape(toBody * ToBullet(collider.WorldCenter(), collider.transform()->rotation()),
                                    collider.m_Shape.get());
            collider.m_ChildIndex = int(i);
        }
        shape = compound.get();
    }
    btOverlappingPairCache& pairs = *m_Broadphase->getOverlappingPairCache();
    pairs.cleanProxyFromPairs(body.m_Body->getBroadphaseHandle(), m_Dispatcher.get());
    body.m_Body->setCollisionShape(shape);
    std::swap(body.m_Compound, compound);  // the old compound goes now that no pair refers to it
    ConfigureBody(body);
    m_World->updateSingleAabb(body.m_Body.get());
}

void PhysicsWorld::MakeJoint(FixedJoint& joint) {
    if (joint.m_Constraint || joint.m_Slot < 0) return;
    Rigidbody* body = joint.GetComponent<Rigidbody>();
    if (!body) {
        if (!joint.m_Reported)
            Debug::LogError("FixedJoint on '" + joint.name() + "' needs a Rigidbody on its object", &joint);
        joint.m_Reported = true;
        return;
    }
    Rigidbody* connected = joint.m_ConnectedBody.get();
    if (connected == body) {
        if (!joint.m_Reported)
            Debug::LogError("FixedJoint on '" + joint.name() + "' cannot connect its body to itself", &joint);
        joint.m_Reported = true;
        return;
    }
    // A body out of the world makes the joint wait until it enters.
    if (!body->InWorld() || (connected && !connected->InWorld())) return;
    btRigidBody& a = *body->m_Body;
    btRigidBody& b = connected ? *connected->m_Body : btTypedConstraint::getFixedBody();
    btTransform frameInB = b.getWorldTransform().inverse() * a.getWorldTransform();
    joint.m_Constraint = std::make_unique<btFixedConstraint>(a, b, btTransform::getIdentity(), frameInB);
    m_World->addConstraint(joint.m_Constraint.get(), true);
    joint.m_JoinedBody = body;
    joint.m_JoinedConnected = connected;
}

void PhysicsWorld::ReleaseJoint(FixedJoint& joint) {
    if (joint.m_Constraint) {
        m_World->removeConstraint(joint.m_Constraint.get());
        joint.m_Constraint->getRigidBodyA().activate(true);
        joint.m_Constraint->getRigidBodyB().activate(true);
        joint.m_Constraint.reset();
    }
    joint.m_JoinedBody = nullptr;
    joint.m_JoinedConnected = nullptr;
}

void PhysicsWorld::AddObject(btCollisionObject& object, int layer) {
    int group = LayerBit(layer), mask = m_LayerMasks[size_t(layer & 31)];
    if (auto* body = btRigidBody::upcast(&object))
        m_World->addRigidBody(body, group, mask);
    else
        m_World->addCollisionObject(&object, group, mask);
}

void PhysicsWorld::RemoveObject(btCollisionObject& object) {
    if (auto* body = btRigidBody::upcast(&object))
        m_World->removeRigidBody(body);
    else
        m_World->removeCollisionObject(&object);
}

void PhysicsWorld::RefreshFilters() {
    for (Rigidbody* body : m_Bodies)
        if (body && body->m_Body) {
            RemoveObject(*body->m_Body);
            AddObject(*body->m_Body, body->m_SyncedLayer);
        }
    for (Collider* collider : m_Colliders)
        if (collider && collider->m_Object) {
            RemoveObject(*collider->m_Object);
            AddObject(*collider->m_Object, collider->m_SyncedLayer);
        }
}

btCollisionObject* PhysicsWorld::ObjectOf(const Collider& collider) const {
    if (collider.m_Object) return collider.m_Object.get();
    return collider.m_Body && collider.m_ChildIndex >= 0 ? collider.m_Body->m_Body.get() : nullptr;
}

void PhysicsWorld::ForgetIgnores(const btCollisionObject& object) {
    std::erase_if(m_IgnoredPairs, [&](const auto& pair) {
        if (pair.first != &object && pair.second != &object) return false;
        auto* other = const_cast<btCollisionObject*>(pair.first == &object ? pair.second : pair.first);
        other->setIgnoreCollisionCheck(&object, false);
        return true;
    });
}

// Roles of collision objects

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int child) {
    if (object.getUserIndex() == c_ColliderObject) return static_cast<Collider*>(object.getUserPointer());
    if (object.getUserIndex() != c_BodyObject) return nullptr;
    auto* body = static_cast<Rigidbody*>(object.getUserPointer());
    if (body->m_Colliders.empty()) return nullptr;
    if (body->m_Compound && object.getCollisionShape() == body->m_Compound.get())
        return child >= 0 && size_t(child) < body->m_Colliders.size() ? body->m_Colliders[size_t(child)] : nullptr;
    return body->m_Colliders[0];
}

bool PhysicsWorld::PairCollides(const btCollisionObject& a, const btCollisionObject& b) {
    struct Role {
        Rigidbody* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
    };
    auto roleOf = [](const btCollisionObject& object) {
        if (object.getUserIndex() == c_BodyObject) {
            auto* body = static_cast<Rigidbody*>(object.getUserPointer());
            return Role{body, false, !body->m_IsKinematic};
        }
        if (object.getUserIndex() != c_ColliderObject) return Role{};
        auto* collider = static_cast<Collider*>(object.getUserPointer());
        return Role{collider->m_Body, collider->m_IsTrigger, false};
    };
    Role first = roleOf(a), second = roleOf(b);
    if (first.body && first.body == second.body) return false;
    if (first.dynamic || second.dynamic) return true;
    return (first.trigger || second.trigger) && (first.body || second.body);
}

bool PhysicsWorld::QueryAccepts(const btCollisionObject& object, int layerMask, bool hitTriggers) {
    if (object.getUserIndex() == c_ColliderObject) {
        auto* collider = static_cast<Collider*>(object.getUserPointer());
        return (hitTriggers || !collider->m_IsTrigger) && (layerMask & LayerBit(collider->gameObject()->layer()));
    }
    if (object.getUserIndex() != c_BodyObject) return false;
    auto* body = static_cast<Rigidbody*>(object.getUserPointer());
    return std::any_of(body->m_Colliders.begin(), body->m_Colliders.end(),
                       [&](const Collider* c) { return (layerMask & LayerBit(c->gameObject()->layer())) != 0; });
}

Collider* PhysicsWorld::QueryHit(const btCollisionObject& object, int child, int layerMask) {
    Collider* collider = ColliderOf(object, child);
    return collider && (layerMask & LayerBit(collider->gameObject()->layer())) ? collider : nullptr;
}

// The fixed step

void PhysicsWorld::FixedStep() {
    SyncTransforms();
    ApplyPushes();
    m_World->stepSimulation(Time::fixedDeltaTime(), 0);
    WriteBack();
    FindTouches();
    Deliver();
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    Compact();
    for (Rigidbody* body : m_Bodies) {
        if (!body->m_Body) continue;
        if (int layer = body->gameObject()->layer(); layer != body->m_SyncedLayer) {
            body->m_SyncedLayer = layer;
            RemoveObject(*body->m_Body);
            AddObject(*body->m_Body, layer);
        }
        Transform& transform = *body->transform();
        if (transform.worldVersion() == body->m_SyncedVersion) continue;
        body->m_SyncedVersion = transform.worldVersion();
        btTransform pose = PoseOf(transform);
        body->m_Body->setWorldTransform(pose);
        if (body->m_IsKinematic) {
            body->m_Motion->pose = pose;
        } else {
            body->m_Body->setInterpolationWorldTransform(pose);
            body->m_Body->activate(true);
        }
        m_World->updateSingleAabb(body->m_Body.get());
    }
    // Every collider is looked at each step, so this loop stays on inline accessors.
    for (Collider* collider : m_Colliders) {
        if (!collider->m_Shape) continue;
        GameObject& object = *collider->gameObject();
        if (int layer = object.layer(); layer != collider->m_SyncedLayer) {
            collider->m_SyncedLayer = layer;
            if (collider->m_Object) {
                RemoveObject(*collider->m_Object);
                AddObject(*collider->m_Object, layer);
            }
        }
        Transform& transform = *object.transform();
        if (transform.worldVersion() == collider->m_SyncedVersion) continue;
        collider->m_SyncedVersion = transform.worldVersion();
        if (collider->FindBody() != collider->m_Body || collider->AbsoluteScale() != collider->m_ShapeScale) {
            Enqueue(m_PendingColliders, *collider);
            continue;
        }
        btTransform pose = ToBullet(collider->WorldCenter(), transform.rotation());
        if (collider->m_Object) {
            collider->m_Object->setWorldTransform(pose);
            m_World->updateSingleAabb(collider->m_Object.get());
        } else if (Rigidbody* body = collider->m_Body;
                   body && body->m_Compound && body->m_Body->getCollisionShape() == body->m_Compound.get()) {
            body->m_Compound->updateChildTransform(collider->m_ChildIndex, PoseOf(*body->transform()).inverse() * pose);
        }
    }
    Flush();
}

void PhysicsWorld::ApplyPushes() {
    const float dt = Time::fixedDeltaTime();
    for (Rigidbody* body : m_Bodies) {
        if (!body->m_Body) continue;
        btRigidBody& bullet = *body->m_Body;
        if (!body->m_IsKinematic) {
            if (body->m_Force != Vec3::zero || body->m_Torque != Vec3::zero) {
                bullet.applyCentralForce(ToBullet(body->m_Force));
                bullet.applyTorque(ToBullet(body->m_Torque));
            }
            if (body->m_VelocityChange != Vec3::zero || body->m_AngularImpulse != Vec3::zero) {
                bullet.setLinearVelocity(bullet.getLinearVelocity() +
                                         ToBullet(body->m_VelocityChange) * bullet.getLinearFactor());
                bullet.setAngularVelocity(bullet.getAngularVelocity() + bullet.getInvInertiaTensorWorld() *
                                                                            ToBullet(body->m_AngularImpulse) *
                                                                            bullet.getAngularFactor());
            }
            if (bullet.isActive()) {
                bullet.setLinearVelocity(bullet.getLinearVelocity() * std::max(0.f, 1 - body->m_Drag * dt));
                btVector3 spin = bullet.getAngularVelocity() * std::max(0.f, 1 - body->m_AngularDrag * dt);
                if (spin.length2() > body->m_MaxAngularVelocity * body->m_MaxAngularVelocity)
                    spin *= body->m_MaxAngularVelocity / spin.length();
                bullet.setAngularVelocity(spin);
            }
        }
        body->m_Force = body->m_Torque = body->m_VelocityChange = body->m_AngularImpulse = Vec3::zero;
        body->m_StepVelocity = FromBullet(bullet.getLinearVelocity());
        body->m_WasActive = bullet.isActive();
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* body : m_Bodies) {
        if (!body->m_Body || body->m_IsKinematic) continue;
        // A body that fell asleep during the step still moved in it.
        if (!body->m_WasActive && !body->m_Body->isActive()) continue;
        const btTransform& pose = body->m_Body->getWorldTransform();
        Transform& transform = *body->transform();
        transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        body->m_SyncedVersion = transform.worldVersion();
        for (Collider* collider : body->m_Colliders) collider->m_SyncedVersion = collider->transform()->worldVersion();
        for (Collider* collider : body->m_Followers) {
            collider->m_Object->setWorldTransform(
                ToBullet(collider->WorldCenter(), collider->transform()->rotation()));
            m_World->updateSingleAabb(collider->m_Object.get());
            collider->m_SyncedVersion = collider->transform()->worldVersion();
        }
    }
}

// Contacts

void PhysicsWorld::FindTouches() {
    m_TouchPoints.clear();
    for (int i = 0, count = m_Dispatcher->getNumManifolds(); i < count; ++i) {
        const btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        // Solids touch from the moment Bullet keeps a contact point (within its contact threshold, when the
        // solver starts to act, so the impact speed is still whole); triggers once they overlap.
        bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (trigger && point.getDistance() >= 0) continue;
            Collider* first = ColliderOf(a, point.m_index0);
            Collider* second = ColliderOf(b, point.m_index1);
            if (!first || !second || first == second) continue;
            bool firstIsBody0 = first->m_Serial < second->m_Serial;
            if (!firstIsBody0) std::swap(first, second);
            m_TouchPoints.push_back(
                {PairKey(first->m_Serial, second->m_Serial), first, second, manifold, j, firstIsBody0, trigger});
        }
    }
    std::stable_sort(m_TouchPoints.begin(), m_TouchPoints.end(),
                     [](const TouchPoint& x, const TouchPoint& y) { return x.key < y.key; });

    m_NextTouching.clear();
    for (const TouchPoint& point : m_TouchPoints)
        if (m_NextTouching.empty() || m_NextTouching.back().key != point.key)
            m_NextTouching.push_back({point.key, point.first, point.second, point.trigger});

    auto velocityOf = [](const Collider& collider) {
        return collider.m_Body ? collider.m_Body->m_StepVelocity : Vec3::zero;
    };
    auto report = [&](Report::Kind kind, const Touch& touch) {
        Report& added = m_Reports.emplace_back(Report{kind, touch.first, touch.second, {}, {}});
        if (kind == Report::TriggerEnter || kind == Report::TriggerExit) return;
        Collider& first = *touch.first;
        Collider& second = *touch.second;
        added.forFirst.collider = &second;
        added.forFirst.rigidbody = second.m_Body;
        added.forFirst.relativeVelocity = velocityOf(second) - velocityOf(first);
        added.forSecond.collider = &first;
        added.forSecond.rigidbody = first.m_Body;
        added.forSecond.relativeVelocity = -added.forFirst.relativeVelocity;
        if (kind != Report::CollisionEnter) return;
        auto range = std::equal_range(m_TouchPoints.begin(), m_TouchPoints.end(), touch.key,
                                      [](const auto& x, const auto& y) {
                                          if constexpr (std::is_same_v<std::decay_t<decltype(x)>, TouchPoint>)
                                              return x.key < y;
                                          else
                                              return x < y.key;
                                      });
        for (auto it = range.first; it != range.second; ++it) {
            const btManifoldPoint& point = it->manifold->getContactPoint(it->point);
            // Bullet's normal points from its second object towards its first.
            Vector3 towardsFirst = FromBullet(point.m_normalWorldOnB) * (it->firstIsBody0 ? 1.f : -1.f);
            Vector3 where = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            added.forFirst.contacts.push_back({where, towardsFirst, point.getDistance(), &first, &second});
            added.forSecond.contacts.push_back({where, -towardsFirst, point.getDistance(), &second, &first});
        }
    };

    m_Reports.clear();
    size_t o = 0, n = 0;
    while (o < m_Touching.size() || n < m_NextTouching.size()) {
        const Touch* was = o < m_Touching.size() ? &m_Touching[o] : nullptr;
        const Touch* now = n < m_NextTouching.size() ? &m_NextTouching[n] : nullptr;
        if (was && now && was->key == now->key && was->trigger == now->trigger) {
            ++o, ++n;
        } else if (was && (!now || was->key <= now->key)) {
            if (was->first && was->second)
                report(was->trigger ? Report::TriggerExit : Report::CollisionExit, *was);
            ++o;
        } else {
            report(now->trigger ? Report::TriggerEnter : Report::CollisionEnter, *now);
            ++n;
        }
    }
    m_Touching.swap(m_NextTouching);
}

void PhysicsWorld::Deliver() {
    // Callbacks may destroy or disable colliders; a report whose colliders have left the world is dropped.
    auto inWorld = [](const Ref<Collider>& collider) { return collider.get() && collider->m_Slot >= 0; };
    for (size_t i = 0; i < m_Reports.size(); ++i) {
        Report& report = m_Reports[i];
        for (int side = 0; side < 2; ++side) {
            if (!inWorld(report.first) || !inWorld(report.second)) break;
            Collider* self = side == 0 ? report.first.get() : report.second.get();
            Collider* other = side == 0 ? report.second.get() : report.first.get();
            const Collision& collision = side == 0 ? report.forFirst : report.forSecond;
            GameObject* own = self->gameObject();
            GameObject* carrier = self->m_Body ? self->m_Body->gameObject() : nullptr;
            Ref<GameObject> bodyObject(carrier != own ? carrier : nullptr);
            auto hook = [&](Component& component) {
                switch (report.kind) {
                    case Report::TriggerEnter: component.OnTriggerEnter(other); break;
                    case Report::TriggerExit: component.OnTriggerExit(other); break;
                    case Report::CollisionEnter: component.OnCollisionEnter(collision); break;
                    case Report::CollisionExit: component.OnCollisionExit(collision); break;
                }
            };
            Notify(own, hook);
            if (inWorld(report.first) && inWorld(report.second)) Notify(bodyObject.get(), hook);
        }
    }
    m_Reports.clear();
}

// Settings

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    m_Gravity = gravity;
    m_World->setGravity(ToBullet(gravity));
    for (Rigidbody* body : m_Bodies)
        if (body && body->m_Body) body->ApplyGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Debug::LogError("Physics.IgnoreLayerCollision: layers must be between 0 and 31, got " + std::to_string(layer1) +
                        " and " + std::to_string(layer2));
        return;
    }
    auto set = [&](int row, int column) {
        if (ignore)
            m_LayerMasks[size_t(row)] &= ~LayerBit(column);
        else
            m_LayerMasks[size_t(row)] |= LayerBit(column);
    };
    set(layer1, layer2);
    set(layer2, layer1);
    RefreshFilters();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (m_LayerMasks[size_t(layer1)] & LayerBit(layer2)) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    Flush();
    btCollisionObject* first = a ? ObjectOf(*a) : nullptr;
    btCollisionObject* second = b ? ObjectOf(*b) : nullptr;
    if (!first || !second) {
        Debug::LogError("Physics.IgnoreCollision needs two colliders that are enabled on active objects");
        return;
    }
    if (first == second) return;
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    Pair key = std::minmax<const btCollisionObject*>(first, second);
    auto known = std::find(m_IgnoredPairs.begin(), m_IgnoredPairs.end(), key);
    if (ignore == (known != m_IgnoredPairs.end())) return;
    first->setIgnoreCollisionCheck(second, ignore);
    second->setIgnoreCollisionCheck(first, ignore);
    if (!ignore) {
        m_IgnoredPairs.erase(known);
        return;
    }
    m_IgnoredPairs.emplace_back(key);
    // The pair's contacts so far would keep pushing them apart.
    btOverlappingPairCache& pairs = *m_Broadphase->getOverlappingPairCache();
    if (btBroadphasePair* pair = pairs.findPair(first->getBroadphaseHandle(), second->getBroadphaseHandle()))
        pairs.cleanOverlappingPair(*pair, m_Dispatcher.get());
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    const btCollisionObject* first = a ? ObjectOf(*a) : nullptr;
    const btCollisionObject* second = b ? ObjectOf(*b) : nullptr;
    if (!first || !second) return false;
    std::pair<const btCollisionObject*, const btCollisionObject*> key = std::minmax(first, second);
    return std::find(m_IgnoredPairs.begin(), m_IgnoredPairs.end(), key) != m_IgnoredPairs.end();
}

// Queries

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::UseGlobal ? m_QueriesHitTriggers
                                                          : triggers == QueryTriggerInteraction::Collide;
}

bool PhysicsWorld::ClipToWorld(const Vector3& origin, const Vector3& direction, float maxDistance, float margin,
                               float& start, float& end) const {
    btVector3 low, high;
    m_Broadphase->getBroadphaseAabb(low, high);
    Vector3 min = FromBullet(low) - Vector3(margin), max = FromBullet(high) + Vector3(margin);
    start = 0;
    end = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return false;
            continue;
        }
        float near = (min[axis] - origin[axis]) / direction[axis];
        float far = (max[axis] - origin[axis]) / direction[axis];
        if (near > far) std::swap(near, far);
        start = std::max(start, near);
        end = std::min(end, far);
        if (start > end) return false;
    }
    return std::isfinite(end);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    Flush();
    if (m_AutoSyncTransforms) SyncTransforms();
    Vector3 unit = Vec3::Normalized(direction);
    float start = 0, end = 0;
    if (unit == Vec3::zero || !(maxDistance > 0) || !ClipToWorld(origin, unit, maxDistance, c_WorldMargin, start, end))
        return false;
    RaycastHit nearest;
    RayCollector collector;
    collector.nearestOnly = true;
    collector.results = std::span<RaycastHit>(&nearest, 1);
    collector.layerMask = layerMask;
    collector.hitTriggers = HitsTriggers(triggers);
    collector.from = ToBullet(origin + unit * start);
    collector.to = ToBullet(origin + unit * end);
    collector.start = start;
    collector.length = end - start;
    collector.m_flags = c_RayFlags;
    m_World->rayTest(collector.from, collector.to, collector);
    if (collector.count) hit = nearest;
    return collector.count > 0;
}

int PhysicsWorld::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                                  float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Flush();
    if (m_AutoSyncTransforms) SyncTransforms();
    Vector3 unit = Vec3::Normalized(direction);
    float start = 0, end = 0;
    if (results.empty() || unit == Vec3::zero || !(maxDistance > 0) ||
        !ClipToWorld(origin, unit, maxDistance, c_WorldMargin, start, end))
        return 0;
    RayCollector collector;
    collector.results = results;
    collector.layerMask = layerMask;
    collector.hitTriggers = HitsTriggers(triggers);
    collector.from = ToBullet(origin + unit * start);
    collector.to = ToBullet(origin + unit * end);
    collector.start = start;
    collector.length = end - start;
    collector.m_flags = c_RayFlags;
    m_World->rayTest(collector.from, collector.to, collector);
    return collector.count;
}

int PhysicsWorld::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                     std::span<RaycastHit> results, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers) {
    if (!(radius > 0)) return RaycastNonAlloc(origin, direction, results, maxDistance, layerMask, triggers);
    Flush();
    if (m_AutoSyncTransforms) SyncTransforms();
    Vector3 unit = Vec3::Normalized(direction);
    float start = 0, end = 0;
    if (results.empty() || unit == Vec3::zero || !(maxDistance > 0) ||
        !ClipToWorld(origin, unit, maxDistance, c_WorldMargin + radius, start, end))
        return 0;
    SweepCollector collector;
    collector.results = results;
    collector.layerMask = layerMask;
    collector.hitTriggers = HitsTriggers(triggers);
    collector.direction = unit;
    collector.start = start;
    collector.length = end - start;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBullet(origin + unit * start));
    btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * end));
    m_World->convexSweepTest(&sphere, from, to, collector, 0);
    return collector.count;
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                             const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    Flush();
    if (m_AutoSyncTransforms) SyncTransforms();
    if (results.empty()) return 0;
    btBoxShape box(ToBullet(glm::abs(halfExtents)));
    box.setMargin(0);
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBullet(center, orientation));
    OverlapCollector collector;
    collector.results = results;
    collector.layerMask = layerMask;
    collector.hitTriggers = HitsTriggers(triggers);
    collector.query = &query;
    m_World->contactTest(&query, collector);
    return collector.count;
}
