/*
 * Swaps the materials on a racer's marked renderers for those of one colour set. ChangeColor walks
 * the PlayerColorChanger components under an object and asks MaterialFor about the type of each
 * slot. The set itself stays unchanged.
 */
#include "game/racers/PlayerColorData.h"

#include "game/racers/PlayerColorChanger.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

REGISTER_ASSET(PlayerColorData)

void PlayerColorData::Visit(Archive& archive) {
    archive.Field("m_UIColor", m_UIColor);
    archive.Field("m_MainColor", m_MainColor);
    archive.Field("m_DetailColor", m_DetailColor);
    archive.Field("m_Detail2Color", m_Detail2Color);
    archive.Field("m_LegsColor", m_LegsColor);
}

Material* PlayerColorData::MaterialFor(EPlayerColorType type) const {
    switch (type) {
        case EPlayerColorType::MAIN:
            return m_MainColor;
        case EPlayerColorType::DETAIL:
            return m_DetailColor;
        case EPlayerColorType::DETAIL2:
            return m_Detail2Color;
        case EPlayerColorType::LEGS:
            return m_LegsColor;
        case EPlayerColorType::NONE:
            break;
    }
    // Null tells ChangeColor to leave the slot as it is.
    return nullptr;
}

void PlayerColorData::ChangeColor(GameObject* root) const {
    if (!root) return;
    for (PlayerColorChanger* changer : root->GetComponentsInChildren<PlayerColorChanger>(true)) {
        Renderer* renderer = changer->renderer();
        if (!renderer) continue;
        // A copy of the list, written back as a whole after the loop. The shorter list sets the
        // end: three colour types on a renderer with two materials paint two slots.
        std::vector<Material*> materials = renderer->sharedMaterials();
        for (size_t slot = 0; slot < changer->m_Colors.size() && slot < materials.size(); ++slot)
            if (Material* material = MaterialFor(changer->m_Colors[slot])) materials[slot] = material;
        renderer->SetSharedMaterials(materials);
    }
    // Looks on root alone, so painting an object without a racer on it changes materials and
    // nothing else.
    if (PlayerController* player = root->GetComponent<PlayerController>()) player->Color = m_UIColor;
}
