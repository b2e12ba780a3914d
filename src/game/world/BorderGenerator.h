#pragma once
#include <cstdint>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"

/// Which side of a lane gets a border strip; assets give the number (−1, 0, 1).
enum class EBorderType : std::int32_t { NONE = -1, LEFT = 0, RIGHT = 1 };

/// Marks a piece of lane geometry that gets a border strip beside it in themes that have borders.
class BorderGenerator : public Component {
public:
    /// The piece is curved; it takes the curved border materials.
    bool m_IsCurve = false;

    void Visit(Archive& archive) override { archive.Field("m_IsCurve", m_IsCurve); }
};
