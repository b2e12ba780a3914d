#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

/// The look of one leg: its bones, hip, knee and foot, each the child of the one before.
class PlayerLegVisual : public Component {
public:
    std::vector<Ref<Transform>> m_Bones;

    void Visit(Archive& archive) override;
};
