/*
 * Gives a lane piece a border strip along one side and rebuilds it whenever a theme is loaded. The
 * theme event drives this: its handler first removes the previous theme's strips, then passes the
 * lane and its own list to the static builder, which records each copy there so that the next load
 * can find it. The builder keeps no state of its own, so a caller that passes no list leaves the
 * copies to the lane as its children.
 */
#include "game/world/ForcedLane.h"

#include "game/flow/Constants.h"
#include "game/presentation/ThemeManager.h"
#include "game/world/WorldGenerator.h"
#include "game/world/WorldThemeData.h"
#include "platform/core/Instantiate.h"
#include "platform/math/Vec.h"
#include "platform/render/Renderer.h"

void ForcedLane::BuildBorder(EBorderType type, const WorldThemeData& data, GameObject* lane,
                             std::vector<Ref<GameObject>>* list) {
    if (!lane || type == EBorderType::NONE) return;
    const float halfLane = WorldGenerator::c_LaneWidth / 2;
    // Half of each width makes the strip's inner edge meet the edge of a centred, lane-wide piece:
    // a 4 m lane and a 1 m border give 2.5 m sideways and, below, a quarter of the piece's x
    // scale. The offset is in world axes, so the lane's rotation does not turn it.
    Vector3 offset = Vec3::right * (data.m_BorderWidth * 0.5f + halfLane);
    if (type == EBorderType::LEFT) offset = -offset;
    offset += Vec3::up * data.m_BorderHeightOffset;

    // In the renderer's slot order.
    const std::vector<Material*> curved{data.m_BorderMainCurve, data.m_BorderMainCurve, data.m_BorderSide};
    const std::vector<Material*> straight{data.m_BorderMain, data.m_BorderSide, data.m_BorderMain};

    // Collected first: the copies carry the marker too, and must not be taken for generators themselves.
    std::vector<BorderGenerator*> generators;
    for (BorderGenerator* generator : lane->GetComponentsInChildren<BorderGenerator>())
        if (generator->isActiveAndEnabled()) generators.push_back(generator);
    for (const BorderGenerator* generator : generators) {
        const Transform* piece = generator->transform();
        GameObject* copy = Instantiate(generator->gameObject(), lane->transform());
        // With its marker disabled the copy fails the active check above, so a later call on this
        // lane does not border the borders.
        copy->GetComponent<BorderGenerator>()->SetEnabled(false);
        copy->transform()->SetPosition(piece->position() + offset);
        const Vector3 scale = piece->localScale();
        copy->transform()->SetLocalScale(
            {data.m_BorderWidth / WorldGenerator::c_LaneWidth * scale.x, scale.y, scale.z});
        if (Renderer* renderer = copy->GetComponent<Renderer>()) {
            renderer->SetSharedMaterials(generator->m_IsCurve ? curved : straight);
            renderer->SetEnabled(true);
        }
        if (list) list->emplace_back(copy);
    }
}

void ForcedLane::Awake() {
    if (ThemeManager* themes = ThemeManager::Instance())
        m_ThemeSubscription =
            themes->OnThemeDataLoaded.Subscribe([this](WorldThemeData* data) { OnThemeDataLoaded(data); });
}

void ForcedLane::Start() {
    // In the one-lane cohorts only the human's lane piece, bordered on the right, stays.
    if (Constants::AbTest::IsOneLaneABTest() && m_Type != EBorderType::RIGHT) Object::Destroy(gameObject());
}

void ForcedLane::OnThemeDataLoaded(WorldThemeData* data) {
    for (const Ref<GameObject>& element : m_ThemeElements)
        if (GameObject* object = element) {
            object->SetActive(false);
            Object::Destroy(object);
        }
    m_ThemeElements.clear();
    if (data && m_Type != EBorderType::NONE && data->m_UseLanesBorders)
        BuildBorder(m_Type, *data, gameObject(), &m_ThemeElements);
}

void ForcedLane::Visit(Archive& archive) { archive.Field("m_Type", m_Type); }

REGISTER_COMPONENT(ForcedLane)
REGISTER_COMPONENT(BorderGenerator)
