// The queries of the physics world: ray casts, sphere casts and box overlaps into caller-provided buffers.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/GameObject.h"
#include "platform/math/Vec.h"
#include "platform/physics/BulletSupport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// Casts are cut to the world's bounds grown by this margin, so that unlimited ones keep their precision.
constexpr float c_WorldMargin = 1;
// Meshes are hit from their front only; convex shapes without an exact test by the GJK cast, which lands
// within a tenth of a millimetre where the default cast is off by millimetres.
constexpr unsigned c_RayFlags =
    btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
/// Where a segment first enters a shape: the fraction along it and the world normal there.
struct SegmentHit {
    float fraction;
    btVector3 normal;
};
/// The segment's way into a shape tested exactly: nullopt inside `answered` when it misses (or starts inside,
/// which a ray does not count as a hit); `answered` false for shapes without an exact test here.
struct ExactAnswer {
    bool answered = false;
    std::optional<SegmentHit> hit;
};

ExactAnswer SegmentIntoBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to) {
    // Slabs in the box's own frame; the box's faces are its half extents with the margin, as its contacts see it.
    const btTransform toLocal = pose.inverse();
    const btVector3 a = toLocal * from, d = toLocal * to - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    float enter = -SIMD_INFINITY, exit = SIMD_INFINITY;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < SIMD_EPSILON) {
            if (a[axis] < -half[axis] || a[axis] > half[axis]) return {true, std::nullopt};
            continue;
        }
        float t0 = (-half[axis] - a[axis]) / d[axis], t1 = (half[axis] - a[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return {true, std::nullopt};
    }
    if (enterAxis < 0 || enter <= 0 || enter > 1) return {true, std::nullopt};
    btVector3 local(0, 0, 0);
    local[enterAxis] = d[enterAxis] > 0 ? -1 : 1;
    return {true, SegmentHit{enter, pose.getBasis() * local}};
}

ExactAnswer SegmentIntoSphere(const btSphereShape& sphere, const btTransform& pose, const btVector3& from,
                              const btVector3& to) {
    const btVector3 m = from - pose.getOrigin(), d = to - from;
    const float r = sphere.getRadius();
    const float a = d.length2(), b = m.dot(d), c = m.length2() - r * r;
    if (c <= 0 || a < SIMD_EPSILON) return {true, std::nullopt};  // starts inside, or no segment at all
    const float disc = b * b - a * c;
    if (b >= 0 || disc < 0) return {true, std::nullopt};
    const float t = (-b - std::sqrt(disc)) / a;
    if (t > 1) return {true, std::nullopt};
    return {true, SegmentHit{t, (m + d * t).normalized()}};
}

ExactAnswer SegmentIntoPlane(const btStaticPlaneShape& plane, const btTransform& pose, const btVector3& from,
                             const btVector3& to) {
    // Hit from the front only, as the triangle casts are.
    const btVector3 normal = pose.getBasis() * plane.getPlaneNormal();
    const float offset = plane.getPlaneConstant() + normal.dot(pose.getOrigin());
    const float d0 = normal.dot(from) - offset, d1 = normal.dot(to) - offset;
    if (d0 <= 0 || d1 > 0) return {true, std::nullopt};
    return {true, SegmentHit{d0 / (d0 - d1), normal}};
}

ExactAnswer SegmentInto(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                        const btVector3& to) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return SegmentIntoBox(static_cast<const btBoxShape&>(shape), pose, from, to);
        case SPHERE_SHAPE_PROXYTYPE:
            return SegmentIntoSphere(static_cast<const btSphereShape&>(shape), pose, from, to);
        case STATIC_PLANE_PROXYTYPE:
            return SegmentIntoPlane(static_cast<const btStaticPlaneShape&>(shape), pose, from, to);
        default:
            return {};
    }
}

/// Whether the segment [from, from + reach along the ray] meets the box, by Bullet's slab test: the direction's
/// inverse holds Bullet's large number where a component is zero.
bool SegmentMeetsBox(const btVector3& from, const btVector3& inverse, const unsigned signs[3], const btDbvtAabbMm& box,
                     btScalar reach) {
    const btVector3 bounds[2] = {box.Mins(), box.Maxs()};
    btScalar enter = (bounds[signs[0]].getX() - from.getX()) * inverse.getX();
    btScalar exit = (bounds[1 - signs[0]].getX() - from.getX()) * inverse.getX();
    const btScalar enterY = (bounds[signs[1]].getY() - from.getY()) * inverse.getY();
    const btScalar exitY = (bounds[1 - signs[1]].getY() - from.getY()) * inverse.getY();
    if (enter > exitY || enterY > exit) return false;
    enter = std::max(enter, enterY);
    exit = std::min(exit, exitY);
    const btScalar enterZ = (bounds[signs[2]].getZ() - from.getZ()) * inverse.getZ();
    const btScalar exitZ = (bounds[1 - signs[2]].getZ() - from.getZ()) * inverse.getZ();
    if (enter > exitZ || enterZ > exit) return false;
    return std::max(enter, enterZ) < reach && std::min(exit, exitZ) > 0;
}

