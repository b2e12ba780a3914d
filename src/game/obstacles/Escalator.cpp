#include "game/obstacles/Escalator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Vec.h"

// At start rather than at creation: the lane copies are made after the first lane is laid, and a step added
// earlier would be copied into them as a second, motionless top step.
void Escalator::Start() {
    m_StairList.clear();
    for (const Ref<Transform>& stair : m_Stairs)
        if (stair) m_StairList.push_back(stair);
    if (m_StairList.size() < 2) {
        Debug::LogError("An escalator needs at least two steps", this);
        m_StairList.clear();
        return;
    }
    std::stable_sort(m_StairList.begin(), m_StairList.end(), [](const Ref<Transform>& a, const Ref<Transform>& b) {
        return a->position().y < b->position().y;
    });
    Vector3 step = m_StairList[1]->position() - m_StairList[0]->position();
    Transform* highest = m_StairList.back();
    Transform* added = Instantiate(highest->gameObject(), highest->parent())->transform();
    added->SetPosition(highest->position() + step);
    m_StairList.push_back(added);
    m_Positions.assign(m_StairList.size() + 1, Vector3(0));
    for (size_t i = 1; i < m_Positions.size(); ++i) m_Positions[i] = m_StairList[i - 1]->localPosition();
    m_Positions[0] = m_Positions[1] - step;
    m_Progress = m_Speed > 0 ? 0.0f : 1.0f;
    m_Duration = Vec3::Magnitude(step) / std::abs(m_Speed);
    m_Sign = m_Speed > 0 ? 1.0f : -1.0f;
}

void Escalator::FixedUpdate() {
    for (size_t i = 0; i < m_StairList.size(); ++i)
        if (Transform* stair = m_StairList[i])
            stair->SetLocalPosition(Vec3::LerpUnclamped(m_Positions[i], m_Positions[i + 1], m_Progress));
    m_Progress += m_Sign * Time::fixedDeltaTime() / m_Duration;
    m_Progress = m_Sign > 0 ? std::fmod(m_Progress, 1.0f) : 1 - std::fmod(1 - m_Progress, 1.0f);
}

void Escalator::Visit(Archive& archive) {
    archive.Field("m_Speed", m_Speed);
    archive.Field("m_Stairs", m_Stairs);
}

REGISTER_COMPONENT(Escalator)
