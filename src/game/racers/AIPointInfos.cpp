/*
 * Makes a weighted random choice among the hints over one point, after dropping those too hard for
 * the racer's skill.
 */
#include "game/racers/AIPointInfos.h"

#include <algorithm>

#include "game/racers/AISegment.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"

AISegment* AIPointInfos::GetSegmentToUse(float skill, float& zoneCovered) {
    std::erase_if(m_OverlapingSegments, [skill](const AISegment* segment) { return segment->m_Skill >= skill; });

    float farthest = -Mathf::c_Infinity;
    float total = 0;
    for (const AISegment* segment : m_OverlapingSegments) {
        farthest = std::max(farthest, segment->GetEndZPos());
        total += segment->m_Weight;
    }

    float r = Random::Range(0.0f, total);
    for (AISegment* segment : m_OverlapingSegments) {
        // With weights 1 and 3, r starts in 0…4; 2.5 leaves 1.5 after the first hint and −1.5
        // after the second, which is chosen.
        r -= segment->m_Weight;
        if (r <= Mathf::c_Epsilon) {
            zoneCovered = segment->GetEndZPos();
            return segment;
        }
    }
    zoneCovered = farthest;
    return nullptr;
}
