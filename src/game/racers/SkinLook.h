#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Types.h"
#include "platform/render/Mesh.h"

class MeshRenderer;
class PlayerColorData;
class Transform;

/// What makes a skin's racer look its own on the shared racer body: the body's shape, the legs' style,
/// the paint, and accessories (a hat, a face) that ride on the body.
class SkinLook : public Component {
public:
    /// The body's renderer; its transform carries the accessories.
    Ref<MeshRenderer> m_Body;
    PrimitiveType m_BodyMesh = PrimitiveType::Sphere;
    /// Factor on the body's authored scale.
    Vector3 m_BodyScale{1, 1, 1};
    /// The leg visuals whose segments take the leg style.
    std::vector<Ref<Transform>> m_LegVisuals;
    PrimitiveType m_LegMesh = PrimitiveType::Cylinder;
    /// Factor on the segments' authored width.
    float m_LegThickness = 1;
    /// The skin's paint, applied over the roster's colour set; none keeps it.
    Ref<PlayerColorData> m_Colors;
    /// Authored under the skin's root, they move onto the body with their local pose.
    std::vector<Ref<Transform>> m_Accessories;

    /// Shape, legs and accessories, so that a preview copy shows them at once.
    void Awake() override;
    /// The paint, after the roster has given the racer its colour set.
    void Start() override;
    void Visit(Archive& archive) override;
};
