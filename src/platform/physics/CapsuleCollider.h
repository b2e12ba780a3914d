#pragma once
#include "platform/physics/Collider.h"

/// A capsule centred on center() along a local axis; its height includes both caps.
class CapsuleCollider final : public Collider {
public:
    /// Metres before scale; the larger scale of the two other axes applies.
    float radius() const { return m_Radius; }
    void SetRadius(float radius);
    /// End to end, caps included (metres before scale); never shorter than the diameter.
    float height() const { return m_Height; }
    void SetHeight(float height);
    /// The axis the capsule lies along: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return m_Direction; }
    void SetDirection(int direction);
    Bounds bounds() const override;
    void Visit(Archive& archive) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;

private:
    /// The scaled radius and half the scaled distance between the cap centres.
    void ScaledDimensions(const Vector3& scale, float& radius, float& halfSegment) const;
    float m_Radius = 0.5f;
    float m_Height = 2.f;
    int m_Direction = 1;
};
