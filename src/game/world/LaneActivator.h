#pragma once
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Component.h"

/// Switches the start area's extra lane pieces to match the number of computer lanes.
class LaneActivator : public Component {
public:
    /// The start area's lane pieces, one per computer lane in order; entries may be empty.
    std::vector<Ref<GameObject>> m_Lanes;

    /// Piece i is active exactly when i < count; empty entries are skipped.
    void Activate(int count);

    void Visit(Archive& archive) override { archive.Field("m_Lanes", m_Lanes); }
};