/// The same test for a segment straight down from `from`, reach long: the box must hold its column (as the
/// slab test, where the zero components' products are ±large) and overlap its height.
bool DropMeetsBox(const btVector3& from, const btDbvtAabbMm& box, btScalar reach) {
    const btVector3& low = box.Mins();
    const btVector3& high = box.Maxs();
    return from.getX() >= low.getX() && from.getX() <= high.getX() && from.getZ() >= low.getZ() &&
           from.getZ() <= high.getZ() && low.getX() < high.getX() && low.getZ() < high.getZ() &&
           from.getY() - high.getY() < reach && from.getY() - low.getY() > 0;
}

/// Keeps the nearest hit per collider in results[0, count); returns whether the buffer is now full.
bool KeepNearestPerCollider(std::span<RaycastHit> results, int& count, const RaycastHit& hit) {
    // A collider already listed keeps its shorter hit in the same slot: 4 m followed by 2.5 m
    // leaves 2.5 m.
    for (int i = 0; i < count; ++i)
        if (results[size_t(i)].collider == hit.collider) {
            if (hit.distance < results[size_t(i)].distance) results[size_t(i)] = hit;
            return false;
        }
    // Needs room for one more entry: the callers turn away empty buffers and stop the walk once
    // this reports a full one.
    results[size_t(count++)] = hit;
    return size_t(count) == results.size();
}
}  // namespace

/// A Bullet query callback that looks only into objects of the mask's layers, and into triggers when asked.
template <class Callback> struct PhysicsWorld::FilteredQuery : Callback {
    int layerMask = 0;
    bool hitTriggers = true;

    // Replaces Bullet's own group and mask test and judges the object as a whole. The collectors
    // pass the mask on again to QueryHit, where the child that was hit is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
};

/// Collects one hit per collider into the caller's buffer; a full buffer ends the walk.
struct PhysicsWorld::RayCollector final : FilteredQuery<btCollisionWorld::RayResultCallback> {
    std::span<RaycastHit> results;
    int count = 0;
    bool nearestOnly = false;
    btVector3 from, to;
    float start = 0, length = 0;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index into m_triangleIndex; -1 means that
        // no shape info came with the hit.
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = QueryHit(*result.m_collisionObject, child, layerMask);
        // A ray that starts inside a collider does not hit it.
        if (!collider || result.m_hitFraction <= 0) return m_closestHitFraction;
        // A normal given in the object's frame has to be turned by the object's rotation; its
        // position plays no part.
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // The fraction runs along the clipped ray, so the stretch cut off in front is added back:
        // start 2, length 10 and fraction 0.25 give 4.5 m.
        RaycastHit hit{FromBullet(from.lerp(to, result.m_hitFraction)), FromBullet(normal.normalized()),
                       start + result.m_hitFraction * length, collider};
        if (nearestOnly) {
            results[0] = hit;
            count = 1;
            m_collisionObject = result.m_collisionObject;
            // Shortens the ray to this hit, so Bullet goes on to report only nearer ones, each
            // replacing the last.
            return m_closestHitFraction = result.m_hitFraction;
        }
        // The fraction is otherwise left alone, so that farther colliders are still reported. With
        // a full buffer the walk ends, and the hits kept are the first ones met, not necessarily
        // the nearest.
        if (KeepNearestPerCollider(results, count, hit)) m_closestHitFraction = 0;
        return m_closestHitFraction;
    }
};

/// Walks the broadphase along the ray and tests each accepted object: boxes, spheres and planes exactly, other
/// shapes by Bullet's own ray test (the GJK cast for convex ones, triangles for meshes).
struct PhysicsWorld::RayWalker final : btBroadphaseRayCallback {
    RayCollector& collector;
    btTransform fromPose, toPose;

