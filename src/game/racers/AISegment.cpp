/*
 * Places a hint on the track by reading its transforms at each call, so the answers follow a chunk
 * that is moved.
 */
#include "game/racers/AISegment.h"

#include "platform/core/Transform.h"

REGISTER_COMPONENT(AISegment)

void AISegment::Visit(Archive& archive) {
    archive.Field("m_SegmentEnd", m_SegmentEnd);
    archive.Field("m_Action", m_Action);
    archive.Field("m_Weight", m_Weight);
    archive.Field("m_Skill", m_Skill);
    archive.Field("m_SweetSpotDistance", m_SweetSpotDistance);
}

float AISegment::GetStartZPos() const { return transform()->position().z; }

float AISegment::GetEndZPos() const {
    const Transform* end = m_SegmentEnd;
    return end ? end->position().z : GetStartZPos();
}

// Without an end both bounds are the start Z, so only that exact Z matches.
bool AISegment::IsOnPoint(float zPos) const { return GetStartZPos() <= zPos && zPos <= GetEndZPos(); }

float AISegment::GetWorldSweetSpotZPos() const { return GetStartZPos() + m_SweetSpotDistance; }
