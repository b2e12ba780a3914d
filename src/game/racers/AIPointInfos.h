#pragma once
#include <vector>

class AISegment;

/// The hints that cover one point of the course, as AIManager::GetInfos found them.
class AIPointInfos {
public:
    /// Hints whose stretch contains the point, in level order.
    std::vector<AISegment*> m_OverlapingSegments;

    /// Draws one of the hints usable at this skill (m_Skill strictly below it), by weight, and sets zoneCovered
    /// to the Z up to which the choice holds: the chosen hint's end, else the farthest end of the usable hints
    /// (−∞ when none is usable). Drops the unusable hints from m_OverlapingSegments. Null when none is chosen.
    AISegment* GetSegmentToUse(float skill, float& zoneCovered);
};