    RayWalker(RayCollector& c) : collector(c) {
        fromPose.setIdentity();
        toPose.setIdentity();
        fromPose.setOrigin(c.from);
        toPose.setOrigin(c.to);
        btVector3 direction = (c.to - c.from).normalized();
        for (int axis = 0; axis < 3; ++axis)
            m_rayDirectionInverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = direction.dot(c.to - c.from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (collector.m_closestHitFraction == 0) return false;
        if (!collector.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        ExactAnswer answer = SegmentInto(shape, pose, collector.from, collector.to);
        if (!answer.answered) {
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, &shape, pose, collector);
            return true;
        }
        if (answer.hit && answer.hit->fraction < collector.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult result(object, nullptr, answer.hit->normal, answer.hit->fraction);
            collector.addSingleResult(result, true);
        }
        return true;
    }
};

// Works as RayCollector does for several hits, but keeps a hit at fraction zero, where the sphere
// touches the collider from the start.
struct PhysicsWorld::SweepCollector final : FilteredQuery<btCollisionWorld::ConvexResultCallback> {
    std::span<RaycastHit> results;
    int count = 0;
    Vector3 direction{0, 0, 0};
    float start = 0, length = 0;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = QueryHit(*result.m_hitCollisionObject, child, layerMask);
        if (!collider) return m_closestHitFraction;
        // Stands as it is for a sweep that starts in contact, which has no useful impact point or
        // normal; any later impact overwrites it below.
        RaycastHit hit{Vector3(0), -direction, 0, collider};
        if (result.m_hitFraction > 0) {
            const btMatrix3x3& basis = result.m_hitCollisionObject->getWorldTransform().getBasis();
            btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal : basis * result.m_hitNormalLocal;
            hit = {FromBullet(result.m_hitPointLocal), FromBullet(normal.normalized()),
                   start + result.m_hitFraction * length, collider};
        }
        if (KeepNearestPerCollider(results, count, hit)) m_closestHitFraction = 0;
        return m_closestHitFraction;
    }
};

struct PhysicsWorld::OverlapCollector final : FilteredQuery<btCollisionWorld::ContactResultCallback> {
    std::span<Collider*> results;
    int count = 0;
    const btCollisionObject* query = nullptr;

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points that are merely close, so a positive distance is a gap and is
        // skipped, while zero counts as touching. Once the buffer is full, further points are
        // ignored.
        if (point.getDistance() > 0 || size_t(count) == results.size()) return 0;
        // Bullet may pass the query box as either object, so the collider is looked up on the side
        // that is not the box.
        bool queryIsA = a->getCollisionObject() == query;
        Collider* collider = QueryHit(*(queryIsA ? b : a)->getCollisionObject(), queryIsA ? indexB : indexA, layerMask);
        // One collider can yield several contact points, so it is added only if not yet among the
        // first count entries.
        if (collider && std::find(results.begin(), results.begin() + count, collider) == results.begin() + count)
            results[size_t(count++)] = collider;
        return 0;
    }
};

// Queries

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::UseGlobal ? m_QueriesHitTriggers
                                                          : triggers == QueryTriggerInteraction::Collide;
}

bool PhysicsWorld::ClipToWorld(const Vector3& origin, const Vector3& direction, float maxDistance, float margin,
                               float& start, float& end) const {
    // Narrows the span from start to end by the distances at which the ray enters and leaves the
    // grown box on each axis. With x from -1 to 11, an origin at x = -5 and direction +x without
    // limit, the span becomes 4 to 16. The distances are metres only if direction is a unit
    // vector.
    btVector3 low, high;
    m_Broadphase->getBroadphaseAabb(low, high);
    Vector3 min = FromBullet(low) - Vector3(margin), max = FromBullet(high) + Vector3(margin);
    start = 0;
    end = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces never crosses them: it lies between them all along or
        // misses the box. Skipping the axis also avoids dividing by almost zero.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return false;
            continue;
        }
        float near = (min[axis] - origin[axis]) / direction[axis];
        float far = (max[axis] - origin[axis]) / direction[axis];
        // With a negative direction the ray meets the max face first, so the two distances come
        // out reversed.
        if (near > far) std::swap(near, far);
        start = std::max(start, near);
        end = std::min(end, far);
        if (start > end) return false;
    }
    // Refuses a span whose end is still infinite, since the cast needs a real end point.
    return std::isfinite(end);
}

void PhysicsWorld::PrepareQuery() {
    // Runs before every query so that colliders enabled and shapes changed since the last step are
    // seen; moved transforms count only when the setting asks for it.
    Flush();
    if (m_AutoSyncTransforms) SyncTransforms();
}

bool PhysicsWorld::PrepareCast(const Vector3& origin, const Vector3& direction, float maxDistance, float radius,
                               CastSpan& span) {
    // Comes before the clipping, which reads the world's bounds and must see them with pending
    // changes applied.
    PrepareQuery();
    span.direction = Vec3::Normalized(direction);
    // A zero direction or a maxDistance that is zero, negative or NaN ends the cast here. The
    // radius widens the margin, so a sphere whose centre passes outside the bounds can still graze
    // what is inside: 0.5 gives a margin of 1.5.
    return span.direction != Vec3::zero && maxDistance > 0 &&
           ClipToWorld(origin, span.direction, maxDistance, c_WorldMargin + radius, span.start, span.end);
}

