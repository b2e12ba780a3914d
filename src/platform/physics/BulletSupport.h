#pragma once
// Conversions and small helpers between the engine and Bullet; for the physics sources only.
#include <btBulletDynamicsCommon.h>

#include "platform/math/Types.h"

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

/// Feeds a kinematic body the pose of its transform; Bullet derives the body's velocity from the motion.
struct KinematicMotion final : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& transform) const override { transform = pose; }
    void setWorldTransform(const btTransform&) override {}
};
