/*
 * Restyles the shared racer in two stages. Awake sets meshes and scales and moves the accessories
 * onto the body; Start then paints the whole object, accessories under it included.
 */
#include "game/racers/SkinLook.h"

#include "game/racers/PlayerColorData.h"
#include "platform/core/Archive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

void SkinLook::Awake() {
    MeshRenderer* body = m_Body;
    if (body) {
        body->m_Mesh = m_BodyMesh;
        Transform* shape = body->transform();
        // The factor multiplies the scale already there, so a second run would apply it twice.
        shape->SetLocalScale(Vector3(shape->localScale().x * m_BodyScale.x, shape->localScale().y * m_BodyScale.y,
                                     shape->localScale().z * m_BodyScale.z));
    }
    for (const Ref<Transform>& leg : m_LegVisuals) {
        Transform* visual = leg;
        if (!visual) continue;
        for (MeshRenderer* segment : visual->GetComponentsInChildren<MeshRenderer>(true)) {
            segment->m_Mesh = m_LegMesh;
            Transform* bone = segment->transform();
            const Vector3 scale = bone->localScale();
            // Only x and z widen, the length along y stays: thickness 2 turns (0.1, 0.5, 0.1) into
            // (0.2, 0.5, 0.2).
            bone->SetLocalScale(Vector3(scale.x * m_LegThickness, scale.y, scale.z * m_LegThickness));
        }
    }
    // Without a body the legs are still styled, but the accessories stay where they are.
    if (!body) return;
    for (const Ref<Transform>& accessory : m_Accessories)
        if (Transform* piece = accessory) piece->SetParent(body->transform(), false);
}

void SkinLook::Start() {
    if (const PlayerColorData* colors = m_Colors) colors->ChangeColor(gameObject());
}

void SkinLook::Visit(Archive& archive) {
    archive.Field("m_Body", m_Body);
    archive.Field("m_BodyMesh", m_BodyMesh);
    archive.Field("m_BodyScale", m_BodyScale, {0.2, 3});
    archive.Field("m_LegVisuals", m_LegVisuals);
    archive.Field("m_LegMesh", m_LegMesh);
    archive.Field("m_LegThickness", m_LegThickness, {0.2, 4});
    archive.Field("m_Colors", m_Colors);
    archive.Field("m_Accessories", m_Accessories);
}

REGISTER_COMPONENT(SkinLook)
