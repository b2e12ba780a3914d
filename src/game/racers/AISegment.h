#pragma once
#include <array>
#include <string_view>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"

/// A level designer's hint for the computer racers, placed in a world chunk: over the stretch of track from
/// its own position to m_SegmentEnd (along Z), racers skilled enough may walk, roll, jump at a sweet spot or
/// keep what they do. Hints are looked up by Z only, so the human lane's hints serve every lane.
class AISegment : public Component {
public:
    enum class EActionType { WALK = 0, ROLL = 1, JUMP = 2, NOTHING = 3 };

    /// End of the stretch.
    Ref<Transform> m_SegmentEnd;
    EActionType m_Action = EActionType::WALK;
    /// Chance weight among the hints usable at a point.
    float m_Weight = 1;
    /// Usable only by racers whose skill is strictly greater.
    float m_Skill = 0;
    /// Distance along Z after the start at which a JUMP hint jumps, m.
    float m_SweetSpotDistance = 0;

    /// Start Z ≤ zPos ≤ end Z, both ends included.
    bool IsOnPoint(float zPos) const;
    /// Z of the start.
    float GetStartZPos() const;
    /// Z of the end; the start's when no end is set.
    float GetEndZPos() const;
    /// Start Z + m_SweetSpotDistance.
    float GetWorldSweetSpotZPos() const;

    void Visit(Archive& archive) override;
};

template <> struct EnumNames<AISegment::EActionType> {
    static constexpr std::array<std::string_view, 4> names{"WALK", "ROLL", "JUMP", "NOTHING"};
};
