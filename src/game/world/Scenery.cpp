#include "game/racers/PlayerController.h"
#include "game/world/BackgroundAdditions.h"
#include "game/world/Floors.h"
#include "game/world/WorldThemeData.h"
#include "platform/core/Instantiate.h"
#include "platform/math/Vec.h"

namespace {
void DestroyAll(std::vector<Ref<GameObject>>& spawned) {
    for (const Ref<GameObject>& piece : spawned) Object::Destroy(piece.get());
    spawned.clear();
}

/// Copies of the template `count` times, `step` metres apart along the decor's forward axis, under the decor.
void Lay(Transform* decor, const Transform* piece, int count, float step, std::vector<Ref<GameObject>>& spawned) {
    if (!piece) return;
    for (int i = 0; i < count; ++i)
        spawned.emplace_back(Instantiate(piece->gameObject(), decor->position() + decor->forward() * step * float(i),
                                         decor->rotation(), decor));
}
}  // namespace

void Floors::SpawnFloor(const WorldThemeData& data) {
    Clear();
    if (data.m_UseFloor) Lay(transform(), data.m_FloorPrefab, data.m_FloorPrefabNumber, data.m_FloorStepSize, m_Floors);
}

void Floors::Clear() { DestroyAll(m_Floors); }

void Floors::FixedUpdate() {
    const Transform* body = HumanBody();
    if (!m_Init || !body || !m_Data) return;
    const Vector3 backward = m_Transform->localRotation() * Vec3::back;
    m_Transform->SetLocalPosition(m_BaseLocalPosition +
                                  (m_Data->m_FloorParralaxMovement * body->position().z) * backward);
}

void BackgroundAdditions::SpawnBackgrounds(const WorldThemeData& data) {
    Clear();
    // The switch is the given theme's, like the pieces: the level composer builds the scenery while the theme
    // is still being announced, before this decor has stored it.
    if (data.m_UseBackgroundElement)
        Lay(transform(), data.m_BackgroundElementPrefab, data.m_BackgroundElementNumber,
            data.m_BackgroundElementStepSize, m_BackgroundAdditions);
}

void BackgroundAdditions::Clear() { DestroyAll(m_BackgroundAdditions); }

void BackgroundAdditions::FixedUpdate() {
    const Transform* body = HumanBody();
    if (!m_Init || !body || !m_Data) return;
    m_Transform->SetLocalPosition(m_BaseLocalPosition +
                                  (m_Data->m_BackgroundElementParallaxMovement * body->position().z) * Vec3::back);
}

REGISTER_COMPONENT(Floors)
REGISTER_COMPONENT(BackgroundAdditions)
