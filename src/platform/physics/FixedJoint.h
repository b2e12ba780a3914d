#pragma once
#include <memory>

#include "platform/core/Component.h"

class btTypedConstraint;
class Rigidbody;

/// Holds the Rigidbody on its object where it stands relative to connectedBody (or to the world when that
/// is null) from the moment the joint is made. The two bodies do not collide with each other. Disabling or
/// destroying the joint releases them.
class FixedJoint final : public Component {
public:
    FixedJoint();
    ~FixedJoint() override;
    /// Borrowed; null holds the body in place in the world.
    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);

    void Visit(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Ref<Rigidbody> m_ConnectedBody;
    std::unique_ptr<btTypedConstraint> m_Constraint;
    Rigidbody* m_JoinedBody = nullptr;  // the bodies the constraint was made with
    Rigidbody* m_JoinedConnected = nullptr;
    int m_Slot = -1;
    bool m_Pending = false;
    bool m_Reported = false;  // the missing body has been logged
};
