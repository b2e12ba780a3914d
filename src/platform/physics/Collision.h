#pragma once
#include <vector>

#include "platform/math/Types.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch, seen from the receiving collider.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    /// Unit normal pointing from the other collider towards this one.
    Vector3 normal{0, 1, 0};
    /// Distance between the surfaces at this point; negative while they overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter / OnCollisionExit receive. Borrowed for the duration of the call only.
class Collision {
public:
    /// The collider that was hit.
    Collider* collider = nullptr;
    /// The rigid body of the collider that was hit, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// Velocity of the other object relative to this one just before the step, in m/s.
    Vector3 relativeVelocity{0, 0, 0};
    /// Empty on exit.
    std::vector<ContactPoint> contacts;

    /// The rigid body's object when the other collider has one, else the collider's object.
    GameObject* gameObject() const;
    /// The transform of gameObject().
    Transform* transform() const;
    int contactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(size_t(index)); }
};
