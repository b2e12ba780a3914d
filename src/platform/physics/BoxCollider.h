#pragma once
#include "platform/physics/Collider.h"

/// A box centred on center().
class BoxCollider final : public Collider {
public:
    /// Full edge lengths in the object's local space (metres before scale).
    Vector3 size() const { return m_Size; }
    void SetSize(const Vector3& size);
    Bounds bounds() const override;
    void Visit(Archive& archive) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;

private:
    Vector3 m_Size{1, 1, 1};
};