int PhysicsWorld::CastRay(const Vector3& origin, const CastSpan& span, std::span<RaycastHit> results, int layerMask,
                          QueryTriggerInteraction triggers, bool nearestOnly) {
    RayCollector collector;
    collector.nearestOnly = nearestOnly;
    collector.results = results;
    collector.layerMask = layerMask;
    collector.hitTriggers = HitsTriggers(triggers);
    collector.from = ToBullet(origin + span.direction * span.start);
    collector.to = ToBullet(origin + span.direction * span.end);
    collector.start = span.start;
    collector.length = span.end - span.start;
    collector.m_flags = c_RayFlags;
    RayWalker walker(collector);
    WalkRay(walker);
    return collector.count;
}

// Bullet's walk of the broadphase's two trees (the moving set, then the resting one; of two children the second
// is looked at first), so that hits come in the same order, without the stack it allocates for every ray. Floor
// probes go straight down, and for them the box test is a column and a height; a full buffer ends the walk.
void PhysicsWorld::WalkRay(RayWalker& walker) {
    thread_local std::vector<const btDbvtNode*> stackOfThread(64);
    std::vector<const btDbvtNode*>& stack = stackOfThread;
    const RayCollector& collector = walker.collector;
    const btVector3 from = collector.from, direction = collector.to - collector.from;
    const btScalar length = walker.m_lambda_max;
    const bool drop = direction.getX() == 0 && direction.getZ() == 0 && direction.getY() < 0;
    for (const btDbvt& tree : static_cast<btDbvtBroadphase&>(*m_Broadphase).m_sets) {
        if (!tree.m_root) continue;
        size_t depth = 0;
        stack[depth++] = tree.m_root;
        while (depth > 0) {
            if (collector.m_closestHitFraction == 0) return;
            const btDbvtNode* node = stack[--depth];
            if (drop ? !DropMeetsBox(from, node->volume, length)
                     : !SegmentMeetsBox(from, walker.m_rayDirectionInverse, walker.m_signs, node->volume, length))
                continue;
            if (node->isleaf()) {
                walker.process(static_cast<const btBroadphaseProxy*>(node->data));
                continue;
            }
            if (depth + 2 > stack.size()) stack.resize(stack.size() * 2);
            stack[depth++] = node->childs[0];
            stack[depth++] = node->childs[1];
        }
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    CastSpan span;
    if (!PrepareCast(origin, direction, maxDistance, 0, span)) return false;
    // Cast into a local one-entry buffer, so the caller's hit stays untouched on a miss.
    RaycastHit nearest;
    if (CastRay(origin, span, std::span<RaycastHit>(&nearest, 1), layerMask, triggers, true) == 0) return false;
    hit = nearest;
    return true;
}

int PhysicsWorld::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                                  float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    CastSpan span;
    // An empty buffer has to be refused, as the collector writes its first hit without checking
    // for room.
    if (!PrepareCast(origin, direction, maxDistance, 0, span) || results.empty()) return 0;
    return CastRay(origin, span, results, layerMask, triggers, false);
}

int PhysicsWorld::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                     std::span<RaycastHit> results, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers) {
    // Written as a negation so that NaN is caught too. Such a cast follows the ray's rule: a
    // collider around the origin is not hit.
    if (!(radius > 0)) return RaycastNonAlloc(origin, direction, results, maxDistance, layerMask, triggers);
    CastSpan span;
    if (!PrepareCast(origin, direction, maxDistance, radius, span) || results.empty()) return 0;
    SweepCollector collector;
    collector.results = results;
    collector.layerMask = layerMask;
    collector.hitTriggers = HitsTriggers(triggers);
    collector.direction = span.direction;
    collector.start = span.start;
    collector.length = span.end - span.start;
    btSphereShape sphere(radius);
    // A sphere looks the same however it is turned, so both ends use the identity rotation and
    // only the position moves.
    btTransform from(btQuaternion::getIdentity(), ToBullet(origin + span.direction * span.start));
    btTransform to(btQuaternion::getIdentity(), ToBullet(origin + span.direction * span.end));
    m_World->convexSweepTest(&sphere, from, to, collector, 0);
    return collector.count;
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                             const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    PrepareQuery();
    if (results.empty()) return 0;
    btBoxShape box(ToBullet(glm::abs(halfExtents)));
    box.setMargin(0);
    // Never added to the world: it exists for this one test and only points to the box, which
    // therefore has to live as long.
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBullet(center, orientation));
    OverlapCollector collector;
    collector.results = results;
    collector.layerMask = layerMask;
    collector.hitTriggers = HitsTriggers(triggers);
    // Lets the collector tell the query box from the object it meets.
    collector.query = &query;
    m_World->contactTest(&query, collector);
    return collector.count;
}
