/*
 * Mirrors the game's colliders, rigid bodies and joints into a Bullet dynamics world, steps it and
 * copies the poses back. Registering or changing a component mostly just queues it; Flush then
 * builds bodies, colliders, body shapes and joints, in that order. Each fixed step syncs moved
 * transforms, applies pushes, simulates, writes poses back, and then looks for touches and
 * delivers the reports. A component's slot is its place in the world's list, and a removed one
 * leaves a null there until Compact. Version numbers taken from the transforms tell which poses
 * Bullet already has.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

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
#include "platform/physics/PhysicsContacts.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"

namespace {
// The world constructed last, until it is destroyed; while this is null, Get asks the engine for
// its system instead.
PhysicsWorld* s_World = nullptr;

// The user index tells which type the user pointer holds, so ColliderOf, PairCollides and
// QueryAccepts read it before they cast.
constexpr int c_ColliderObject = 1;  // user index of a collider's own collision object
constexpr int c_BodyObject = 2;      // user index of a rigid body
constexpr float c_Friction = 0.6f;
constexpr float c_SleepLinearVelocity = 0.1f;
constexpr float c_SleepAngularVelocity = 0.1f;

// The layer is cut to 0 to 31 before the shift, so layer 3 gives 8 and layer 33 wraps round to
// layer 1. Shifting an unsigned one lets layer 31 reach the top bit.
int LayerBit(int layer) { return int(1u << unsigned(layer & 31)); }

}  // namespace

// Bullet asks this when a pair is about to be added, not again while the pair lives. A change of
// layer, mask or kind therefore takes effect by removing the object and adding it again. The layer
// masks must agree in both directions before the roles are looked at.
struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask)) return false;
        if (!(b->m_collisionFilterGroup & a->m_collisionFilterMask)) return false;
        return PairCollides(*static_cast<const btCollisionObject*>(a->m_clientObject),
                            *static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

namespace {
/// Bullet integrates every dynamic body each step, asleep or not. A sleeping body has no velocity (Bullet zeroes
/// it every step the body sleeps) and nothing reads the pose predicted for it, so it is passed over: resting
/// debris and crates cost nothing here.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& body = *m_nonStaticRigidBodies[i];
            if (body.isStaticOrKinematicObject() || !body.isActive()) continue;
            // Damping comes before the prediction, which moves the pose by the velocity it finds.
            body.applyDamping(timeStep);
            body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
        }
    }
};
}  // namespace

// Set-up

namespace {
/// Bullet writes through every slot of its manifold and collision pools when it makes them: 4096 of each by
/// default, over 3 MB touched at every start (800 of a headless run's 2800 page faults). The busiest courses hold under
/// 900 manifolds at once; past the pools Bullet allocates from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}
}  // namespace

// Bullet's world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
// all four must outlive it.
PhysicsWorld::PhysicsWorld()
    : m_Configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      m_Dispatcher(std::make_unique<btCollisionDispatcher>(m_Configuration.get())),
      m_Broadphase(std::make_unique<btDbvtBroadphase>()),
      m_PairFilter(std::make_unique<PairFilter>()),
      m_Solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_World(std::make_unique<DynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                              m_Configuration.get())) {
    // With all bits set, every layer collides with every layer until IgnoreLayerCollision clears a
    // bit.
    m_LayerMasks.fill(~0);
    // Racers and balls are spheres on box floors: the closest point on the box answers their contact exactly,
    // where the default dispatch runs the general convex GJK for every such pair and step.
    m_SphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    m_BoxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    // Bullet picks an algorithm by the ordered pair of shape types, so each order has its own
    // entry; this flag says that the sphere is the second object. The dispatcher holds only
    // pointers to the two creators, which is why the world owns them.
    m_BoxSphere->m_swapped = true;
    m_Dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, m_SphereBox.get());
    m_Dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, m_BoxSphere.get());
    m_Broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_PairFilter.get());
    m_World->setGravity(ToBullet(m_Gravity));
    // Static colliders are refreshed when their transforms move; the rest of the time their boxes stand.
    m_World->setForceUpdateAllAabbs(false);
    s_World = this;
}

// The file is looked for before the load, so a project without the asset simply keeps the
// defaults. A load that returns nothing leaves them in place too.
void PhysicsWorld::LoadSettings() {
    if (std::filesystem::exists(Resources::Root() / (std::string(PhysicsSettings::c_ResourcePath) + ".asset.json")))
        if (auto* settings = Resources::Load<PhysicsSettings>(PhysicsSettings::c_ResourcePath)) settings->Apply(*this);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world; any left behind must not point into it.
    for (FixedJoint* joint : m_Joints)
        if (joint) {
            // Joints go first because their constraints refer to Bullet bodies that RemoveBody
            // frees. Once released they name no joined body, so RemoveBody finds none to queue
            // again.
            ReleaseJoint(*joint);
            joint->m_Slot = -1;
            joint->m_Pending = false;
        }
    // Colliders leave before bodies, so that RemoveBody finds its lists empty and queues nothing.
    // RemoveCollider only nulls the slot, which keeps this loop's iterators valid.
    for (Collider* collider : m_Colliders)
        if (collider) RemoveCollider(*collider);
    for (Rigidbody* body : m_Bodies)
        if (body) RemoveBody(*body);
    // If another world has been made since, the pointer is that world's and stays.
    if (s_World == this) s_World = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() { return s_World ? *s_World : Engine::Get().System<PhysicsWorld>(); }

// The flag keeps a component in its queue at most once, however often it changes before a flush.
// Flag and list must change together; Flush lowers the flag before it builds, so the component can
// be queued again from then on.
template <class T> void PhysicsWorld::Enqueue(std::vector<T*>& list, T& item) {
    if (item.m_Pending) return;
    item.m_Pending = true;
    list.push_back(&item);
}

// The queues hold plain pointers, so a component that leaves the world must be taken out of them
// here.
template <class T> void PhysicsWorld::Dequeue(std::vector<T*>& list, T& item) {
    if (!item.m_Pending) return;
    item.m_Pending = false;
    std::erase(list, &item);
}

// Registration

void PhysicsWorld::ColliderMoved(Collider& collider) {
    // Nothing is noted for a collider outside the world, one already listed, or one that WriteBack
    // is moving. The null test on m_WritingBack matters: a static collider's m_Body is null as
    // well and would otherwise match, and its moves would be lost.
    if (collider.m_Slot < 0 || collider.m_Moved || (m_WritingBack && collider.m_Body == m_WritingBack)) return;
    collider.m_Moved = true;
    m_MovedColliders.push_back(&collider);
}

void PhysicsWorld::BodyMoved(Rigidbody& body) {
    if (body.m_Slot < 0 || body.m_Moved || &body == m_WritingBack) return;
    body.m_Moved = true;
    m_MovedBodies.push_back(&body);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.m_Slot >= 0) return;
    // The serial is given once and survives leaving and returning, while the slot is new at each
    // entry. A body's colliders are ordered by it.
    if (collider.m_Serial == 0) collider.m_Serial = m_NextSerial++;
    collider.m_Slot = int(m_Colliders.size());
    m_Colliders.push_back(&collider);
    // Balanced by the removal in RemoveCollider; the tests of m_Slot at the top of both methods
    // keep the two calls paired.
    collider.gameObject()->AddPlacementWatcher();
    Enqueue(m_PendingColliders, collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.m_Slot < 0) return;
    Dequeue(m_PendingColliders, collider);
    collider.gameObject()->RemovePlacementWatcher();
    if (collider.m_Moved) {
        collider.m_Moved = false;
        std::erase(m_MovedColliders, &collider);
    }
    DetachCollider(collider);
    // Nulled rather than erased, so that the other colliders' slots stay right and a loop over the
    // list can go on. Compact closes the gap.
    m_Colliders[size_t(collider.m_Slot)] = nullptr;
    collider.m_Slot = -1;
    m_NeedsCompaction = true;
    // Touches hold references to their colliders, so those of a removed one are dropped here; no
    // report is made for them at this point.
    std::erase_if(m_Touching, [&](const Touch& touch) {
        return touch.first.get() == &collider || touch.second.get() == &collider;
    });
}

// The work waits for the next Flush, so several changes in a row cost one rebuild.
void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider.m_Slot >= 0) Enqueue(m_PendingColliders, collider);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.m_Slot >= 0) return;
    body.m_Slot = int(m_Bodies.size());
    m_Bodies.push_back(&body);
    body.gameObject()->AddPlacementWatcher();
    Enqueue(m_PendingBodies, body);
    // Colliders already in the world below this body may belong to it now.
    for (Collider* collider : body.GetComponentsInChildren<Collider>())
        if (collider->m_Slot >= 0) Enqueue(m_PendingColliders, *collider);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.m_Slot < 0) return;
    Dequeue(m_PendingBodies, body);
    body.gameObject()->RemovePlacementWatcher();
    if (body.m_Moved) {
        body.m_Moved = false;
        std::erase(m_MovedBodies, &body);
    }
    if (body.m_ShapeDirty) {
        body.m_ShapeDirty = false;
        std::erase(m_DirtyShapes, &body);
    }
    // The constraints refer to the Bullet body freed below, so they must go first. The joints are
    // queued again and wait in MakeJoint until their bodies are in the world.
    for (FixedJoint* joint : m_Joints)
        if (joint && (joint->m_JoinedBody == &body || joint->m_JoinedConnected == &body)) {
            ReleaseJoint(*joint);
            Enqueue(m_PendingJoints, *joint);
        }
    // A body removed before its first flush has no Bullet side yet, and nothing to save or free.
    if (body.m_Body) {
        // A kinematic body's velocities are the ones set for its switch to dynamic, not its motion's.
        if (!body.m_IsKinematic) {
            // Kept on the component because the Bullet body is about to go; MakeBody hands the
            // velocities back if the body returns.
            body.m_Velocity = FromBullet(body.m_Body->getLinearVelocity());
            body.m_AngularVelocity = FromBullet(body.m_Body->getAngularVelocity());
        }
        // The ignored pairs are kept by address, so they must be forgotten while the object still
        // exists.
        ForgetIgnores(*body.m_Body);
        RemoveObject(*body.m_Body);
        // The Bullet body goes before the compound and the motion state it points at.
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

// The body keeps its Bullet object: MakeBody sees that it exists, takes it out, configures it and
// puts it back.
void PhysicsWorld::BodyChanged(Rigidbody& body) {
    if (body.m_Slot >= 0) Enqueue(m_PendingBodies, body);
}

void PhysicsWorld::BodyShapeChanged(Rigidbody& body) {
    if (body.m_Slot >= 0) MarkShapeDirty(body);
}

// This needs a flag apart from m_Pending, since a body can wait for its settings and for its shape
// at the same time.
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

// The old constraint stops acting at once. The new one, made at the next Flush, holds the bodies
// in the relative pose they have then.
void PhysicsWorld::JointChanged(FixedJoint& joint) {
    if (joint.m_Slot < 0) return;
    ReleaseJoint(joint);
    Enqueue(m_PendingJoints, joint);
}

// Erasing keeps the order, so sorting by slot still means registration order: with the list A,
// null, C, D, the slot of C goes from 2 to 1. ApplyPushes and WriteBack walk the bodies without a
// null test and rely on this having run.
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
    // A moved-from vector has no promised content, so it is emptied explicitly. Working from a
    // local list leaves the member free for new entries; joints queued by MakeBody land in
    // m_PendingJoints before that list is taken below, and so are made in this same flush.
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
    // Only now are these shapes out of use: DetachCollider marked each body that lost one as
    // dirty, and those bodies have just been rebuilt.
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
    // Bullet needs a shape to enter the body with, so an empty compound serves until
    // RebuildBodyShape, queued below, runs later in the flush.
    body.m_Compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(body.m_Mass, nullptr, body.m_Compound.get());
    info.m_friction = body.m_Friction;
    info.m_linearSleepingThreshold = c_SleepLinearVelocity;
    info.m_angularSleepingThreshold = c_SleepAngularVelocity;
    body.m_Body = std::make_unique<btRigidBody>(info);
    body.m_Body->setUserIndex(c_BodyObject);
    body.m_Body->setUserPointer(&body);
    // Without this flag Bullet's world would write its own gravity into the body on entry; gravity
    // reaches bodies through ApplyGravity alone.
    body.m_Body->setFlags(body.m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Transform& transform = *body.transform();
    btTransform pose = PoseOf(transform);
    body.m_Body->setWorldTransform(pose);
    body.m_Body->setInterpolationWorldTransform(pose);
    // Records the pose as already copied, so that the next sync does not copy it again.
    body.m_SyncedVersion = transform.worldVersion();
    body.m_SyncedLayer = body.gameObject()->layer();
    ConfigureBody(body);
    AddObject(*body.m_Body, body.m_SyncedLayer);
    // The factors are read after ConfigureBody has applied the constraints. A velocity of (1, 2,
    // 3) with the factor (1, 0, 1) becomes (1, 0, 3), so a frozen axis stays still.
    if (!body.m_IsKinematic) {
        body.m_Body->setLinearVelocity(ToBullet(body.m_Velocity) * body.m_Body->getLinearFactor());
        body.m_Body->setAngularVelocity(ToBullet(body.m_AngularVelocity) * body.m_Body->getAngularFactor());
    }
    MarkShapeDirty(body);
    if (body.m_SleepRequested) {
        body.m_SleepRequested = false;
        body.Sleep();
    }
    // A joint that was waiting for this body gets another try in the same flush; if its other body
    // is still out of the world, it goes on waiting.
    for (FixedJoint* joint : m_Joints)
        if (joint && !joint->m_Constraint) Enqueue(m_PendingJoints, *joint);
}

// Brings the Bullet body in line with the component's kind, mass, friction, gravity, constraints
// and collision mode. It runs again after each change of shape, because the inertia and the sweep
// sizes are worked out from the shape.
void PhysicsWorld::ConfigureBody(Rigidbody& body) {
    btRigidBody& bullet = *body.m_Body;
    int flags =
        bullet.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.m_IsKinematic) {
        bullet.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        bullet.setMassProps(0, btVector3(0, 0, 0));
        if (!body.m_Motion) body.m_Motion = std::make_unique<KinematicMotion>();
        // Bullet reads the pose from the motion state as soon as it is set, so it must be filled
        // in first, or the body would jump.
        body.m_Motion->pose = bullet.getWorldTransform();
        bullet.setMotionState(body.m_Motion.get());
        // Bullet does not read the motion state of a sleeping kinematic body, so this one must
        // stay awake.
        bullet.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        bullet.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        bullet.getCollisionShape()->calculateLocalInertia(body.m_Mass, inertia);
        bullet.setMassProps(body.m_Mass, inertia);
        // Bullet lets go of the motion state before it is freed on the next line.
        bullet.setMotionState(nullptr);
        body.m_Motion.reset();
        // Undoes the kinematic branch only; a dynamic body that is asleep stays asleep.
        if (bullet.getActivationState() == DISABLE_DEACTIVATION) bullet.forceActivationState(ACTIVE_TAG);
    }
    bullet.updateInertiaTensor();
    bullet.setFriction(body.m_Friction);
    body.ApplyGravity(m_Gravity);
    body.ApplyConstraints();
    float thinnest = 0;
    // In discrete mode the size stays 0, which turns Bullet's sweep off. Otherwise it is half the
    // thinnest side of the shape's bounds: for 2 by 1 by 0.2 that is 0.1, so the sweep starts at a
    // motion of 0.05 per step and uses a sphere of radius 0.09.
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

// Gives the collider one of three roles: a part of its body's shape, an object of its own that
// follows the body, or a static object. Detaching first lets the same path serve a first entry and
// every later change.
void PhysicsWorld::AttachCollider(Collider& collider) {
    DetachCollider(collider);
    if (!collider.isActiveAndEnabled()) return;
    Rigidbody* body = collider.FindBody();
    if (body && !body->InWorld()) body = nullptr;
    Vector3 scale = collider.AbsoluteScale();
    // The scale is built into the shape, so a new scale needs a new shape. The shape is also
    // missing when DetachCollider has retired it from a body.
    if (!collider.m_Shape || collider.m_ShapeDirty || scale != collider.m_ShapeScale) {
        collider.m_Shape = collider.CreateShape(scale);
        collider.m_ShapeScale = scale;
        collider.m_ShapeDirty = false;
    }
    collider.m_SyncedVersion = collider.transform()->worldVersion();
    collider.m_SyncedLayer = collider.gameObject()->layer();
    // A collider that yields no shape stays registered without a Bullet object; a later change
    // queues another try.
    if (!collider.m_Shape) return;
    collider.m_Body = body;
    auto bySerial = [](const Collider* a, const Collider* b) { return a->m_Serial < b->m_Serial; };
    if (body && !collider.m_IsTrigger && collider.IsConvex()) {
        auto& list = body->m_Colliders;
        // Inserting by serial keeps the order of children the same whichever collider was attached
        // last: serial 3 joining 2 and 5 gives 2, 3, 5.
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
    // A follower is kinematic because the code moves it after its body, not the solver. A trigger
    // still has its contacts found, but they push nothing.
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.m_IsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects rest so that sleeping bodies on them cost nothing; followers move every step.
    object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    collider.m_Object = std::move(object);
    // Entering the world runs the pair filter, which reads the user index and pointer and through
    // them m_Body and m_IsTrigger, so all of these must be set by now.
    AddObject(*collider.m_Object, collider.m_SyncedLayer);
    if (body) {
        auto& list = body->m_Followers;
        list.insert(std::upper_bound(list.begin(), list.end(), &collider, bySerial), &collider);
    }
}

// Undoes either role of AttachCollider, and does nothing to a collider that has none.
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

// Gives the body a shape made of its current colliders. The steps matter: cached pairs go first,
// then the shape is swapped, then everything derived from the shape is worked out again.
void PhysicsWorld::RebuildBodyShape(Rigidbody& body) {
    body.m_ShapeDirty = false;
    if (!body.m_Body) return;
    const std::vector<Collider*>& colliders = body.m_Colliders;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    // A single collider on the body's own object with its centre at zero shares the body's frame,
    // so its shape is used directly and no compound is needed around it.
    bool alone = colliders.size() == 1 && colliders[0]->gameObject() == body.gameObject() &&
                 colliders[0]->m_Center == Vec3::zero;
    if (alone) {
        shape = colliders[0]->m_Shape.get();
        colliders[0]->m_ChildIndex = 0;
    } else {
        compound = std::make_unique<btCompoundShape>(false, int(colliders.size()));
        // Children are placed relative to the body: with the body at x = 10 and a collider's
        // centre at x = 12, both unrotated, the child sits at x = 2.
        btTransform toBody = PoseOf(*body.transform()).inverse();
        for (size_t i = 0; i < colliders.size(); ++i) {
            Collider& collider = *colliders[i];
            compound->addChildShape(toBody * ToBullet(collider.WorldCenter(), collider.transform()->rotation()),
                                    collider.m_Shape.get());
            // The child index must equal the place in m_Colliders, since ColliderOf turns Bullet's
            // child numbers back into colliders that way.
            collider.m_ChildIndex = int(i);
        }
        shape = compound.get();
    }
    btOverlappingPairCache& pairs = *m_Broadphase->getOverlappingPairCache();
    // The pairs' cached algorithms were made for the old shape and may refer to its children, so
    // they are dropped before the shape changes; Bullet makes new ones when it next handles the
    // pairs.
    pairs.cleanProxyFromPairs(body.m_Body->getBroadphaseHandle(), m_Dispatcher.get());
    body.m_Body->setCollisionShape(shape);
    std::swap(body.m_Compound, compound);  // the old compound goes now that no pair refers to it
    ConfigureBody(body);
    m_World->updateSingleAabb(body.m_Body.get());
}

// Ends in one of three ways: the constraint is made, a set-up error is logged once per joint, or
// the joint waits silently until MakeBody queues it again.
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
    // With no connected body the joint is held by Bullet's shared fixed body, that is, by the
    // world.
    btRigidBody& b = connected ? *connected->m_Body : btTypedConstraint::getFixedBody();
    // The joint sits at a's origin, and this is the same place seen from b, so the present
    // relative pose is what it holds. With a at x = 5 and b at x = 2, unrotated, the frame lies at
    // x = 3.
    btTransform frameInB = b.getWorldTransform().inverse() * a.getWorldTransform();
    joint.m_Constraint = std::make_unique<btFixedConstraint>(a, b, btTransform::getIdentity(), frameInB);
    m_World->addConstraint(joint.m_Constraint.get(), true);
    // These record the bodies the constraint was really made with, so RemoveBody finds the joint
    // even if m_ConnectedBody has changed since.
    joint.m_JoinedBody = body;
    joint.m_JoinedConnected = connected;
}

// Can be called on a joint without a constraint. With one, both Bullet bodies must still exist, as
// they are woken so that a resting body reacts to losing its hold.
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

// The group is the bit of the object's own layer and the mask is that layer's row of the matrix.
// If layers 3 and 5 ignore each other, an object on layer 3 enters with group 8 and a mask lacking
// the bit 32.
void PhysicsWorld::AddObject(btCollisionObject& object, int layer) {
    int group = LayerBit(layer), mask = m_LayerMasks[size_t(layer & 31)];
    if (auto* body = btRigidBody::upcast(&object))
        m_World->addRigidBody(body, group, mask);
    else
        m_World->addCollisionObject(&object, group, mask);
}

// Rigid bodies need their own calls because the dynamics world also lists the non-static ones for
// its step.
void PhysicsWorld::RemoveObject(btCollisionObject& object) {
    if (auto* body = btRigidBody::upcast(&object))
        m_World->removeRigidBody(body);
    else
        m_World->removeCollisionObject(&object);
}

// Bullet stores group and mask when an object enters, so each object leaves and enters again to
// take up new ones and to have its pairs filtered afresh. Gaps left by removals are possible here,
// hence the null tests.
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

// Colliders that are parts of one body's shape all yield that body's object. Null means that the
// collider has no Bullet side yet or any more.
btCollisionObject* PhysicsWorld::ObjectOf(const Collider& collider) const {
    if (collider.m_Object) return collider.m_Object.get();
    return collider.m_Body && collider.m_ChildIndex >= 0 ? collider.m_Body->m_Body.get() : nullptr;
}

// Also clears the mark on the other object, which would otherwise keep a pointer to this one. An
// ignored pair therefore lasts only as long as both Bullet objects do.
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
    // In a compound the child number picks the collider, and a number out of range gives null.
    // With a single collider's own shape the number is not looked at.
    if (body->m_Compound && object.getCollisionShape() == body->m_Compound.get())
        return child >= 0 && size_t(child) < body->m_Colliders.size() ? body->m_Colliders[size_t(child)] : nullptr;
    return body->m_Colliders[0];
}

// Decides by role, once the layers have agreed. Objects of one body never pair; a dynamic body
// pairs with everything else; any other pair needs a trigger on one side and a body on at least
// one. So a trigger on a kinematic body notices a static wall, while two solid kinematic bodies
// pass through each other.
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
        // A separate object of a dynamic body does not count as dynamic itself, since the solver
        // does not move it.
        return Role{collider->m_Body, collider->m_IsTrigger, false};
    };
    Role first = roleOf(a), second = roleOf(b);
    if (first.body && first.body == second.body) return false;
    if (first.dynamic || second.dynamic) return true;
    return (first.trigger || second.trigger) && (first.body || second.body);
}

// A coarse test per object: a body passes if any of its colliders is on a wanted layer, and
// QueryHit then checks the one actually hit. Triggers are not asked about for bodies because
// AttachCollider never makes them part of a body's shape.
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

// For a body with colliders on layers 3 and 5 and a mask for layer 5, a hit on the collider of
// layer 3 gives null here.
Collider* PhysicsWorld::QueryHit(const btCollisionObject& object, int child, int layerMask) {
    Collider* collider = ColliderOf(object, child);
    return collider && (layerMask & LayerBit(collider->gameObject()->layer())) ? collider : nullptr;
}

// The fixed step

void PhysicsWorld::FixedStep() {
    // Brings the game's changes into Bullet before anything is pushed or moved, and closes the
    // gaps in the lists.
    SyncTransforms();
    ApplyPushes();
    // With zero substeps allowed, Bullet takes the given time as one single step instead of saving
    // it up on a clock of its own.
    m_World->stepSimulation(Time::fixedDeltaTime(), 0);
    WriteBack();
    FindTouches();
    Deliver();
}

void PhysicsWorld::SyncTransforms() {
    // Flushing first gives new components their Bullet side and current versions, so the loops
    // below pass over them. Compacting next makes the slots final before the sort. The Flush at
    // the end takes up colliders that the second loop queued.
    Flush();
    Compact();
    // Only what was written since the last sync can differ from Bullet's copy. Visited in registration order,
    // so that re-registrations queue up as a walk over every collider would queue them.
    auto bySlot = [](const auto* a, const auto* b) { return a->m_Slot < b->m_Slot; };
    std::sort(m_MovedBodies.begin(), m_MovedBodies.end(), bySlot);
    std::sort(m_MovedColliders.begin(), m_MovedColliders.end(), bySlot);
    for (Rigidbody* body : m_MovedBodies) {
        body->m_Moved = false;
        if (!body->m_Body) continue;
        if (int layer = body->gameObject()->layer(); layer != body->m_SyncedLayer) {
            body->m_SyncedLayer = layer;
            RemoveObject(*body->m_Body);
            AddObject(*body->m_Body, layer);
        }
        Transform& transform = *body->transform();
        // Being listed does not prove a new pose, as the layer may be all that changed; the
        // version tells.
        if (transform.worldVersion() == body->m_SyncedVersion) continue;
        body->m_SyncedVersion = transform.worldVersion();
        btTransform pose = PoseOf(transform);
        body->m_Body->setWorldTransform(pose);
        if (body->m_IsKinematic) {
            // The interpolation pose is left at the old place on purpose of the motion: Bullet
            // works out a kinematic body's velocity from the way between the two, so 0.1 in a step
            // of 0.02 gives a speed of 5.
            body->m_Motion->pose = pose;
        } else {
            // A dynamic body is put in place without a sweep: both poses change together, since
            // Bullet's box for it covers both and an old one would stretch it. It is woken because
            // its new place may not support it.
            body->m_Body->setInterpolationWorldTransform(pose);
            body->m_Body->activate(true);
        }
        m_World->updateSingleAabb(body->m_Body.get());
    }
    m_MovedBodies.clear();
    for (Collider* collider : m_MovedColliders) {
        collider->m_Moved = false;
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
        // A new body or a new scale cannot be patched in place, so the collider goes back through
        // AttachCollider.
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
            // Places the child as RebuildBodyShape does. A body's lone shape needs nothing here,
            // as it lies in the body's own frame.
            body->m_Compound->updateChildTransform(collider->m_ChildIndex, PoseOf(*body->transform()).inverse() * pose);
        }
    }
    m_MovedColliders.clear();
    Flush();
}

// Hands the pushes gathered on each component to Bullet and then clears them, so that each counts
// for one step. Drag and the limit on spin are applied here too, before the solver runs.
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
                // A change of velocity is added without regard to mass, and the factor keeps
                // frozen axes still; an angular impulse goes through the inverse inertia instead.
                bullet.setLinearVelocity(bullet.getLinearVelocity() +
                                         ToBullet(body->m_VelocityChange) * bullet.getLinearFactor());
                bullet.setAngularVelocity(bullet.getAngularVelocity() + bullet.getInvInertiaTensorWorld() *
                                                                            ToBullet(body->m_AngularImpulse) *
                                                                            bullet.getAngularFactor());
            }
            if (bullet.isActive()) {
                // A drag of 0.5 over a step of 0.02 keeps 0.99 of the velocity. The lower limit of
                // 0 stops a very large drag from turning the motion round.
                bullet.setLinearVelocity(bullet.getLinearVelocity() * std::max(0.f, 1 - body->m_Drag * dt));
                btVector3 spin = bullet.getAngularVelocity() * std::max(0.f, 1 - body->m_AngularDrag * dt);
                // Squares are compared to save a root in the usual case. With a limit of 7, a spin
                // of (6, 8, 0) has length 10 and is scaled by 0.7 to (4.2, 5.6, 0).
                if (spin.length2() > body->m_MaxAngularVelocity * body->m_MaxAngularVelocity)
                    spin *= body->m_MaxAngularVelocity / spin.length();
                bullet.setAngularVelocity(spin);
            }
        }
        // Kinematic bodies reach this too, so pushes given to them are dropped rather than saved
        // for a later switch to dynamic.
        body->m_Force = body->m_Torque = body->m_VelocityChange = body->m_AngularImpulse = Vec3::zero;
        body->m_StepVelocity = FromBullet(bullet.getLinearVelocity());
        // WriteBack compares this with the state after the step.
        body->m_WasActive = bullet.isActive();
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* body : m_Bodies) {
        // Kinematic bodies are led by their transforms, so nothing is copied back for them.
        if (!body->m_Body || body->m_IsKinematic) continue;
        // A body that fell asleep during the step still moved in it.
        if (!body->m_WasActive && !body->m_Body->isActive()) continue;
        const btTransform& pose = body->m_Body->getWorldTransform();
        Transform& transform = *body->transform();
        // The body and what moves with it take their synced versions below, so they need not wait for a sync.
        m_WritingBack = body;
        transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        m_WritingBack = nullptr;
        // Should the body be listed later, say for a change of layer, the version shows that this
        // pose came from Bullet; otherwise the sync would copy it back and wake the body.
        body->m_SyncedVersion = transform.worldVersion();
        for (Collider* collider : body->m_Colliders) collider->m_SyncedVersion = collider->transform()->worldVersion();
        for (Collider* collider : body->m_Followers) {
            // Followers are not in the body's shape, so their objects and boxes are moved by hand
            // once the transform stands in its new place.
            collider->m_Object->setWorldTransform(ToBullet(collider->WorldCenter(), collider->transform()->rotation()));
            m_World->updateSingleAabb(collider->m_Object.get());
            collider->m_SyncedVersion = collider->transform()->worldVersion();
        }
    }
}

// Settings

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    // Kept for bodies made later, which read it in ConfigureBody. Existing bodies do not listen to
    // the world's gravity, so each is told below.
    m_Gravity = gravity;
    m_World->setGravity(ToBullet(gravity));
    for (Rigidbody* body : m_Bodies)
        if (body && body->m_Body) body->ApplyGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // LayerBit would quietly wrap 32 round to layer 0, so numbers out of range are refused here.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Debug::LogError("Physics.IgnoreLayerCollision: layers must be between 0 and 31, got " + std::to_string(layer1) +
                        " and " + std::to_string(layer2));
        return;
    }
    // Both rows are written because the filter tests both directions and GetIgnoreLayerCollision
    // reads only one. For a layer paired with itself the same bit is just written twice.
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

// The ignore is held between Bullet objects, so for a collider that is part of a body's shape it
// covers the whole body. Flushing first gives a collider that was only just enabled its object.
void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    Flush();
    btCollisionObject* first = a ? ObjectOf(*a) : nullptr;
    btCollisionObject* second = b ? ObjectOf(*b) : nullptr;
    if (!first || !second) {
        Debug::LogError("Physics.IgnoreCollision needs two colliders that are enabled on active objects");
        return;
    }
    // Two parts of one body share an object and never collide with each other.
    if (first == second) return;
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    // Ordering the two by address gives the same key whichever way round the colliders are passed.
    Pair key = std::minmax<const btCollisionObject*>(first, second);
    auto known = std::find(m_IgnoredPairs.begin(), m_IgnoredPairs.end(), key);
    // Returns when the pair is already in the wanted state, so below this line known points at a
    // real entry whenever ignore is false.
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

// Does not flush, so a collider still waiting for its Bullet object gives false.
bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    const btCollisionObject* first = a ? ObjectOf(*a) : nullptr;
    const btCollisionObject* second = b ? ObjectOf(*b) : nullptr;
    if (!first || !second) return false;
    std::pair<const btCollisionObject*, const btCollisionObject*> key = std::minmax(first, second);
    return std::find(m_IgnoredPairs.begin(), m_IgnoredPairs.end(), key) != m_IgnoredPairs.end();
}
