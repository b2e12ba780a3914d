#pragma once
#include "platform/physics/Collider.h"

/// A sphere centred on center(); under a non-uniform scale the largest axis scales the radius.
class SphereCollider final : public Collider {
public:
    /// Metres before scale.
    float radius() const { return m_Radius; }
    void SetRadius(float radius);
    Bounds bounds() const override;
    void Visit(Archive& archive) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;

private:
    float m_Radius = 0.5f;
};
