#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Types.h"

class btCollisionObject;
class btCollisionShape;
class Rigidbody;

/// Base of the colliders. A collider is in the physics world while it is enabled on an active object.
/// Under an enabled Rigidbody (on its own object or a parent) it moves with that body: the body's solid
/// convex colliders make up its shape, while its triggers and triangle meshes follow it. Without a body the
/// collider is static; moving or scaling its transform moves it in the world at the next fixed step (or at
/// Physics::SyncTransforms). Changes of shape take effect before the next step or query.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// A trigger reports OnTriggerEnter / OnTriggerExit and lets everything through.
    bool isTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool isTrigger);
    /// Centre of the shape in the object's local space (metres, before the object's scale).
    Vector3 center() const { return m_Center; }
    void SetCenter(const Vector3& center);
    /// World-space box around the shape at the transform's current pose, also while disabled.
    virtual Bounds bounds() const = 0;
    /// The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    void Visit(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPlacementChanged() override;

protected:
    /// The Bullet shape at this world scale (absolute values, centre excluded); null when the collider's data
    /// cannot make one, after logging why.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) = 0;
    /// Convex colliders may join a rigid body's shape; the others always get a collision object of their own.
    virtual bool IsConvex() const { return true; }
    /// Call after any change of the shape's parameters.
    void ShapeChanged();
    /// World position of the centre.
    Vector3 WorldCenter() const;
    /// The object's world scale with the signs dropped.
    Vector3 AbsoluteScale() const;

    bool m_IsTrigger = false;
    Vector3 m_Center{0, 0, 0};

private:
    friend class PhysicsWorld;
    /// The nearest enabled Rigidbody on this object or a parent.
    Rigidbody* FindBody() const;

    // Kept by the physics world while the collider is registered.
    std::unique_ptr<btCollisionShape> m_Shape;
    Vector3 m_ShapeScale{0, 0, 0};
    bool m_ShapeDirty = true;
    std::unique_ptr<btCollisionObject> m_Object;  // own object: static, trigger or triangle mesh
    Rigidbody* m_Body = nullptr;                  // the body it was attached to
    int m_ChildIndex = -1;                        // place in the body's compound shape
    int m_Serial = 0;                             // registration order, the key of stable event order
    int m_Slot = -1;                              // place in the world's list; -1 when not registered
    bool m_Pending = false;
    bool m_Moved = false;  // on the world's list of what the next sync looks at
    std::uint32_t m_SyncedVersion = 0;
    int m_SyncedLayer = 0;
};
